#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""run_behaviour.py linux <behaviour> <kmw417> <send_wm_delete_window>
run_behaviour.py windows <behaviour> <session state dir> <program.exe> <win_probe.exe>

Runs one behaviour against the real program on one platform, through that
platform's driver, inside the session the test started
(tests/harness/session.py): one of behaviours.py, which both platforms
have, or of the platform's own (linux_cases.py, ../e2e_windows/
windows_cases.py). Exit status 0 when it holds, 1 when it does not, 77 when
the platform cannot show it.
"""

import os
import shutil
import sys

# The harness writes nothing into the source tree, compiled modules included.
sys.dont_write_bytecode = True
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
import behaviours  # noqa: E402


def cases_of(platform):
    cases = dict(behaviours.BEHAVIOURS)
    if platform == "linux":
        import linux_cases
        cases.update(linux_cases.CASES)
    elif platform == "windows":
        sys.path.insert(0, os.path.join(here, "..", "e2e_windows"))
        import windows_cases
        cases.update(windows_cases.CASES)
    return cases


def driver_for(platform, args, work):
    if platform == "linux" and len(args) == 2:
        import qt_driver
        return qt_driver.QtDriver(args[0], args[1], work)
    if platform == "windows" and len(args) == 3:
        sys.path.insert(0, os.path.join(here, "..", "e2e_windows"))
        import win_driver
        return win_driver.WinDriver(args[0], args[1], args[2], work)
    return None


def main(argv):
    cases = cases_of(argv[0]) if argv else {}
    if len(argv) < 2 or argv[1] not in cases:
        print(__doc__, file=sys.stderr)
        return 2
    platform, name = argv[0], argv[1]
    if platform == "windows" and len(argv) > 2:
        # The case's files go into the Wine session's folder, and with it.
        sys.path.insert(0, os.path.join(here, "..", "e2e_windows"))
        import win_driver
        base = win_driver.session_tmp(argv[2])
    elif os.environ.get("KMW417_SESSION_ROOT"):
        base = None
    else:
        print("FAIL: not inside a session (tests/harness/session.py run)", file=sys.stderr)
        return 1
    work = tempfile.mkdtemp(prefix="kmw417-behaviour.", dir=base)
    driver = driver_for(platform, argv[2:], work)
    if driver is None:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        cases[name](driver)
    except behaviours.Skip as why:
        print(f"SKIP: {why}")
        return 77
    except (behaviours.Failure, RuntimeError) as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        output = driver.output()
        if output:
            print("--- output of the program:\n" + output[-4000:], file=sys.stderr)
        return 1
    finally:
        driver.stop()
        shutil.rmtree(work, ignore_errors=True)
    print(f"PASS: {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
