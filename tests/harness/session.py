# SPDX-License-Identifier: MIT
"""The private session every harness run starts its programs in.

A session is a folder of its own (mkdtemp under TMPDIR) holding a home with
its XDG folders, a runtime folder and a temporary folder, and, on request, a
virtual X display (Xvfb) with a window manager (Openbox) and a D-Bus session
bus with the AT-SPI bus on it, and a Wine prefix with its own persistent Wine
server. Every process started in it carries KMW417_SESSION_ROOT=<folder> in
its environment, and stopping the session ends exactly those processes (and
the prefix's Wine server) before the folder goes.

Who owns a session: the process that started it (a case, a script), or, for
a session that several ctest cases share, the ctest process itself. A
guardian process, detached from both, watches the owner; once the owner has
gone without stopping the session (killed by a time-out, say), the guardian
stops it. So nothing of a session outlives its owner, however it ends.

Used as a library (with Session(...) as s) and from the command line:
  session.py run   [OPTIONS] -- COMMAND...   COMMAND in a session of its own
  session.py start [OPTIONS] --state DIR [--owner PID|parent]
                                            writes DIR/session.env for a shell
  session.py stop  --state DIR
OPTIONS: --display [--screen WxHxD] [--display-number N] [--wm] [--atspi]
         --wine LOADER [--unmanaged]
"""

import argparse
import json
import os
import select
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

kTag = "KMW417_SESSION_ROOT"
kAtspiLauncher = "/usr/libexec/at-spi-bus-launcher"
kWineLocale = "en_US.UTF-8"


class Unavailable(Exception):
    """A part of the session cannot run on this machine (a tool missing)."""


def _start_time(pid):
    """The process's start time in clock ticks, None once it has gone (or
    is a zombie), so that a reused process id is never taken for it."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
    except OSError:
        return None
    return None if fields[0] in ("Z", "X") else int(fields[19])


def _alive(pid, started):
    return started is not None and _start_time(pid) == started


def _ancestors():
    """This process and every process above it."""
    pids, pid = set(), os.getpid()
    while pid > 1 and pid not in pids:
        pids.add(pid)
        try:
            with open(f"/proc/{pid}/stat") as stat:
                pid = int(stat.read().rsplit(")", 1)[1].split()[1])
        except OSError:
            break
    return pids


def session_processes(root):
    """Every process started in the session: those whose environment says
    so, the caller and its ancestors left out."""
    tag = f"{kTag}={root}".encode()
    spared, found = _ancestors(), []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) in spared:
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as environ:
                if tag in environ.read().split(b"\0"):
                    found.append(int(entry))
        except OSError:
            continue
    return found


def _end_processes(pids, grace=3.0):
    for pid in pids:
        try:
            os.kill(pid, signal.SIGTERM)
        except OSError:
            pass
    deadline = time.monotonic() + grace
    while time.monotonic() < deadline and any(_start_time(pid) is not None for pid in pids):
        time.sleep(0.05)
    for pid in pids:
        if _start_time(pid) is not None:
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass


def stop_root(root):
    """Stops the session in ROOT from what its state file says, and removes
    the folder. Safe to call twice, and from any process."""
    state_file = os.path.join(root, "state.json")
    try:
        with open(state_file) as f:
            state = json.load(f)
    except (OSError, ValueError):
        state = {}
    env = state.get("env")
    wineserver = state.get("wineserver")
    if env and wineserver and os.path.isdir(env.get("WINEPREFIX", "")):
        # Ends the prefix's programs and its server, and waits until it has
        # gone, before the prefix is removed under it.
        run_env = dict(os.environ, **env)
        subprocess.run([wineserver, "-k"], env=run_env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)
        try:
            subprocess.run([wineserver, "-w"], env=run_env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=10, check=False)
        except subprocess.TimeoutExpired:
            pass
    # Twice: a process may start another while the first round ends it.
    for _ in range(2):
        pids = session_processes(root)
        if not pids:
            break
        _end_processes(pids)
    shutil.rmtree(root, ignore_errors=True)


def _guard(root, owner, owner_started):
    """The guardian's body: waits for the owner to go, then stops the session
    unless it has already been stopped (its folder gone)."""
    while os.path.isdir(root) and _alive(owner, owner_started):
        time.sleep(0.2)
    if os.path.isdir(root):
        stop_root(root)


def spawn_guardian(root, owner):
    """Starts the guardian of ROOT for the process OWNER, detached (a new
    session, parent init) so that a kill of the owner's process tree, as
    ctest does it on a time-out, does not reach it; with no stream of the
    caller's open, so that nobody waits for it to close one."""
    owner_started = _start_time(owner)
    pid = os.fork()
    if pid:
        os.waitpid(pid, 0)
        return
    try:
        os.setsid()
        if os.fork():
            os._exit(0)
        devnull = os.open(os.devnull, os.O_RDWR)
        for fd in (0, 1, 2):
            os.dup2(devnull, fd)
        os.closerange(3, 4096)
        signal.signal(signal.SIGINT, signal.SIG_IGN)
        signal.signal(signal.SIGHUP, signal.SIG_IGN)
        _guard(root, owner, owner_started)
    finally:
        os._exit(0)


