#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""command_line_case.py <kmw417> <send_wm_delete_window> <version>

The real program's command line, as a user meets it in a terminal: what
--help, --version, a wrong command line and a missing display print, on
which stream, and the exit status of each; then Qt's own options with their
values on the session's X server, the window shown where -display says, and
what -reverse, -qwindowgeometry and -widgetcount do as the help says. Runs
inside a session of the harness (tests/harness/session.py run --display).
"""

import hashlib
import os
import re
import subprocess
import sys

# The harness writes nothing into the source tree, compiled modules included.
sys.dont_write_bytecode = True
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import program_texts as texts  # noqa: E402

# One line, no line break inside.
kLine = "[^\n]*"
kQtOptions = ["platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
              "qwindowtitle", "reverse", "session", "style", "stylesheet", "widgetcount", "display", "geometry"]
kSeeHelp = "; see 'kmw417 --help'"


class Case:
    def __init__(self, app, closer, version, work):
        self.app, self.closer, self.version, self.work = app, closer, version, work
        self.failures = 0
        self.process = None

    def fault(self, message):
        print("FAIL: " + message, file=sys.stderr)
        self.failures += 1

    def no_display_env(self, extra):
        """No display of any kind (DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM
        and XDG_SESSION_TYPE unset), plus EXTRA: NAME=value sets, -NAME unsets."""
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE")}
        for item in extra:
            if item.startswith("-"):
                env.pop(item[1:], None)
            else:
                name, value = item.split("=", 1)
                env[name] = value
        env["LC_ALL"] = "C.UTF-8"
        return env

    def run(self, name, want_status, want_out, want_err, args, extra=()):
        """Runs the program without a display and checks its exit status and
        both outputs. A pattern of None means the stream must be empty; each
        is matched against the whole output. A core dump or a signal shows
        as a negative status and fails the case."""
        result = subprocess.run([self.app] + args, env=self.no_display_env(extra), stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
        out = result.stdout.decode("utf-8", "replace").rstrip("\n")
        err = result.stderr.decode("utf-8", "replace").rstrip("\n")
        if result.returncode != want_status:
            self.fault(f"{name}: exit status {result.returncode}, expected {want_status}; stderr: {err}")
        elif want_out is None and out:
            self.fault(f"{name}: standard output should be empty, it is: {out}")
        elif want_out is not None and not re.fullmatch(want_out, out, re.S):
            self.fault(f"{name}: standard output does not match /{want_out}/:\n{out}")
        elif want_err is None and err:
            self.fault(f"{name}: standard error should be empty, it is: {err}")
        elif want_err is not None and not re.fullmatch(want_err, err, re.S):
            self.fault(f"{name}: standard error does not match /{want_err}/:\n{err}")
        else:
            print(f"-- {name}: status {result.returncode}")

    # --- the program on the session's display

    def start(self, args, env=None):
        self.log = os.path.join(self.work, "app.log")
        run_env = dict(os.environ, QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8")
        run_env.pop("WAYLAND_DISPLAY", None)
        run_env.update(env or {})
        with open(self.log, "wb") as log:
            self.process = subprocess.Popen([self.app] + args, env=run_env, stdin=subprocess.DEVNULL,
                                            stdout=log, stderr=subprocess.STDOUT)

    def output(self):
        with open(self.log, errors="replace") as f:
            return f.read()

    def wait_window(self, pattern, seconds=15):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            ids = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.process.pid),
                                  "--name", pattern], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                 text=True).stdout.split()
            if ids:
                return ids[0]
            if self.process.poll() is not None:
                raise RuntimeError(f"kmw417 ended while waiting for a window titled /{pattern}/")
            time.sleep(0.1)
        raise RuntimeError(f"no window titled /{pattern}/ within {seconds} s")

    def wait_exit(self, seconds=10):
        try:
            return self.process.wait(seconds)
        except subprocess.TimeoutExpired:
            raise RuntimeError(f"kmw417 still running {seconds} s after it should have ended") from None

    def close(self, window):
        subprocess.run([self.closer, window], check=True)
        return self.wait_exit()

    def key(self, window, key):
        subprocess.run(["xdotool", "mousemove", "--window", window, "4", "4"], check=True)
        subprocess.run(["xdotool", "key", "--delay", "30", "--", key], check=True)

    def type(self, window, text):
        subprocess.run(["xdotool", "mousemove", "--window", window, "4", "4"], check=True)
        subprocess.run(["xdotool", "type", "--delay", "30", "--", text], check=True)

    def grab(self, window, crop=None):
        png = os.path.join(self.work, "grab.png")
        command = ["import", "-window", window]
        if crop:
            command += ["-crop", crop, "+repage"]
        subprocess.run(command + ["png:" + png], check=True, stderr=subprocess.DEVNULL)
        return png

    def control_hashes(self, window):
        """Digests of the main window's controls at their stored places, the
        edit's corner aside (its text cursor blinks): right of the edit, and
        below it."""
        digests = []
        for crop in ("242x188+110+0", "110x156+0+32"):
            pixels = subprocess.run(["convert", self.grab(window, crop), "rgb:-"], stdout=subprocess.PIPE,
                                    check=True).stdout
            digests.append(hashlib.md5(pixels).hexdigest())
        return digests

    def red_sides(self, window):
        """How many pixels of the error icon's red the window's left half and
        its right half hold."""
        width = int(re.search(r"Width: (\d+)", subprocess.run(["xwininfo", "-id", window], stdout=subprocess.PIPE,
                                                               text=True).stdout).group(1))
        half = width // 2
        png = self.grab(window)
        counts = []
        for crop in (f"{half}x10000+0+0", f"{width - half}x10000+{half}+0"):
            counts.append(int(subprocess.run(
                ["convert", png, "-crop", crop, "+repage", "-fx", "r > 0.7 && g < 0.4 && b < 0.4", "-format",
                 "%[fx:round(mean*w*h)]", "info:"], stdout=subprocess.PIPE, text=True, check=True).stdout))
        return counts

    def overflow_dialog(self, window):
        self.type(window, texts.OVERFLOWING_AMOUNT)
        dialog = self.wait_window(f"^{re.escape(texts.DIALOG_CAPTION)}$", 10)
        # The dialog is drawn once it is mapped; give it that moment.
        time.sleep(0.5)
        return dialog

    def window_gone(self, window):
        info = subprocess.run(["xwininfo", "-id", window], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              text=True).stdout
        return "Map State: IsViewable" not in info


def free_display():
    """A display number that no X server on this machine has: no socket in
    /tmp/.X11-unix, none in the abstract namespace."""
    with open("/proc/net/unix") as f:
        sockets = f.read()
    number = 31999
    while os.path.exists(f"/tmp/.X11-unix/X{number}") or re.search(rf"@/tmp/\.X11-unix/X{number}$", sockets, re.M):
        number -= 1
    return number


def without_display(c):
    version = re.escape(c.version)
    help_re = (r"Usage: kmw417 \[QT-OPTION\]\.\.\.\n" + re.escape(texts.HELP_SUMMARY) +
               r"\n(.*\n)?  --help .*\n  --version .*")
    for option in kQtOptions:
        help_re += rf"\n(.*\n)?  -{option}( [A-Z]{kLine}|  {kLine})"
    help_re += "(.*)"
    version_out = (rf"kmw417 {version}\nForExSRs {version} \(version text \"16 May 16\"\)\nQt 6\.[0-9]+\.[0-9]+")
    see_help = re.escape(kSeeHelp)
    display = free_display()
    no_runtime = os.path.join(c.work, "no-compositor")
    os.mkdir(no_runtime, 0o700)

    c.run("--help", 0, help_re, None, ["--help"])
    c.run("--help after a Qt option", 0, help_re, None, ["-style", "Fusion", "--help"])
    c.run("--version", 0, version_out, None, ["--version"])
    c.run("unknown option", 2, None, f"kmw417: unknown option '--colour'{see_help}", ["--colour"])
    c.run("unknown single-dash option", 2, None, f"kmw417: unknown option '-x'{see_help}", ["-x"])
    c.run("Qt option without its value", 2, None, rf"kmw417: option '-style' needs a value \(STYLE\){see_help}",
          ["-style"])
    c.run("an argument it does not take", 2, None, rf"kmw417: unexpected argument 'amount\.txt', it takes none{see_help}",
          ["amount.txt"])
    c.run("no display, X11 by default", 1, None,
          rf"kmw417: no display to open the window on \(xcb: DISPLAY is not set\); choose {kLine}", [])
    c.run("an X display without a server", 1, None,
          rf"kmw417: no display to open the window on \(xcb: no X server answers at the X display \":{display}\"\); "
          + kLine, ["-display", f":{display}"])
    c.run("Wayland without a compositor", 1, None,
          r"kmw417: no display to open the window on \(wayland: no Wayland compositor answers at the socket "
          + rf"\"{re.escape(no_runtime)}/wayland-0\"\); {kLine}", [],
          ["QT_QPA_PLATFORM=wayland", f"XDG_RUNTIME_DIR={no_runtime}"])
    c.run("Wayland without a runtime folder", 1, None,
          r"kmw417: no display to open the window on \(wayland: XDG_RUNTIME_DIR is not set, so there is no Wayland "
          + rf"socket \"wayland-0\"\); {kLine}", ["-platform", "wayland"], ["-XDG_RUNTIME_DIR"])
    c.run("Wayland, then X11", 1, None,
          rf"kmw417: no display to open the window on \(wayland: {kLine}; xcb: DISPLAY is not set\); {kLine}", [],
          ["QT_QPA_PLATFORM=wayland;xcb", f"XDG_RUNTIME_DIR={no_runtime}"])
    c.run("a platform Qt does not have", 1, None,
          rf"kmw417: no display to open the window on \(nowhere: Qt has no such platform, or it could not start\); "
          + kLine, ["-platform", "nowhere"])
    return no_runtime


def qt_options(c):
    """Qt's options with their values reach Qt: the window opens on the
    display that -display names, with DISPLAY unset, in the style -style
    names and with the title -qwindowtitle gives it, and closes with status
    0. What Qt warns of while it starts (here the plugin that -plugin names
    and no one has) still reaches the standard error once Qt has started."""
    x_display = os.environ["DISPLAY"]
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8")
    c.log = os.path.join(c.work, "app.log")
    with open(c.log, "wb") as log:
        c.process = subprocess.Popen([c.app, "-display", x_display, "-style", "Fusion", "-qwindowtitle",
                                      "Title from Qt's option", "-plugin", "kmw417-no-such-plugin"], env=env,
                                     stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
    window = c.wait_window("^Title from Qt's option$")
    print(f"-- -display {x_display} -style Fusion -qwindowtitle: the main window {window} is open, titled as asked")
    status = c.close(window)
    if status != 0:
        c.fault(f"-display and -style: exit status {status} after closing, expected 0")
    warning = 'No such plugin for [a-z]+ "kmw417-no-such-plugin"'
    if not re.fullmatch(warning, c.output().rstrip("\n")):
        c.fault(f"-display and -style: the standard error should hold Qt's one warning /{warning}/, "
                f"it holds: {c.output()}")


def reverse_geometry_widgetcount(c):
    """What -reverse, -qwindowgeometry and -widgetcount do, as the help
    says: the main window takes the size and place asked for, and its
    controls stand and look as they do without the options, from the stored
    layout; the error dialog is laid out right to left, its icon on the
    right; at the end the widgets are counted on the standard error. The
    same window and dialog without the options are what they are held
    against."""
    caption = f"^{re.escape(texts.CAPTION)}$"
    c.start([])
    window = c.wait_window(caption)
    plain_hashes = c.control_hashes(window)
    dialog = c.overflow_dialog(window)
    plain_red = c.red_sides(dialog)
    if not (plain_red[0] > 0 and plain_red[1] == 0):
        c.fault(f"without -reverse the error dialog's icon should stand on the left; red pixels left and right: {plain_red}")
    c.key(dialog, "Escape")
    c.wait_exit()

    c.start(["-reverse", "-qwindowgeometry", "420x240+40+50", "-widgetcount"])
    window = c.wait_window(caption)
    geometry = subprocess.run(["xwininfo", "-id", window], stdout=subprocess.PIPE, text=True).stdout
    if not all(re.search(p, geometry, re.M) for p in (r"Absolute upper-left X:  40$", r"Absolute upper-left Y:  50$",
                                                      r"Width: 420$", r"Height: 240$")):
        c.fault(f"-qwindowgeometry 420x240+40+50: the main window is not at that place and size; xwininfo says:\n{geometry}")
    if c.control_hashes(window) != plain_hashes:
        c.fault("-reverse -qwindowgeometry: the main window's controls do not stand and look as without them")
    dialog = c.overflow_dialog(window)
    red = c.red_sides(dialog)
    if not (red[0] == 0 and red[1] > 0):
        c.fault(f"with -reverse the error dialog's icon should stand on the right; red pixels left and right: {red}")
    c.key(dialog, "Return")
    deadline = time.monotonic() + 5
    while not c.window_gone(dialog):
        if time.monotonic() > deadline:
            raise RuntimeError("the error dialog stayed open after Enter")
        time.sleep(0.1)
    status = c.close(window)
    if status != 0:
        c.fault(f"-reverse -qwindowgeometry -widgetcount: exit status {status} after closing, expected 0")
    # A line of its own: a sanitizer build adds its report after it.
    widgets = "Widgets left: 0 +Max widgets: [0-9]+ *"
    if not re.search(f"^{widgets}$", c.output(), re.M):
        c.fault(f"-widgetcount: the standard error should hold /{widgets}/, it holds: {c.output()}")
    print(f"-- -reverse -qwindowgeometry -widgetcount: the window at 40,50 in 420x240 with its controls as without "
          f"them, the error dialog right to left (its icon's red pixels left and right: {red}, without -reverse "
          f"{plain_red}), the widgets counted")


def offscreen(c, no_runtime):
    """The offscreen platform needs no display at all; the program runs
    until it is ended."""
    env = c.no_display_env([f"XDG_RUNTIME_DIR={no_runtime}"])
    env.pop("LC_ALL", None)
    c.log = os.path.join(c.work, "app.log")
    with open(c.log, "wb") as log:
        c.process = subprocess.Popen([c.app, "-platform", "offscreen"], env=env, stdin=subprocess.DEVNULL,
                                     stdout=log, stderr=subprocess.STDOUT)
    time.sleep(2)
    if c.process.poll() is None:
        print("-- -platform offscreen: runs without a display")
    else:
        c.fault(f"-platform offscreen: ended with status {c.process.returncode}: {c.output()}")


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    if not os.environ.get("KMW417_SESSION_ROOT"):
        print("FAIL: not inside a session (tests/harness/session.py run --display)", file=sys.stderr)
        return 1
    work = tempfile.mkdtemp(prefix="kmw417-command-line.")
    c = Case(argv[0], argv[1], argv[2], work)
    try:
        no_runtime = without_display(c)
        qt_options(c)
        reverse_geometry_widgetcount(c)
        offscreen(c, no_runtime)
    except RuntimeError as error:
        c.fault(str(error))
    finally:
        if c.process and c.process.poll() is None:
            c.process.kill()
            c.process.wait()
        subprocess.run(["rm", "-rf", work], check=False)
    if c.failures:
        print(f"{c.failures} case(s) failed", file=sys.stderr)
        return 1
    print("PASS: command line")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
