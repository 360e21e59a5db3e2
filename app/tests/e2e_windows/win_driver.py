# SPDX-License-Identifier: MIT
"""Drives the Windows program under Wine in the session the Wine fixture
prepared: keys and clicks go in through the X server (xdotool), as a person
gives them; texts, places and dialogs are read from inside Wine by win_probe
through window messages, as an assistive tool reads them; the process's
counters come from /proc. Acts and reads only: the checks are in
../e2e/behaviours.py.
"""

import json
import os
import re
import subprocess
import time

import program_texts as texts

kKinds = {"Static": "label", "Button": "button"}


class Dialog:
    def __init__(self, lines):
        def value(name):
            return next((line[len(name) + 1:] for line in lines if line.startswith(name + "=")), None)

        self.lines = lines
        self.caption = value("caption")
        self.text = (value("text") or "").replace("\\n", "\n")
        self.default = (value("default-button") or "").replace("&", "") or None
        self.buttons = ([self.default] if self.default else []) + [
            line[len("button="):].replace("&", "") for line in lines if line.startswith("button=")]
        self.icon = "icon" in lines
        x, y, w, h = (int(v) for v in re.split(r"[, x]", value("frame")))
        self.frame = (x, y, w, h)
        self.screen = tuple(int(v) for v in value("screen").split("x"))
        self.owner = value("owner")


def session_tmp(state):
    """The temporary folder of the Wine session recorded in STATE: a case's
    files go there, and with the session."""
    with open(os.path.join(state, "session.json")) as f:
        return json.load(f)["env"]["TMPDIR"]


