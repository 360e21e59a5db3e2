# SPDX-License-Identifier: MIT
"""The program's behaviours that both platforms have, written once.

Each behaviour drives the real program through a driver (qt_driver.py for
the Qt program under Xvfb, ../e2e_windows/win_driver.py for the Windows
program under Wine) and holds every check and expected text; the drivers
only act and read. Where a driver answers None, the platform has no such
thing to show and the check does not apply there.
"""

import time

import program_texts as texts


class Failure(Exception):
    pass


class Skip(Exception):
    """The platform under the case cannot show what it checks."""


def expect(condition, message):
    if not condition:
        raise Failure(message)


def note(message):
    print("-- " + message, flush=True)


def wait_until(what, read, want, seconds=10, interval=0.3):
    """Reads until READ() gives WANT (or a value WANT accepts, when it is a
    function); fails with what it read last."""
    accept = want if callable(want) else (lambda value: value == want)
    deadline = time.monotonic() + seconds
    while True:
        value = read()
        if accept(value):
            return value
        if time.monotonic() > deadline:
            raise Failure(f"{what}: reads {value!r}" + ("" if callable(want) else f", expected {want!r}"))
        time.sleep(interval)


def wait_label(d, text, seconds=10):
    wait_until("the label", lambda: d.text("label"), text, seconds)
    glyphs = d.label_glyphs()
    if glyphs is not None and text and all(c.isdigit() or c in ".," for c in text):
        # What the label shows on the screen, not only what it holds: one
        # group of ink per digit or point.
        expect(glyphs == len(text.replace(" ", "")),
               f"the label shows {glyphs} glyphs on the screen for {text!r}")


def convert_amount_then_rate(d):
    """Replaces the whole amount twice, each time waiting for its label."""
    d.replace_amount(texts.AMOUNT)
    wait_label(d, texts.LABEL_FOR_AMOUNT)
    d.replace_amount(texts.RATE_AMOUNT)
    wait_label(d, texts.LABEL_FOR_RATE)


def wait_amount(d, text):
    wait_until("the amount", lambda: d.text("edit"), text)


def memo_holds_codes(value):
    lines = "\n".join(texts.MEMO_LINES)
    return value in (lines, lines + "\n")


def close_expecting(d, status):
    d.close()
    got = d.wait_exit(15)
    expect(got == status, f"closing the window: exit status {got}, expected {status}")
    note(f"closed: exit status {got}")


def check_dialog(d, text, buttons, icon):
    """The dialog open now: caption, text, buttons, the first one the
    default, the icon or none, centred on the screen with its frame."""
    dialog = d.dialog(10)
    expect(dialog.caption == texts.DIALOG_CAPTION, f"the dialog's caption is {dialog.caption!r}")
    expect(dialog.text == text, f"the dialog reads {dialog.text!r}, expected {text!r}")
    expect(dialog.buttons == buttons, f"the dialog's buttons are {dialog.buttons}, expected {buttons}")
    expect(dialog.default == buttons[0], f"the dialog's default button is {dialog.default!r}")
    expect(dialog.icon == icon, "the dialog " + ("shows no icon" if icon else "shows an icon"))
    x, y, w, h = dialog.frame
    sw, sh = dialog.screen
    expect((2 * x + w - sw) ** 2 <= 4 and (2 * y + h - sh) ** 2 <= 4,
           f"the dialog {w}x{h}+{x}+{y} with its frame is not centred on the {sw}x{sh} screen")
    note(f"dialog {dialog.caption!r}: {text!r}, centred")
    return dialog


def check_message_dialog(d, text):
    return check_dialog(d, text, [texts.OK], icon=False)


def check_error_dialog(d):
    return check_dialog(d, texts.ERROR_TEXT, [texts.OK, texts.CANCEL], icon=True)


# --- the behaviours


def check_window_and_controls(d):
    """Caption, client area and the six controls with their texts and
    places."""
    expect(d.caption() == texts.CAPTION, f"caption is {d.caption()!r}")
    area = d.client_area()
    expect(area == texts.CLIENT_AREA, f"the client area should be 352x188 at 13,128: {area}")
    seen = d.controls()
    for kind, text, left, top, width, height in texts.CONTROLS:
        match = [c for c in seen if c[:4] == (kind, text, left, top)
                 and (width is None or c[4] == width) and (height is None or c[5] == height)]
        expect(match, f"no {kind} {text!r} at {left},{top} ({width}x{height}) among {seen}")
    expect(len(seen) == len(texts.CONTROLS), f"the window should have six controls: {seen}")
    note("caption, client area 352x188 at 13,128 and the six controls as designed")


