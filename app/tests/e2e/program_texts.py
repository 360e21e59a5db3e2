# SPDX-License-Identifier: MIT
"""What the program shows, as the end-to-end cases expect it: the one place
of the harness that spells out its texts and its window's design.

`python3 program_texts.py shell` prints them as shell assignments for the
cases written in shell.
"""

import shlex
import sys

CAPTION = "KMW417, Units. Vers:16 May 16"
# The dialogs carry the application title: the executable's name.
DIALOG_CAPTION = "kmw417"

START_AMOUNT = "Edit1"
START_LABEL = "Label1"
START_MEMO = "meErrCodes"
LABEL_DESCRIPTION = "Amount in US dollars"
# The names a screen reader reads for the amount and the memo.
AMOUNT_NAME = "Amount"
MEMO_NAME = "Error codes"

# The amount typed, and what the label then shows (100 / 0.666, 15
# significant digits).
AMOUNT = "100"
LABEL_FOR_AMOUNT = "150.15015015015"
# 0.666 at the rate 0.666.
RATE_AMOUNT = "0.666"
LABEL_FOR_RATE = "1"
CANNOT_CONVERT = "Cannot convert"
# Under a German user locale.
GERMAN_AMOUNT = "1,5"
LABEL_FOR_GERMAN = "2,25225225225225"
AMOUNT_ONE_AND_HALF = "1.5"
LABEL_FOR_ONE_AND_HALF = "2.25225225225225"
# Reads as a double; its quotient by the rate does not fit one.
OVERFLOWING_AMOUNT = "1.5e308"

# The summary under the usage line of --help: how amounts are typed and
# written, with the regional decimal symbol and no digit groups.
HELP_SUMMARY = (
    "A desktop currency converter: as you type an amount, its window shows it in\n"
    "US dollars at a fixed rate of 0.666. Both are written with the decimal\n"
    "symbol of your regional settings and without digit groups: an amount typed\n"
    "with them (1.000,5 with a German locale) shows \"Cannot convert\", unless\n"
    "your grouping symbol is also your decimal symbol."
)

MEMO_LINES = ["Code 0: NoErr", "Code 1: Exch rate=zero not allowed."]

VERSION_TEXT = "Version of ForExSRs unit used in this is: 16 May 16"
DOLLARS_TEXT = "Value returned in sDollars: 100"
EUROS_TEXT = "Value returned in sEuros: 85"
ERROR_TEXT = ("Floating point overflow.\n\nPress OK to ignore and risk data corruption.\n"
              "Press Cancel to kill the program.")
OK = "OK"
CANCEL = "Cancel"
# The status with which Cancel in the error dialog ends the program.
KILLED_STATUS = 217

BUTTON_VERSION = "SubUnit Version"
BUTTON_CODES = "List Err Codes"
BUTTON_TWO_STRINGS = "Demo Two Strings"

# The window's design: the client area on the screen, and each control's
# place (left, top) and, where the design fixes it, its size, in the client
# area. The edit's height follows the font and the label sizes itself to its
# text.
CLIENT_AREA = (13, 128, 352, 188)
CONTROLS = [
    # kind, text, left, top, width, height (None: not fixed)
    ("edit", START_AMOUNT, 24, 8, 80, None),
    ("label", START_LABEL, 32, 40, None, None),
    ("button", BUTTON_VERSION, 216, 8, 118, 25),
    ("memo", START_MEMO, 32, 112, 208, 64),
    ("button", BUTTON_CODES, 216, 40, 118, 25),
    ("button", BUTTON_TWO_STRINGS, 216, 72, 118, 25),
]
ICON_SIZES = [256, 128, 64, 48, 32, 16]


def shell():
    names = {name: value for name, value in globals().items() if name.isupper()}
    lines = []
    for name, value in names.items():
        if isinstance(value, str):
            # Line breaks as the Windows probe writes them: \n.
            lines.append(f"kText_{name}={shlex.quote(value.replace(chr(10), chr(92) + 'n'))}")
        elif isinstance(value, int):
            lines.append(f"kText_{name}={value}")
    lines.append("kText_MEMO=" + shlex.quote("\\n".join(MEMO_LINES)))
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    if sys.argv[1:] != ["shell"]:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.stdout.write(shell())