class Session:
    """A private session; see the module's description."""

    def __init__(self, display=False, screen="1024x768x24", display_number=None, wm=False,
                 atspi=False, wine=None, managed=True, owner=None):
        self.want_display = display or wm or atspi or wine is not None
        self.screen = screen
        self.display_number = display_number
        self.wm = wm
        self.atspi = atspi
        self.wine = wine
        self.managed = managed
        self.owner = owner or os.getpid()
        self.root = None
        self.env = {}
        self.wineserver = None

    # --- the folder and its environment

    def path(self, *parts):
        return os.path.join(self.root, *parts)

    def _log(self, name):
        return open(self.path("logs", name), "wb")

    def _save_state(self):
        with open(self.path("state.json.new"), "w") as f:
            json.dump({"env": self.env, "wineserver": self.wineserver}, f)
        os.replace(self.path("state.json.new"), self.path("state.json"))

    def run_env(self, **extra):
        env = dict(os.environ)
        for name in ("WAYLAND_DISPLAY", "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS",
                     "AT_SPI_BUS_ADDRESS", "XDG_SESSION_TYPE"):
            env.pop(name, None)
        env.update(self.env)
        env.update(extra)
        return env

    def start(self):
        base = os.environ.get("TMPDIR") or tempfile.gettempdir()
        self.root = tempfile.mkdtemp(prefix="kmw417-session.", dir=base)
        try:
            self._start()
        except BaseException:
            stop_root(self.root)
            raise
        return self

    def _start(self):
        for folder in ("home/.config", "home/.local/share", "home/.cache", "tmp", "logs"):
            os.makedirs(self.path(folder))
        os.mkdir(self.path("runtime"), 0o700)
        home = self.path("home")
        # What the programs write for a user (caches, logs, Qt's runtime
        # folder, Wine's server socket under TMPDIR) goes with the session.
        self.env = {
            kTag: self.root,
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local/share"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_RUNTIME_DIR": self.path("runtime"),
            "TMPDIR": self.path("tmp"),
        }
        self._save_state()
        spawn_guardian(self.root, self.owner)
        if self.want_display:
            self._start_display()
        if self.wm:
            self._start_wm()
        if self.atspi:
            self._start_atspi()
        if self.wine:
            self._start_wine()
        self._save_state()

    def stop(self):
        if self.root:
            stop_root(self.root)
            self.root = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *_):
        self.stop()

    def popen(self, command, log=None, **kwargs):
        """Starts a process in the session, its output into the log file
        named, or nowhere."""
        out = self._log(log) if log else subprocess.DEVNULL
        kwargs.setdefault("env", self.run_env())
        kwargs.setdefault("stdin", subprocess.DEVNULL)
        try:
            return subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT, **kwargs)
        finally:
            if log:
                out.close()

    def log_text(self, name):
        try:
            with open(self.path("logs", name), errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    # --- the parts

    def _start_display(self):
        """Xvfb on a number it picks itself (-displayfd), so that sessions side
        by side never race for one; on the abstract socket alone, so that it
        leaves nothing in /tmp/.X11-unix. -noreset: without it the server
        resets whenever its last client leaves, and each poll is one."""
        if not shutil.which("Xvfb"):
            raise Unavailable("Xvfb is not installed (Debian package xvfb)")
        command = ["Xvfb"]
        if self.display_number is not None:
            command.append(f":{self.display_number}")
        read_end, write_end = os.pipe()
        command += ["-displayfd", str(write_end), "-screen", "0", self.screen,
                    "-nolisten", "tcp", "-nolisten", "unix", "-noreset"]
        server = self.popen(command, log="xvfb.log", pass_fds=(write_end,), start_new_session=True)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 10
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([read_end], [], [], 0.1)
            if ready:
                chunk = os.read(read_end, 16)
                if not chunk:
                    break
                number += chunk
            elif server.poll() is not None:
                break
        os.close(read_end)
        if not number.strip():
            raise RuntimeError("Xvfb gave no display number: " + self.log_text("xvfb.log"))
        self.env["DISPLAY"] = ":" + number.decode().strip()
        self.env["QT_QPA_PLATFORM"] = "xcb"

    def _wait(self, what, check, seconds=10, log=None):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if check():
                return
            time.sleep(0.1)
        raise RuntimeError(f"{what} within {seconds} s" + (": " + self.log_text(log) if log else ""))

    def _probe(self, command):
        return subprocess.run(command, env=self.run_env(), stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, check=False)

    def _start_wm(self):
        """Openbox: frames windows with a title bar and keeps the positions
        programs ask for."""
        if not shutil.which("openbox"):
            raise RuntimeError("no openbox (Debian package openbox; scripts/deps.sh installs it)")
        self.popen(["openbox", "--sm-disable"], log="wm.log", start_new_session=True)
        self._wait("openbox did not take the screen",
                   lambda: b"window id" in self._probe(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]).stdout,
                   log="wm.log")

    def _start_atspi(self):
        """A D-Bus session bus and the accessibility bus on it, as a desktop
        session has them."""
        for tool, package in (("dbus-daemon", "dbus-daemon"), ("dbus-send", "dbus-bin")):
            if not shutil.which(tool):
                raise Unavailable(f"no {tool} (Debian package {package})")
        if not os.access(kAtspiLauncher, os.X_OK):
            raise Unavailable(f"no {kAtspiLauncher} (Debian package at-spi2-core)")
        if subprocess.run(["/usr/bin/python3", "-c", "import pyatspi"], stderr=subprocess.DEVNULL,
                          check=False).returncode != 0:
            raise Unavailable("/usr/bin/python3 cannot import pyatspi (Debian package python3-pyatspi)")
        # The bus's socket in the session's folder: the session configuration
        # would put it in /tmp, where a bus that is killed leaves it behind.
        bus_dir = self.path("dbus")
        os.makedirs(bus_dir, exist_ok=True)
        read_end, write_end = os.pipe()
        self.popen(["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--address=unix:dir={bus_dir}",
                    f"--print-address={write_end}"],
                   log="dbus.log", pass_fds=(write_end,), start_new_session=True)
        os.close(write_end)
        address = b""
        deadline = time.monotonic() + 10
        while not address.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([read_end], [], [], 0.1)
            if ready:
                chunk = os.read(read_end, 4096)
                if not chunk:
                    break
                address += chunk
        os.close(read_end)
        if not address.strip():
            raise Unavailable("the D-Bus session bus did not start: " + self.log_text("dbus.log"))
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address.decode().strip().splitlines()[0]
        self.popen([kAtspiLauncher, "--launch-immediately"], log="atspi.log", start_new_session=True)
        query = ["dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply", "/org/a11y/bus",
                 "org.a11y.Bus.GetAddress"]
        try:
            self._wait("the AT-SPI bus did not start", lambda: b'string "' in self._probe(query).stdout,
                       log="atspi.log")
        except RuntimeError as error:
            raise Unavailable(str(error)) from None

    def _start_wine(self):
        """A prefix of its own, prepared once with wineboot, and a persistent
        Wine server for it, so that the programs run in it share the slow
        preparation. No prompts to install Mono and Gecko, and no menu
        builder, which would put installed programs into the desktop's menu."""
        loader = self.wine
        if not os.access(loader, os.X_OK):
            loader = shutil.which(os.path.basename(loader)) or ""
        if not loader:
            raise Unavailable(f"the Wine loader {self.wine} is not installed (scripts/deps.sh test installs it)")
        self.wine = loader
        wineserver = os.path.join(os.path.dirname(loader), "wineserver")
        if not os.access(wineserver, os.X_OK):
            wineserver = shutil.which("wineserver")
        self.wineserver = wineserver
        os.mkdir(self.path("prefix"))
        self.env.update({
            "WINEPREFIX": self.path("prefix"),
            "WINEDEBUG": "-all",
            "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d",
            "KMW417_WINE": loader,
            "KMW417_WINESERVER": wineserver,
        })
        self._save_state()
        locale = {"LANG": kWineLocale, "LC_ALL": kWineLocale}
        subprocess.run([wineserver, "-p"], env=self.run_env(), stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False,
                       start_new_session=True)
        with self._log("wineboot.log") as log:
            booted = subprocess.run([loader, "wineboot", "-i"], env=self.run_env(**locale),
                                    stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                    check=False)
        if booted.returncode != 0:
            raise RuntimeError("wineboot failed: " + self.log_text("wineboot.log"))
        if not self.managed:
            # Without a window manager, Wine waits two seconds for one each
            # time it hides a managed window; these windows are left unmanaged.
            subprocess.run([loader, "reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", "Managed",
                            "/d", "N", "/f"], env=self.run_env(**locale), stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)

    def shell_exports(self):
        lines = [f"export {name}={shlex.quote(value)}" for name, value in sorted(self.env.items())]
        lines.append("unset WAYLAND_DISPLAY SESSION_MANAGER AT_SPI_BUS_ADDRESS XDG_SESSION_TYPE")
        if "DBUS_SESSION_BUS_ADDRESS" not in self.env:
            lines.append("unset DBUS_SESSION_BUS_ADDRESS")
        if self.wine:
            # For the shell cases: the loader, its server and the user
            # locale the programs run with unless a case says otherwise.
            lines += [f"SESSION_WINE={shlex.quote(self.wine)}",
                      f"SESSION_WINESERVER={shlex.quote(self.wineserver)}",
                      f"SESSION_LOCALE={kWineLocale}"]
        return "\n".join(lines) + "\n"


