# SPDX-License-Identifier: MIT
"""Drives the Qt program on the session's X display as a person and a
screen reader meet it: keys and clicks through XTEST (xdotool), texts,
controls and dialogs read through AT-SPI, pixels read from the screen
(ImageMagick), the process's own counters from /proc. Acts and reads only:
the checks are in behaviours.py.
"""

import hashlib
import os
import re
import subprocess
import time

import pyatspi

import program_texts as texts

kRoles = {"text": None, "label": "label", "push button": "button"}
# Where the label sits in the client area, with room to grow to the right
# up to the buttons; the edit's text area, where the text cursor blinks.
kLabelArea = (32, 40, 180, 16)
kEditArea = (26, 10, 76, 16)


class Dialog:
    def __init__(self, caption, text, buttons, default, icon, frame, screen, owner=None):
        self.caption, self.text, self.buttons, self.default = caption, text, buttons, default
        self.icon, self.frame, self.screen, self.owner = icon, frame, screen, owner


def run(*command):
    return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                          check=False).stdout


class QtDriver:
    platform = "linux"
    icons_from_window = True

    def __init__(self, app, closer, work):
        self.app, self.closer, self.work = app, closer, work
        self.process = None
        self.window = None
        self.frame = None

    # --- the process

    def start(self, **env):
        # Qt serves AT-SPI once a screen reader asks for it; this says it has.
        run_env = dict(os.environ, QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8",
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", **env)
        run_env.pop("WAYLAND_DISPLAY", None)
        self.log = open(os.path.join(self.work, "app.log"), "wb")
        self.process = subprocess.Popen([self.app], env=run_env, stdout=self.log, stderr=subprocess.STDOUT,
                                        stdin=subprocess.DEVNULL)
        self.window = self._wait_x_window("^" + re.escape(texts.CAPTION) + "$", 15)
        self.frame = self._wait_frame(15)
        if "window id" in run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"):
            self._wait_active()

    def _wait_active(self):
        """Under a window manager keys go to the window it has made active,
        which it does a while after the window shows: waits for that (5 s at
        most), and asks for it once half-way."""
        deadline = time.monotonic() + 5
        asked = False
        while time.monotonic() < deadline:
            active = run("xdotool", "getactivewindow").strip()
            if active and int(active) == int(self.window, 0):
                return
            if not asked and time.monotonic() > deadline - 2.5:
                run("xdotool", "windowactivate", self.window)
                asked = True
            time.sleep(0.05)

    def output(self):
        try:
            with open(os.path.join(self.work, "app.log"), errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def running(self):
        return self.process.poll() is None

    def wait_exit(self, seconds):
        try:
            return self.process.wait(seconds)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def close(self):
        """The window manager's close request."""
        subprocess.run([self.closer, self.window], check=True)

    # --- finding windows

    def _x_windows(self, pattern):
        return run("xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.process.pid),
                   "--name", pattern).split()

    def _wait_x_window(self, pattern, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            ids = self._x_windows(pattern)
            if ids:
                return ids[0]
            if not self.running():
                raise RuntimeError(f"kmw417 ended while waiting for a window titled /{pattern}/")
            time.sleep(0.1)
        raise RuntimeError(f"no window titled /{pattern}/ within {seconds} s")

    def _application(self):
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == self.process.pid:
                    return app
            except Exception:  # an application that has just left the bus
                continue
        return None

    def _wait_frame(self, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            app = self._application()
            if app is not None:
                for child in app:
                    if child is not None and child.getRoleName() == "frame" and child.name == texts.CAPTION:
                        return child
            time.sleep(0.1)
        raise RuntimeError(f"no window {texts.CAPTION!r} on the accessibility bus within {seconds} s")

    def _dialogs(self):
        app = self._application()
        if app is None:
            return []
        found = []
        for window in app:
            try:
                if window is not None and window.getRoleName() in ("alert", "dialog") \
                        and window.getState().contains(pyatspi.STATE_SHOWING):
                    found.append(window)
            except Exception:  # a dialog that has just closed and left the bus
                continue
        return found

    # --- the main window

    def caption(self):
        return run("xdotool", "getwindowname", self.window).rstrip("\n")

    def client_area(self):
        info = run("xwininfo", "-id", self.window)

        def field(name):
            return int(re.search(rf"{name}:\s+(-?\d+)", info).group(1))

        # Without a window manager there is no frame: the window's origin is
        # the client area's.
        return (field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"))

    def _kind(self, node):
        role = node.getRoleName()
        if role == "text":
            return "memo" if node.name == texts.MEMO_NAME else "edit"
        return kRoles.get(role, role)

    def _text_of(self, node):
        if node.getRoleName() == "text":
            return node.queryText().getText(0, -1)
        return node.name

    def _extents(self, node):
        e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        x0, y0 = texts.CLIENT_AREA[:2]
        return (e.x - x0, e.y - y0, e.width, e.height)

    def _controls(self):
        return [node for node in self.frame if node is not None]

    def controls(self):
        return [(self._kind(n), self._text_of(n)) + self._extents(n) for n in self._controls()]

    def _control(self, kind):
        return next(n for n in self._controls() if self._kind(n) == kind)

    def text(self, kind):
        return self._text_of(self._control(kind))

    def focus(self):
        for node in self._controls():
            if node.getState().contains(pyatspi.STATE_FOCUSED):
                selection = None
                if node.getRoleName() == "text":
                    text = node.queryText()
                    selection = text.getSelection(0) if text.getNSelections() else (text.caretOffset,) * 2
                return (self._kind(node), tuple(selection) if selection else None)
        return None

    def taskbar_owner(self):
        return None

    def wm_class(self):
        return run("xprop", "-id", self.window, "WM_CLASS")

    def main_enabled(self):
        return None

    # --- input

    def _pointer_to(self, window):
        subprocess.run(["xdotool", "mousemove", "--window", window, "4", "4"], check=True)

    def type(self, text):
        self._pointer_to(self.window)
        subprocess.run(["xdotool", "type", "--delay", "30", "--", text], check=True)

    def key(self, *keys):
        self._pointer_to(self.window)
        subprocess.run(["xdotool", "key", "--delay", "30", "--"] + list(keys), check=True)

    def replace_amount(self, text):
        self.key("ctrl+a")
        self.type(text)

    def click(self, button):
        """A left click in the middle of the button, as a person makes it
        (the window is the client area, with or without a frame around it)."""
        kind, name, left, top, width, height = next(c for c in texts.CONTROLS if c[1] == button)
        subprocess.run(["xdotool", "mousemove", "--window", self.window, str(left + width // 2),
                        str(top + height // 2), "click", "1"], check=True)

    def click_at(self, x, y):
        """A left click at that place of the client area."""
        subprocess.run(["xdotool", "mousemove", "--window", self.window, str(x), str(y), "click", "1"], check=True)

    def _press(self, node):
        action = node.queryAction()
        for i in range(action.nActions):
            if action.getName(i).lower() in ("press", "click"):
                action.doAction(i)
                return
        raise RuntimeError(f"{node.name!r} offers no press action")

    def press(self, button):
        """The button's press action, as an assistive tool gives it."""
        self._press(next(n for n in self._controls() if self._kind(n) == "button" and n.name == button))

    def set_amount_text(self, text):
        """The amount's text set through AT-SPI, as an automation tool sets it."""
        self._control("edit").queryEditableText().setTextContents(text)

    # --- dialogs

    def dialogs_open(self):
        return len(self._dialogs())

    def _dialog_x_window(self):
        return self._wait_x_window("^" + re.escape(texts.DIALOG_CAPTION) + "$", 10)

    def _read_dialog(self):
        """The open dialog's parts; None while there is none, or while the
        one found is still going (a dialog that has just been answered
        loses its name and buttons before it leaves the bus)."""
        for node in self._dialogs():
            try:
                parts = list(walk(node))
                buttons = [n for n in parts if n.getRoleName() == "push button"]
                if node.name and buttons:
                    return node, parts, buttons
            except Exception:  # an object gone while it was read
                continue
        return None

    def dialog(self, seconds):
        deadline = time.monotonic() + seconds
        while (found := self._read_dialog()) is None:
            if time.monotonic() > deadline:
                raise RuntimeError(f"no dialog within {seconds} s")
            time.sleep(0.1)
        node, parts, buttons = found
        labels = [n.name for n in parts if n.getRoleName() == "label" and n.name]
        default = next((b.name for b in buttons if b.getState().contains(pyatspi.STATE_IS_DEFAULT)
                        or b.getState().contains(pyatspi.STATE_FOCUSED)), None)
        icon = any(n.getRoleName() in ("image", "icon") and n.queryComponent().getExtents(
            pyatspi.DESKTOP_COORDS).width > 0 for n in parts)
        window = self._dialog_x_window()
        frame, framed = self._settled_geometry(window)
        screen = tuple(int(v) for v in re.search(r"dimensions:\s+(\d+)x(\d+)", run("xdpyinfo")).groups())
        dialog = Dialog(node.name, "\n".join(labels), [b.name.replace("&", "") for b in buttons],
                        default.replace("&", "") if default else None, icon, frame, screen)
        dialog.framed = framed
        return dialog

    def outer_frame(self, window):
        """The outermost window that holds WINDOW (the window manager's
        frame, or the window itself when nothing frames it), and its place
        and size; None when the window has gone."""
        while True:
            tree = run("xwininfo", "-tree", "-id", window)
            parent = re.search(r"Parent window id: (\S+)", tree)
            root = re.search(r"Root window id: (\S+)", tree)
            if not parent or not root:
                return None
            if parent.group(1) == root.group(1):
                break
            window = parent.group(1)
        info = run("xwininfo", "-id", window)
        found = [re.search(rf"{name}:\s+(-?\d+)", info) for name in
                 ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]
        if not all(found) or "IsViewable" not in info:
            return None
        return window, tuple(int(m.group(1)) for m in found)

    def main_framed(self):
        found = self.outer_frame(self.window)
        return found is not None and found[0] != self.window

    def _settled_geometry(self, window):
        """The dialog's place with its frame once it has stood still for
        three reads in a row, 0.1 s apart (the program centres a dialog
        again once it learns its frame, which a window manager gives it a
        while after it shows), at most 5 s. A dialog that has just closed
        may still be found once: the search then starts again."""
        seen, steady, framed = None, 0, False
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            found = self.outer_frame(window)
            if found is None:
                window, seen, steady = self._dialog_x_window(), None, 0
                continue
            framed = found[0] != window
            steady = steady + 1 if found[1] == seen else 1
            seen = found[1]
            if steady >= 3:
                break
            time.sleep(0.1)
        return seen, framed

    def _until_gone(self, node):
        """Waits (at most 5 s) until the answered dialog has left, so that
        what is read next is the dialog after it, if any."""
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline and any(n == node for n in self._dialogs()):
            time.sleep(0.05)

    def answer_key(self, key):
        node = self._dialogs()[0]
        self._pointer_to(self._dialog_x_window())
        subprocess.run(["xdotool", "key", "--delay", "30", "--", key], check=True)
        self._until_gone(node)

    def answer(self, button):
        node = self._dialogs()[0]
        self._press(next(n for n in walk(node) if n.getRoleName() == "push button"
                         and n.name.replace("&", "") == button))
        self._until_gone(node)

    # --- pixels and counters

    def _grab(self, area):
        x, y, w, h = area
        png = os.path.join(self.work, "area.png")
        subprocess.run(["import", "-window", self.window, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "png:" + png],
                       check=True, stderr=subprocess.DEVNULL)
        return png

    def _ink_columns(self, area):
        png = self._grab(area)
        listing = run("convert", png, "-colorspace", "Gray", "-threshold", "55%", "-negate", "-scale",
                      f"{area[2]}x1!", "-threshold", "0", "txt:-")
        return [bool(re.search(r"#FFFFFF|white|gray\(255\)", line)) for line in listing.splitlines()[1:]]

    def label_glyphs(self):
        columns = self._ink_columns(kLabelArea)
        return sum(1 for i, ink in enumerate(columns) if ink and (i == 0 or not columns[i - 1]))

    def label_right_edge(self):
        columns = self._ink_columns(kLabelArea)
        return max((i for i, ink in enumerate(columns) if ink), default=-1)

    def caret_area(self):
        png = self._grab(kEditArea)
        pixels = subprocess.run(["convert", png, "rgb:-"], stdout=subprocess.PIPE, check=True).stdout
        ink = int(run("convert", png, "-colorspace", "Gray", "-threshold", "55%", "-negate", "-format",
                      "%[fx:round(mean*w*h)]", "info:"))
        return hashlib.md5(pixels).hexdigest(), ink

    def wakeups(self):
        """How often the program has gone to sleep and woken up (its
        voluntary context switches)."""
        with open(f"/proc/{self.process.pid}/status") as f:
            return int(re.search(r"^voluntary_ctxt_switches:\s+(\d+)", f.read(), re.M).group(1))

    def cpu_ticks(self):
        with open(f"/proc/{self.process.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])

    def icon_sizes(self):
        """The sizes of the images in the window's _NET_WM_ICON: width,
        height, then width*height pixels, repeated."""
        listing = run("xprop", "-len", "4000000", "-id", self.window, "-notype", "-f", "_NET_WM_ICON", "32c",
                      "=$0+\n", "_NET_WM_ICON")
        values = [int(v) for v in listing.split("=", 1)[1].replace(" ", "").split(",") if v.strip()]
        sizes, i = [], 0
        while i + 1 < len(values) and values[i] > 0:
            sizes.append(f"{values[i]}x{values[i + 1]}")
            i += 2 + values[i] * values[i + 1]
        return sizes

    def icon_depths(self):
        return None

    def screenshot(self, name):
        shots = os.environ.get("E2E_SHOTS")
        if shots:
            os.makedirs(shots, exist_ok=True)
            subprocess.run(["import", "-window", "root", os.path.join(shots, f"linux-{name}.png")], check=True)


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)
