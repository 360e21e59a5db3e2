# SPDX-License-Identifier: MIT
"""The Linux program's own end-to-end cases, beside the behaviours both
platforms share (behaviours.py), through the same Qt driver:

  framed-dialogs  under a window manager, the message dialog and the error
                  dialog stand centred on the screen with their frames
  accessibility   what a screen reader reads through AT-SPI: each control's
                  role, name, description and text, and the label
                  announcing the converted amount after typing
"""

import os
import subprocess

import behaviours as b
import program_texts as texts

kAtspiRead = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_read.py")


def framed_dialogs(d):
    d.start()
    # The dialog's frame is drawn by the window manager; it differs from
    # the main window's (no resize handle), so the main window's frame
    # alone would not centre it.
    b.expect(d.main_framed(), "the window manager drew no frame around the main window")
    # "SubUnit Version": a click on the button, as a user does it.
    d.click(texts.BUTTON_VERSION)
    dialog = b.check_message_dialog(d, texts.VERSION_TEXT)
    b.expect(dialog.framed, "the window manager drew no frame around the message dialog")
    d.answer_key("Return")
    b.wait_until("the dialogs open", d.dialogs_open, 0, seconds=5)
    # The button kept the focus; a click into the edit, then the amount over
    # its whole text.
    d.click_at(60, 18)
    d.replace_amount(texts.OVERFLOWING_AMOUNT)
    dialog = b.check_error_dialog(d)
    b.expect(dialog.framed, "the window manager drew no frame around the error dialog")
    d.answer_key("Return")
    b.wait_until("the dialogs open", d.dialogs_open, 0, seconds=5)
    b.close_expecting(d, 0)


def accessibility(d):
    d.start()
    result = subprocess.run(["/usr/bin/python3", kAtspiRead, texts.DIALOG_CAPTION, texts.CAPTION, d.window],
                            check=False)
    b.expect(result.returncode == 0, "the window does not read as it should through AT-SPI")
    b.close_expecting(d, 0)


CASES = {
    "framed-dialogs": framed_dialogs,
    "accessibility": accessibility,
}
