# SPDX-License-Identifier: MIT
"""The Windows program's own end-to-end cases, beside the behaviours both
platforms share (../e2e/behaviours.py), through the same Windows driver:

  german           under a German user locale "1,5" converts, "1.5" does not
  settings-change  a new decimal symbol announced with WM_SETTINGCHANGE
                   counts from the next keystroke on
  minimise-restore SC_MINIMIZE on the main window or the application window
                   minimises the program through its application window;
                   SC_RESTORE on it and its activation show the main window
                   again, focus kept
  minimise-dialog  a dialog open goes and comes back with the program and
                   stays modal
  behind-close     SC_CLOSE behind a dialog does nothing; WM_CLOSE ends the
                   program (status 0) once the waiting handler returned
  yardstick        for the plain Win32 program of the start-up benchmark:
                   the same window, controls and icons; closing gives 0
"""

import time

import behaviours as b
import program_texts as texts

kClient = "client=%d,%d %dx%d" % texts.CLIENT_AREA
kShownNormal = f"main visible=yes iconic=no enabled=yes {kClient}"
kMinimised = [f"main visible=no iconic=no enabled=yes {kClient}", "app visible=yes iconic=yes"]
kActiveMain = f'active=TKMW417f1 "{texts.CAPTION}"'
# The caret after "Edit1", nothing selected: a focus entered anew would
# select the whole text again.
kCaretAtEnd = ("edit", (len(texts.START_AMOUNT), len(texts.START_AMOUNT)))


def wait_states(d, *lines):
    """Waits until the window states the probe reads have these lines."""
    return b.wait_until("the window states", d.states, lambda states: all(line in states for line in lines),
                        seconds=6)


def german(d):
    d.start(LANG="de_DE.UTF-8", LC_ALL="de_DE.UTF-8")
    d.type(texts.GERMAN_AMOUNT)
    b.wait_label(d, texts.LABEL_FOR_GERMAN)
    # The full stop is no decimal symbol here.
    d.replace_amount(texts.AMOUNT_ONE_AND_HALF)
    b.wait_label(d, texts.CANNOT_CONVERT)
    b.note(f"German user locale: {texts.GERMAN_AMOUNT} converts to {texts.LABEL_FOR_GERMAN}")
    b.close_expecting(d, 0)


def settings_change(d):
    d.start()
    d.type(texts.AMOUNT_ONE_AND_HALF)
    b.wait_label(d, texts.LABEL_FOR_ONE_AND_HALF)
    # The setting belongs to the prefix and outlives the program: put back
    # whatever happens.
    try:
        d.set_decimal(",")
        # The announcement alone changes nothing that is shown ...
        time.sleep(1)
        label = d.text("label")
        b.expect(label == texts.LABEL_FOR_ONE_AND_HALF, f"the label changed without a keystroke: {label!r}")
        # ... the next keystroke reads with the new symbol: "1.50" is no number.
        d.key("End")
        d.type("0")
        try:
            b.wait_until("the label", lambda: d.text("label"), texts.CANNOT_CONVERT)
        except b.Failure:
            # Wine 8 keeps each process's regional settings from its first
            # query on, so no running program sees another one's change;
            # only a program that reads the registry itself could pass here.
            # Say so rather than blame the program for the platform.
            seen, why = d.sees_other_change()
            if not seen:
                raise b.Skip("this Wine does not pass a change of the regional settings on to running programs "
                           f"({why}); the label still reads {d.text('label')!r} after the keystroke") from None
            raise
        d.replace_amount(texts.GERMAN_AMOUNT)
        b.wait_label(d, texts.LABEL_FOR_GERMAN)
    finally:
        d.set_decimal(".")
    d.type("0")
    b.wait_label(d, texts.CANNOT_CONVERT)
    b.note("a new decimal symbol counts from the next keystroke, both ways")
    b.close_expecting(d, 0)


