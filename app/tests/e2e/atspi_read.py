#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""atspi_read.py <application name> <window caption>

Reads the running program through AT-SPI, as a screen reader does: finds
the application on the accessibility bus, prints the role, name,
description and text of every object in its window, checks what each
control announces, then types "100" into the amount (with xdotool, as real
key presses) and checks that the label announces the converted amount.

Exit status 0 when everything reads as it should, 1 otherwise.
"""

import os
import subprocess
import sys

# The harness writes nothing into the source tree, compiled modules included.
sys.dont_write_bytecode = True
import time

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import program_texts as texts  # noqa: E402

# role, name, description and text of each control, as a screen reader
# reads them before anything has been typed.
EXPECTED = [
    ("push button", texts.BUTTON_VERSION, "", None),
    ("push button", texts.BUTTON_CODES, "", None),
    ("push button", texts.BUTTON_TWO_STRINGS, "", None),
    ("text", texts.AMOUNT_NAME, "", texts.START_AMOUNT),
    # Qt's label offers no text of its own through AT-SPI: a screen reader
    # reads its caption as its name.
    ("label", texts.START_LABEL, texts.LABEL_DESCRIPTION, None),
    ("text", texts.MEMO_NAME, "", texts.START_MEMO),
]
CONVERTED = texts.LABEL_FOR_AMOUNT


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def text_of(node):
    try:
        text = node.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, -1)


def describe(node):
    return (node.getRoleName(), node.name or "", node.description or "", text_of(node))


def find_application(name, seconds=15):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    fail(f"no application named {name!r} on the accessibility bus within {seconds} s")


def find_window(app, caption, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for window in app:
            if window is not None and window.name == caption:
                return window
        time.sleep(0.2)
    fail(f"{app.name!r} shows no window named {caption!r} on the accessibility bus")


def walk(node, depth=0):
    yield depth, node
    for child in node:
        if child is not None:
            yield from walk(child, depth + 1)


def print_tree(window):
    for depth, node in walk(window):
        role, name, description, text = describe(node)
        line = f"{'  ' * depth}[{role}] name={name!r} description={description!r}"
        if text is not None:
            line += f" text={text!r}"
        print(line)


def controls(window):
    """The window's own controls, without their inner parts (the memo's
    viewport and hidden scroll bars)."""
    return [node for node in window if node is not None]


def wait_for_label_announcement(label, window_id, seconds=10):
    """Types the amount and waits for the label to announce its new name."""
    heard = []
    loop = GLib.MainLoop()

    def on_name_changed(event):
        if event.source == label:
            # The new name as the event carries it, which is what a screen
            # reader speaks.
            heard.append(event.any_data if isinstance(event.any_data, str) else event.source.name)
            if heard[-1] == CONVERTED:
                loop.quit()

    pyatspi.Registry.registerEventListener(on_name_changed, "object:property-change:accessible-name")
    # The edit has the focus with its whole text selected, so typing
    # replaces it.
    subprocess.run(["xdotool", "mousemove", "--window", window_id, "4", "4"], check=True)
    subprocess.run(["xdotool", "type", "--delay", "30", "--", texts.AMOUNT], check=True)
    GLib.timeout_add_seconds(seconds, loop.quit)
    loop.run()
    pyatspi.Registry.deregisterEventListener(on_name_changed, "object:property-change:accessible-name")
    return heard


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    app_name, caption, window_id = sys.argv[1:]
    app = find_application(app_name)
    window = find_window(app, caption)
    print(f"[{app.getRoleName()}] name={app.name!r}")
    print_tree(window)

    if window.getRoleName() != "frame":
        fail(f"the window reads as {window.getRoleName()!r}, not as a frame")
    seen = sorted(describe(node) for node in controls(window))
    if seen != sorted(EXPECTED):
        fail(f"the controls read\n  {seen}\nexpected\n  {sorted(EXPECTED)}")

    label = next(node for node in controls(window) if node.getRoleName() == "label")
    heard = wait_for_label_announcement(label, window_id)
    print(f"the label announced: {heard}")
    if CONVERTED not in heard:
        fail(f"after typing 100 the label never announced {CONVERTED!r}; it announced {heard}")
    after = describe(label)
    if after != ("label", CONVERTED, texts.LABEL_DESCRIPTION, None):
        fail(f"after typing 100 the label reads {after}")
    edit = next(node for node in controls(window) if node.name == texts.AMOUNT_NAME)
    if text_of(edit) != texts.AMOUNT:
        fail(f"after typing 100 the amount reads {text_of(edit)!r}")
    print(f"after typing 100: amount text {text_of(edit)!r}; label {after}")


if __name__ == "__main__":
    main()