def check_icons(d):
    """The program's icon in six sizes, 256 to 16, of 32 bits where the
    platform keeps the depth."""
    sizes = d.icon_sizes()
    for size in texts.ICON_SIZES:
        expect(f"{size}x{size}" in sizes, f"the icon has no {size}x{size} image; it has {sizes}")
    expect(len(sizes) == len(texts.ICON_SIZES), f"the icon should hold six images: {sizes}")
    depths = d.icon_depths()
    if depths is not None:
        expect(set(depths) == {32}, f"the icon's images should have 32 bits: {depths}")
    note(f"the icon in six sizes: {sizes}")


def window(d):
    """Caption, client area, the six controls with their texts and places,
    the amount focused with its text selected, no dialog; closing gives 0."""
    d.start()
    check_window_and_controls(d)
    expect(d.focus() == ("edit", (0, len(texts.START_AMOUNT))),
           f"the amount should have the focus with its text selected: {d.focus()}")
    expect(d.dialogs_open() == 0, "a dialog is open at start-up")
    owner = d.taskbar_owner()
    if owner is not None:
        # The one taskbar entry belongs to an unseen application window.
        expect(owner == (texts.DIALOG_CAPTION, False), f"the main window's owner: {owner}")
    wm_class = d.wm_class()
    if wm_class is not None:
        expect('"kmw417"' in wm_class, f"WM_CLASS does not name kmw417: {wm_class}")
    d.screenshot("window")
    close_expecting(d, 0)


def icons(d):
    """The program's icon: the window's icon on Linux, which the taskbar
    shows, the icon group in the executable on Windows."""
    if d.icons_from_window:
        d.start()
    check_icons(d)
    if d.icons_from_window:
        close_expecting(d, 0)


def typing(d):
    """Typed amounts reach the edit and the label shows each conversion; a
    letter or an empty edit gives "Cannot convert"."""
    d.start()
    start_right = d.label_right_edge()
    # The amount starts focused with its text selected: the first key
    # replaces it.
    d.type(texts.AMOUNT)
    wait_amount(d, texts.AMOUNT)
    wait_label(d, texts.LABEL_FOR_AMOUNT)
    if start_right is not None:
        expect(d.label_right_edge() > start_right, "the converted text reaches no further right than Label1")
    d.type("a")
    wait_label(d, texts.CANNOT_CONVERT)
    d.key("End", "shift+Home", "BackSpace")
    wait_amount(d, "")
    wait_label(d, texts.CANNOT_CONVERT)
    d.type(texts.RATE_AMOUNT)
    wait_label(d, texts.LABEL_FOR_RATE)
    # Over the whole text, and back to an amount seen before.
    convert_amount_then_rate(d)
    note("typed amounts converted into the label")
    close_expecting(d, 0)


def memo(d):
    """List Err Codes (a mouse click) fills the memo with the two code lines;
    a second click leaves two lines."""
    d.start()
    d.click(texts.BUTTON_CODES)
    wait_until("the memo", lambda: d.text("memo"), memo_holds_codes)
    d.click(texts.BUTTON_CODES)
    time.sleep(0.5)
    wait_until("the memo", lambda: d.text("memo"), memo_holds_codes)
    note("the memo holds the two code lines after two clicks")
    close_expecting(d, 0)


def two_strings(d):
    """Demo Two Strings shows its two dialogs one after the other, modal."""
    d.start()
    d.press(texts.BUTTON_TWO_STRINGS)
    check_message_dialog(d, texts.DOLLARS_TEXT)
    d.screenshot("message-dialog")
    enabled = d.main_enabled()
    if enabled is not None:
        expect(not enabled, "the main window is enabled under the dialog")
    # The second dialog waits until the first is closed.
    time.sleep(1)
    expect(d.dialog(1).text == texts.DOLLARS_TEXT, "the first dialog did not wait")
    d.answer_key("Return")
    check_message_dialog(d, texts.EUROS_TEXT)
    d.answer(texts.OK)
    wait_until("the dialogs open", d.dialogs_open, 0)
    expect(d.running(), "the program ended after the dialogs")
    enabled = d.main_enabled()
    if enabled is not None:
        expect(enabled, "the main window stays disabled after the dialogs")
    close_expecting(d, 0)