def add_session_options(parser):
    parser.add_argument("--display", action="store_true", help="a virtual X display (Xvfb)")
    parser.add_argument("--screen", default="1024x768x24")
    parser.add_argument("--display-number", type=int)
    parser.add_argument("--wm", action="store_true", help="the window manager Openbox on the display")
    parser.add_argument("--atspi", action="store_true", help="a D-Bus session bus with AT-SPI")
    parser.add_argument("--wine", metavar="LOADER", help="a Wine prefix of its own, for this loader")
    parser.add_argument("--unmanaged", action="store_true", help="Wine's windows unmanaged")


def session_from(args, owner=None):
    return Session(display=args.display, screen=args.screen, display_number=args.display_number,
                   wm=args.wm, atspi=args.atspi, wine=args.wine, managed=not args.unmanaged, owner=owner)


def run_in_session(session, command):
    """Runs COMMAND in SESSION in a process group of its own, passes a
    termination on to that group and stops the session in any case. Returns
    its exit status (128 + the signal for one that ended it)."""
    with session:
        child = subprocess.Popen(command, env=session.run_env(), start_new_session=True)

        def forward(signum, _frame):
            try:
                os.killpg(child.pid, signum)
            except OSError:
                pass

        for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(signum, forward)
        status = child.wait()
        try:
            os.killpg(child.pid, signal.SIGTERM)
        except OSError:
            pass
    return status if status >= 0 else 128 - status


