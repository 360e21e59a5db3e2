#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""atspi_behind_dialog.py <application name> <window caption>

Presses the program's buttons and sets the edit's text through AT-SPI, as a
screen reader or an automation tool does, while a message dialog is open:
"SubUnit Version" pressed again behind its own dialog opens no second one,
a text set behind the dialog converts into the label only once the dialog
has closed, and the next press after it opens the dialog again.

Exit status 0 when everything happens as it should, 1 otherwise.
"""

import os
import sys
import time

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import program_texts as texts  # noqa: E402

CONVERTED = texts.LABEL_FOR_AMOUNT


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def find_application(name, seconds=15):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    fail(f"no application named {name!r} on the accessibility bus within {seconds} s")


def children(node):
    return [child for child in node if child is not None]


def walk(node):
    yield node
    for child in children(node):
        yield from walk(child)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def dialogs(app, caption):
    """The program's top-level windows other than the main window."""
    return [w for w in children(app) if w.name != caption and showing(w)]


def wait_for(what, check, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = check()
        if found:
            return found
        time.sleep(0.2)
    fail(f"{what} within {seconds} s")


def named(window, role, name):
    for node in walk(window):
        if node.getRoleName() == role and node.name.replace("&", "") == name:
            return node
    fail(f"no {role} named {name!r}")


def press(node):
    """The object's press action, as AT-SPI's clients call it."""
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() in ("press", "click"):
            action.doAction(i)
            return
    fail(f"{node.name!r} offers no press action")


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    app_name, caption = sys.argv[1:]
    app = find_application(app_name)
    window = wait_for(f"no window named {caption!r}",
                      lambda: next((w for w in children(app) if w.name == caption), None))
    version = named(window, "push button", texts.BUTTON_VERSION)
    amount = named(window, "text", texts.AMOUNT_NAME)
    label = next(node for node in children(window) if node.getRoleName() == "label")

    press(version)
    wait_for("no dialog after pressing SubUnit Version", lambda: len(dialogs(app, caption)) == 1)
    # Pressed again, and a new amount given, behind the dialog.
    press(version)
    amount.queryEditableText().setTextContents(texts.AMOUNT)
    time.sleep(1.5)
    open_now = dialogs(app, caption)
    if len(open_now) != 1:
        fail(f"a press behind the dialog: {len(open_now)} dialogs open")
    print("behind the dialog: one dialog open")
    if label.name != texts.START_LABEL:
        fail(f"the edit's change handler ran behind the dialog: the label reads {label.name!r}")
    if amount.queryText().getText(0, -1) != texts.AMOUNT:
        fail("the edit did not take the new text")
    print(f"behind the dialog the label still reads {label.name!r}")

    press(named(open_now[0], "push button", texts.OK))
    wait_for("the dialog did not close", lambda: not dialogs(app, caption))
    wait_for(f"the label never read {CONVERTED!r} after the dialog (it reads {label.name!r})",
             lambda: label.name == CONVERTED)
    print(f"after the dialog the label reads {label.name!r}")

    # The next press works.
    press(version)
    dialog = wait_for("no dialog after the next press", lambda: next(iter(dialogs(app, caption)), None))
    press(named(dialog, "push button", texts.OK))
    wait_for("the second dialog did not close", lambda: not dialogs(app, caption))
    print("the next press opened the dialog again")


if __name__ == "__main__":
    main()