def version(d):
    """Tab to SubUnit Version, Enter: the version dialog, owned by the main
    window."""
    d.start()
    d.key("Tab", "Return")
    dialog = check_message_dialog(d, texts.VERSION_TEXT)
    if dialog.owner is not None:
        expect(dialog.owner == texts.CAPTION, f"the dialog's owner is {dialog.owner!r}")
    d.answer(texts.OK)
    wait_until("the dialogs open", d.dialogs_open, 0)
    close_expecting(d, 0)


def message_esc(d):
    """Esc closes the message dialog as OK does."""
    d.start()
    d.press(texts.BUTTON_VERSION)
    check_message_dialog(d, texts.VERSION_TEXT)
    d.answer_key("Escape")
    wait_until("the dialogs open", d.dialogs_open, 0)
    expect(d.running(), "Esc in the message dialog ended the program")
    note("Esc closed the message dialog")
    close_expecting(d, 0)


def open_overflow_dialog(d):
    d.start()
    d.type(texts.OVERFLOWING_AMOUNT)
    check_error_dialog(d)


def error_ok(d):
    """The error dialog answered with Enter (OK): the program goes on, the
    focus back in the amount without its text selected, and still converts."""
    open_overflow_dialog(d)
    d.screenshot("error-dialog")
    d.answer_key("Return")
    wait_until("the dialogs open", d.dialogs_open, 0)
    expect(d.running(), "OK in the error dialog ended the program")
    # Backspace takes one character, not the whole amount.
    d.key("BackSpace")
    wait_amount(d, texts.OVERFLOWING_AMOUNT[:-1])
    convert_amount_then_rate(d)
    note("after OK the program goes on converting")
    close_expecting(d, 0)


def error_esc(d):
    """Esc in the error dialog counts as Cancel: the program ends at once,
    with the status that says it ended on an error."""
    open_overflow_dialog(d)
    d.answer_key("Escape")
    status = d.wait_exit(15)
    expect(status == texts.KILLED_STATUS,
           f"Esc in the error dialog: exit status {status}, expected {texts.KILLED_STATUS}")
    note(f"Esc in the error dialog ended the program with status {status}")


def close(d):
    """Alt+F4 ends the program with status 0."""
    d.start()
    d.key("alt+F4")
    status = d.wait_exit(15)
    expect(status == 0, f"Alt+F4: exit status {status}, expected 0")
    note("Alt+F4 ended the program with status 0")


def caret_states(d, samples=8):
    seen, shown = [], None
    for _ in range(samples):
        picture, ink = d.caret_area()
        if picture not in seen:
            seen.append(picture)
        if shown is None or ink > shown[1]:
            shown = (picture, ink)
        time.sleep(0.2)
    return seen, shown


kIdleWatch = {"linux": (5, 1), "windows": (10, 0)}


def idle(d):
    """The text cursor blinks after typing and stops 10 s after the last
    key; from then on the program uses no processor time and never wakes
    up; a key starts the blinking again."""
    d.start()
    d.type(texts.AMOUNT)
    last_input = time.monotonic()
    wait_until("the label", lambda: d.text("label"), texts.LABEL_FOR_AMOUNT)
    sees_caret = d.caret_area() is not None
    if sees_caret:
        # Over 1.6 s the edit is seen in two states; the one with more ink
        # is the cursor shown.
        seen, shown = caret_states(d)
        expect(len(seen) == 2, f"the text cursor should blink right after typing; {len(seen)} states seen")
        note("the text cursor blinks after typing")
    # Nothing touches the program from now on. It stops blinking ten
    # seconds after the last key; a second more lets the last repaint settle.
    time.sleep(max(0.0, last_input + 11 - time.monotonic()))
    # How long it is watched, and the clock ticks allowed for a stray
    # repaint (one tick, 10 ms, over 5 s; a timer or a poll costs far more).
    seconds, slack = kIdleWatch[d.platform]
    wakeups, ticks = d.wakeups(), d.cpu_ticks()
    time.sleep(seconds)
    wakeups, ticks = d.wakeups() - wakeups, d.cpu_ticks() - ticks
    note(f"idle for {seconds} s: {wakeups} wake-ups, {ticks} clock ticks")
    expect(wakeups == 0, f"idle for {seconds} s, the program woke up {wakeups} times")
    expect(ticks <= slack, f"idle for {seconds} s, the program used {ticks} clock ticks")
    if sees_caret:
        # The cursor stands shown, not hidden.
        for _ in range(4):
            expect(d.caret_area()[0] == shown[0], "after the blinking stopped the cursor should stand shown")
            time.sleep(0.2)
        note("the cursor stands shown once the blinking has stopped")
        # End moves nothing, the caret being at the end already.
        d.key("End")
        seen, _ = caret_states(d)
        expect(len(seen) == 2, f"a key should start the cursor blinking again; {len(seen)} states seen")
        note("a key starts the blinking again")
    close_expecting(d, 0)