class WinDriver:
    platform = "windows"
    icons_from_window = False

    def __init__(self, state, exe, probe, work):
        with open(os.path.join(state, "session.json")) as f:
            self.env = dict(os.environ, **json.load(f)["env"])
        self.env.pop("WAYLAND_DISPLAY", None)
        self.wine = self.env["KMW417_WINE"]
        self.locale = "en_US.UTF-8"
        self.exe, self.probe_exe, self.work = exe, probe, work
        self.process = None
        self.window = None
        self.last_dialog = None

    def _with_locale(self, **extra):
        """The session's environment with its user locale, or what EXTRA says."""
        env = dict(self.env, LANG=self.locale, LC_ALL=self.locale)
        env.update(extra)
        return env

    def probe(self, *args, check=False):
        """win_probe's findings on its standard output, its errors into the
        case's log; None when it fails and CHECK is off."""
        with open(os.path.join(self.work, "probe.log"), "ab") as log:
            result = subprocess.run([self.wine, self.probe_exe] + list(args), env=self._with_locale(),
                                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=log, check=False)
        out = result.stdout.decode("utf-8", "replace")
        if result.returncode != 0:
            if check:
                raise RuntimeError(f"win_probe {' '.join(args)} failed (status {result.returncode}; "
                                   f"the program {'runs' if self.running() else 'has ended'}): {out}")
            return None
        return out

    def _lines(self, *args):
        return self.probe(*args, check=True).splitlines()

    # --- the process

    def start_program(self, exe, **env):
        """Starts EXE (a Unix or a Windows path) under Wine with the
        session's user locale, or what ENV says."""
        with open(os.path.join(self.work, "app.log"), "wb") as log:
            self.process = subprocess.Popen([self.wine, exe], env=self._with_locale(**env),
                                            stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)

    def start(self, **env):
        """Starts the program and waits for its main window."""
        self.start_program(self.exe, **env)
        pattern = "^" + re.escape(texts.CAPTION) + "$"
        deadline = time.monotonic() + 30
        while True:
            ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern], env=self.env,
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout.split()
            if ids and self.probe("wait-window", texts.CAPTION, "1") is not None:
                self.window = ids[0]
                return
            if not self.running():
                raise RuntimeError(f"the program ended while waiting for the window {texts.CAPTION!r}")
            if time.monotonic() > deadline:
                raise RuntimeError(f"no window {texts.CAPTION!r} within 30 s")
            time.sleep(0.2)

    def output(self):
        parts = []
        for name, what in (("app.log", "the program"), ("probe.log", "win_probe")):
            try:
                with open(os.path.join(self.work, name), errors="replace") as f:
                    text = f.read()
            except OSError:
                continue
            if text:
                parts.append(f"--- output of {what}:\n" + "\n".join(text.splitlines()[-30:]))
        return "\n".join(parts)

    def running(self):
        return self.process is not None and self.process.poll() is None

    def wait_exit(self, seconds):
        try:
            return self.process.wait(seconds)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        if self.running():
            self.process.kill()
            self.process.wait()

    def close(self):
        """The system's close command, as the close button gives it."""
        self.probe("close", texts.CAPTION, check=True)

    # --- the main window

    def _window(self):
        return self._lines("window", texts.CAPTION)

    def _window_value(self, name):
        return next((line[len(name) + 1:] for line in self._window() if line.startswith(name + "=")), None)

    def caption(self):
        return self._window_value("caption")

    def client_area(self):
        x, y, w, h = (int(v) for v in re.split(r"[, x]", self._window_value("client")))
        return (x, y, w, h)

    def controls(self):
        found = []
        for line in self._lines("controls", texts.CAPTION):
            match = re.match(r'^(\S+) (-?\d+) (-?\d+) (\d+) (\d+) "(.*)"$', line)
            if not match:
                continue
            kind, left, top, width, height, text = match.groups()
            width, height = int(width), int(height)
            # The memo is the edit of several lines.
            kind = ("memo" if height > 40 else "edit") if kind == "Edit" else kKinds.get(kind, kind)
            found.append((kind, text.replace("\\n", "\n"), int(left), int(top), width, height))
        return found

    def text(self, kind):
        return next(c[1] for c in self.controls() if c[0] == kind)

    def focus(self):
        line = next((line for line in self._lines("focus", texts.CAPTION) if line.startswith("focus=")), "")
        match = re.match(r"^focus=(\S+) (-?\d+) (-?\d+) (\d+) (\d+)(?: selection=(\d+)-(\d+))?$", line)
        if not match:
            return None
        kind = ("memo" if int(match.group(5)) > 40 else "edit") if match.group(1) == "Edit" else \
            kKinds.get(match.group(1), match.group(1))
        selection = (int(match.group(6)), int(match.group(7))) if match.group(6) else None
        return (kind, selection)

    def taskbar_owner(self):
        owner = self._window_value("owner")
        if owner is None:
            return None
        name, _, seen = owner.rpartition(" ")
        return (name, seen == "seen")

    def wm_class(self):
        return None

    def main_enabled(self):
        return self._window_value("enabled") == "yes"

    # --- input

    def _xdotool(self, *args):
        subprocess.run(["xdotool"] + list(args), env=self.env, check=True)

    def type(self, text):
        self._xdotool("mousemove", "--window", self.window, "8", "8")
        self._xdotool("type", "--delay", "40", "--", text)

    def key(self, *keys):
        self._xdotool("mousemove", "--window", self.window, "8", "8")
        self._xdotool("key", "--delay", "40", "--", *keys)

    def replace_amount(self, text):
        self.key("ctrl+a")
        self.type(text)

    def click(self, button):
        kind, name, left, top, width, height = next(c for c in texts.CONTROLS if c[1] == button)
        x0, y0 = texts.CLIENT_AREA[:2]
        self._xdotool("mousemove", str(x0 + left + width // 2), str(y0 + top + height // 2), "click", "1")

    def press(self, button):
        """BM_CLICK, as an assistive tool presses a button."""
        self.probe("click", texts.CAPTION, button, check=True)

    def set_amount_text(self, text):
        """WM_SETTEXT to the amount, as an automation tool sets it."""
        self.probe("settext", texts.CAPTION, text, check=True)

    # --- dialogs

    def dialogs_open(self):
        out = self.probe("dialogs") or ""
        match = re.search(r"dialogs=(\d+)", out)
        return int(match.group(1)) if match else 0

    def dialog(self, seconds):
        self.last_dialog = Dialog(self._lines("dialog", str(seconds)))
        return self.last_dialog

    def answer_key(self, key):
        """The pointer goes to the middle of the dialog first, which gives it
        the keyboard (the dialog shares its caption with the application
        window, so it is found by place, not by name)."""
        dialog = self.dialog(2)
        x, y, w, h = dialog.frame
        self._xdotool("mousemove", str(x + w // 2), str(y + h // 2))
        self._xdotool("key", "--delay", "40", "--", key)

    def answer(self, button):
        self.probe("answer", button, check=True)

    # --- the program's windows as the system sees them

    def states(self):
        """The main window's, the application window's and any dialog's
        states, the active window and the focus, one a line."""
        return (self.probe("states", texts.CAPTION) or "").splitlines()

    def sys(self, which, command, check=True):
        """A system command (minimize, restore) to the main or the
        application window."""
        self.probe("sys", texts.CAPTION, which, command, check=check)

    def switch_to_app(self):
        """Activates the application window from outside, as Alt+Tab does."""
        self.probe("switch-to-app", texts.CAPTION, check=True)

    def set_decimal(self, symbol):
        """Changes the prefix's decimal symbol and announces it with
        WM_SETTINGCHANGE."""
        self.probe("set-decimal", symbol, check=True)

    def sees_other_change(self):
        """Whether this Wine passes one program's change of the regional
        settings on to another that runs; and what the probe saw."""
        with open(os.path.join(self.work, "probe.log"), "ab") as log:
            result = subprocess.run([self.wine, self.probe_exe, "sees-other-change"], env=self._with_locale(),
                                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=log, check=False)
        lines = result.stdout.decode("utf-8", "replace").splitlines()
        return result.returncode == 0, lines[-1] if lines else ""

    # --- counters and pictures

    def _threads(self, name):
        folder = f"/proc/{self.process.pid}/task"
        for task in os.listdir(folder):
            try:
                with open(os.path.join(folder, task, name)) as f:
                    yield f.read()
            except OSError:
                continue

    def wakeups(self):
        """Context switches, voluntary and forced, of all the program's
        threads: an idle program blocked in its message wait has none."""
        return sum(int(n) for status in self._threads("status")
                   for n in re.findall(r"^(?:non)?voluntary_ctxt_switches:\s+(\d+)", status, re.M))

    def cpu_ticks(self):
        return sum(int(f[11]) + int(f[12]) for f in
                   (stat.rsplit(")", 1)[1].split() for stat in self._threads("stat")))

    def label_glyphs(self):
        return None

    def label_right_edge(self):
        return None

    def caret_area(self):
        return None

    def _icons(self):
        # The probe opens the executable by its Windows path; Wine maps the
        # Unix root to drive Z:.
        return self._lines("icons", "Z:" + os.path.abspath(self.exe).replace("/", "\\"))

    def icon_sizes(self):
        return [line.split()[0] for line in self._icons()]

    def icon_depths(self):
        return [int(line.split()[1].rstrip("bp")) for line in self._icons()]

    def screenshot(self, name):
        shots = os.environ.get("E2E_SHOTS")
        if shots:
            os.makedirs(shots, exist_ok=True)
            subprocess.run(["import", "-window", "root", os.path.join(shots, f"{name}.png")], env=self.env,
                           check=True)
            print(f"-- screenshot {shots}/{name}.png")