def minimise_restore(d):
    d.start()
    d.key("End")
    states = wait_states(d, kShownNormal, "app visible=yes iconic=no")
    b.expect(d.focus() == kCaretAtEnd, f"Edit1 should have the caret at 5: {states}")
    # What the minimise box and the system menu send (Wine draws no frame
    # of its own without a window manager, so there is no box to click).
    d.sys("main", "minimize")
    states = wait_states(d, *kMinimised)
    b.note(f"SC_MINIMIZE on the main window: {';'.join(states)}")
    d.screenshot("minimised")
    d.sys("app", "restore")
    states = wait_states(d, kShownNormal, "app visible=yes iconic=no", kActiveMain)
    b.expect(d.focus() == kCaretAtEnd, f"the focus after the restore: {states}")
    b.note(f"SC_RESTORE on the application window: {';'.join(states)}")
    d.screenshot("restored")
    # Minimised again, then switched to as Alt+Tab does, which restores the
    # application window from outside the program.
    d.sys("app", "minimize")
    states = wait_states(d, *kMinimised)
    b.note(f"SC_MINIMIZE on the application window: {';'.join(states)}")
    d.switch_to_app()
    states = wait_states(d, kShownNormal, "app visible=yes iconic=no", kActiveMain)
    b.expect(d.focus() == kCaretAtEnd, f"the focus after the switch: {states}")
    b.note(f"switched to the application window: {';'.join(states)}")
    # Still the same program: typing goes on where the caret was.
    d.type("2")
    b.wait_amount(d, texts.START_AMOUNT + "2")
    b.close_expecting(d, 0)


def minimise_dialog(d):
    d.start()
    d.press(texts.BUTTON_VERSION)
    b.check_message_dialog(d, texts.VERSION_TEXT)
    # A disabled window takes no system command ...
    d.sys("main", "minimize", check=False)
    time.sleep(1)
    states = d.states()
    for line in (f"main visible=yes iconic=no enabled=no {kClient}", "dialog visible=yes enabled=yes"):
        b.expect(line in states, f"the states lack {line!r}; they read {states}")
    # ... the taskbar entry's minimise does, and the dialog goes with the
    # program.
    d.sys("app", "minimize")
    states = wait_states(d, f"main visible=no iconic=no enabled=no {kClient}", "app visible=yes iconic=yes",
                         "dialog visible=no enabled=yes")
    b.note(f"minimised with the dialog open: {';'.join(states)}")
    d.sys("app", "restore")
    states = wait_states(d, f"main visible=yes iconic=no enabled=no {kClient}", "app visible=yes iconic=no",
                         "dialog visible=yes enabled=yes", f'active=#32770 "{texts.DIALOG_CAPTION}"')
    b.note(f"restored with the dialog open: {';'.join(states)}")
    d.screenshot("restored-dialog")
    # Still the one dialog, still modal, answered as before.
    b.expect(d.dialogs_open() == 1, f"dialogs open: {d.dialogs_open()}")
    d.answer_key("Return")
    b.wait_until("the dialogs open", d.dialogs_open, 0)
    states = wait_states(d, kShownNormal)
    # The control that had the focus has it again: the button BM_CLICK pressed.
    b.expect("focus=Button 216 8 118 25" in states, f"the focus after the dialog: {states}")
    b.close_expecting(d, 0)


def behind_close(d):
    d.start()
    d.press(texts.BUTTON_TWO_STRINGS)
    b.check_message_dialog(d, texts.DOLLARS_TEXT)
    # The close box's command to the disabled window does nothing.
    d.probe("close", texts.CAPTION)
    time.sleep(1)
    b.expect(d.running(), "SC_CLOSE behind the dialog ended the program")
    # A close request of the system or another program ends the program
    # once the handler waiting in its dialogs has returned. The probe looks
    # for the shown main window; on a loaded machine it may miss it once.
    for _ in range(10):
        if d.probe("post-close", texts.CAPTION) is not None:
            break
        time.sleep(0.5)
    else:
        raise b.Failure(f"cannot post WM_CLOSE; the windows: {d.states()}")
    time.sleep(1)
    b.expect(d.running(), "WM_CLOSE ended the program while the handler waited")
    b.one_dialog_stays(d, "after WM_CLOSE")
    d.answer(texts.OK)
    # The handler goes on to its end: its second dialog.
    b.check_message_dialog(d, texts.EUROS_TEXT)
    b.expect(d.running(), "the program ended before the handler returned")
    d.answer(texts.OK)
    status = d.wait_exit(15)
    b.expect(status == 0, f"WM_CLOSE behind the dialog: exit status {status}, expected 0")
    b.note("SC_CLOSE behind the dialog did nothing; WM_CLOSE ended the program with status 0 after the handler")


def yardstick(d):
    d.start()
    b.check_window_and_controls(d)
    d.type(texts.AMOUNT)
    b.wait_amount(d, texts.AMOUNT)
    b.check_icons(d)
    b.close_expecting(d, 0)


CASES = {
    "german": german,
    "settings-change": settings_change,
    "minimise-restore": minimise_restore,
    "minimise-dialog": minimise_dialog,
    "behind-close": behind_close,
    "yardstick": yardstick,
}