def one_dialog_stays(d, what):
    time.sleep(1.5)
    open_now = d.dialogs_open()
    expect(open_now == 1, f"{what}: {open_now} dialogs open")


def behind_click(d):
    """SubUnit Version pressed by automation while its dialog is open opens
    no second dialog; the next press opens one."""
    d.start()
    d.press(texts.BUTTON_VERSION)
    check_message_dialog(d, texts.VERSION_TEXT)
    d.press(texts.BUTTON_VERSION)
    one_dialog_stays(d, "a second press behind the dialog")
    owner = d.dialog(2).owner
    if owner is not None:
        expect(owner == texts.CAPTION, f"the dialog's owner is {owner!r}")
    d.answer(texts.OK)
    wait_until("the dialogs open", d.dialogs_open, 0)
    d.press(texts.BUTTON_VERSION)
    check_message_dialog(d, texts.VERSION_TEXT)
    d.answer(texts.OK)
    wait_until("the dialogs open", d.dialogs_open, 0)
    note("a press behind the dialog opened none; the next press opened one")
    close_expecting(d, 0)


def behind_text(d):
    """A text set into the amount behind a dialog converts into the label
    once the dialog has closed, not before."""
    d.start()
    d.press(texts.BUTTON_VERSION)
    check_message_dialog(d, texts.VERSION_TEXT)
    d.set_amount_text(texts.AMOUNT)
    time.sleep(1)
    wait_amount(d, texts.AMOUNT)
    label = d.text("label")
    expect(label == texts.START_LABEL, f"the amount's change handler ran behind the dialog: the label reads {label!r}")
    d.answer(texts.OK)
    wait_until("the dialogs open", d.dialogs_open, 0)
    wait_until("the label", lambda: d.text("label"), texts.LABEL_FOR_AMOUNT)
    note("the text set behind the dialog converted once the dialog had closed")
    close_expecting(d, 0)


def behind_two_strings(d):
    """List Err Codes pressed while Demo Two Strings waits in its dialogs
    leaves the memo as it was; pressed afterwards it fills it."""
    d.start()
    d.press(texts.BUTTON_TWO_STRINGS)
    check_message_dialog(d, texts.DOLLARS_TEXT)
    d.press(texts.BUTTON_CODES)
    one_dialog_stays(d, "List Err Codes behind the dialog")
    expect(d.text("memo") == texts.START_MEMO, f"the memo changed behind the dialog: {d.text('memo')!r}")
    d.answer(texts.OK)
    check_message_dialog(d, texts.EUROS_TEXT)
    expect(d.text("memo") == texts.START_MEMO, f"the memo changed between the dialogs: {d.text('memo')!r}")
    d.answer(texts.OK)
    wait_until("the dialogs open", d.dialogs_open, 0)
    d.press(texts.BUTTON_CODES)
    wait_until("the memo", lambda: d.text("memo"), memo_holds_codes)
    note("List Err Codes behind Demo Two Strings did nothing; pressed afterwards it filled the memo")
    close_expecting(d, 0)


# The list: ctest names each as <platform prefix><name>.
BEHAVIOURS = {
    "window": window,
    "icons": icons,
    "typing": typing,
    "memo": memo,
    "two-strings": two_strings,
    "version": version,
    "message-esc": message_esc,
    "error-ok": error_ok,
    "error-esc": error_esc,
    "close": close,
    "idle": idle,
    "behind-click": behind_click,
    "behind-text": behind_text,
    "behind-two-strings": behind_two_strings,
}