def main(argv):
    parser = argparse.ArgumentParser(prog="session.py", description=__doc__.split("\n")[0])
    actions = parser.add_subparsers(dest="action", required=True)
    run = actions.add_parser("run")
    add_session_options(run)
    run.add_argument("command", nargs=argparse.REMAINDER)
    start = actions.add_parser("start")
    add_session_options(start)
    start.add_argument("--state", required=True)
    start.add_argument("--owner", default="parent", help="a process id, or parent (the default)")
    stop = actions.add_parser("stop")
    stop.add_argument("--state", required=True)
    args = parser.parse_args(argv)

    if args.action == "run":
        command = args.command[1:] if args.command[:1] == ["--"] else args.command
        if not command:
            parser.error("run: no command")
        try:
            return run_in_session(session_from(args), command)
        except Unavailable as why:
            print(f"SKIP: {why}", file=sys.stderr)
            return 77
    if args.action == "start":
        stop_state(args.state)
        owner = os.getppid() if args.owner == "parent" else int(args.owner)
        session = session_from(args, owner=owner)
        try:
            session.start()
        except Unavailable as why:
            print(f"SKIP: {why}", file=sys.stderr)
            return 77
        os.makedirs(args.state, exist_ok=True)
        with open(os.path.join(args.state, "session.env"), "w") as f:
            f.write(session.shell_exports())
        with open(os.path.join(args.state, "session.json"), "w") as f:
            json.dump({"root": session.root, "env": session.env}, f)
        print(f"session ready in {session.root}" + (f" on {session.env['DISPLAY']}" if "DISPLAY" in session.env else ""))
        return 0
    stop_state(args.state)
    return 0


def stop_state(state):
    """Stops the session that `start` recorded in STATE, and removes STATE."""
    try:
        with open(os.path.join(state, "session.json")) as f:
            root = json.load(f)["root"]
    except (OSError, ValueError, KeyError):
        root = None
    if root:
        stop_root(root)
    shutil.rmtree(state, ignore_errors=True)


def load_state(state):
    """The environment of the session that `start` recorded in STATE."""
    with open(os.path.join(state, "session.json")) as f:
        return json.load(f)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
