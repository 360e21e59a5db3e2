#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""killed_case_test.py <session.py> <ctest> -- <case command>...

Runs an end-to-end case (with a display and AT-SPI) under ctest with a time-out that ends it half-way,
as a hung case is ended, and then looks for what the case left: its session
folder in the temporary folder it was given, processes of its session still
running, anything new in HOME. The case's guardian should have removed it
all within a few seconds of the kill. Prints what it saw right after the
kill and once the guardian has had its time; exit status 1 if anything was
left.
"""

import os
import subprocess
import sys
import tempfile
import time

kTimeOut = 4
kGuardianSeconds = 15


def home_entries():
    """HOME's entries two levels down, the tools' caches left out."""
    home = os.path.expanduser("~")
    found = set()
    for top in os.scandir(home):
        if top.name == ".cache":
            continue
        found.add(top.name)
        if top.is_dir(follow_symlinks=False):
            try:
                found.update(os.path.join(top.name, entry) for entry in os.listdir(top.path))
            except OSError:
                pass
    return found


def tagged_processes(folder):
    """Processes whose session folder lies in FOLDER."""
    prefix = f"KMW417_SESSION_ROOT={folder}/".encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as environ:
                if any(item.startswith(prefix) for item in environ.read().split(b"\0")):
                    with open(f"/proc/{entry}/comm") as comm:
                        found.append(f"{entry} {comm.read().strip()}")
        except OSError:
            continue
    return found


def left_in(folder):
    return sorted(os.path.relpath(os.path.join(top, name), folder)
                  for top, dirs, files in os.walk(folder) for name in dirs + files)


def main():
    args = sys.argv[1:]
    if len(args) < 4 or args[2] != "--":
        print(__doc__, file=sys.stderr)
        return 2
    session, ctest, command = args[0], args[1], args[3:]
    home_before = home_entries()
    work = tempfile.mkdtemp(prefix="kmw417-killed-case.")
    tmp = os.path.join(work, "tmp")
    tests = os.path.join(work, "tests")
    os.makedirs(tmp)
    os.makedirs(tests)
    try:
        line = " ".join(f"[==[{part}]==]" for part in ["python3", session, "run", "--atspi", "--"] + command)
        with open(os.path.join(tests, "CTestTestfile.cmake"), "w") as f:
            f.write(f"add_test(killed_case {line})\n")
            f.write(f'set_tests_properties(killed_case PROPERTIES TIMEOUT {kTimeOut} ENVIRONMENT "TMPDIR={tmp}")\n')
        started = time.monotonic()
        result = subprocess.run([ctest, "--test-dir", tests, "--output-on-failure"], stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True, check=False)
        ran = time.monotonic() - started
        print(result.stdout)
        if "Timeout" not in result.stdout:
            print(f"FAIL: the case was not ended by the time-out (ctest status {result.returncode}, {ran:.1f} s)")
            return 1
        print(f"right after the kill ({ran:.1f} s): in TMPDIR {left_in(tmp)}; "
              f"processes of the session {tagged_processes(tmp)}")
        deadline = time.monotonic() + kGuardianSeconds
        while time.monotonic() < deadline and (left_in(tmp) or tagged_processes(tmp)):
            time.sleep(0.2)
        files, processes = left_in(tmp), tagged_processes(tmp)
        new_in_home = sorted(home_entries() - home_before)
        print(f"{time.monotonic() - started - ran:.1f} s later: in TMPDIR {files}; processes {processes}; "
              f"new in HOME {new_in_home}")
        if files or processes or new_in_home:
            print("FAIL: the killed case left something behind")
            return 1
        print("PASS: nothing of the killed case is left")
        return 0
    finally:
        subprocess.run(["rm", "-rf", work], check=False)


if __name__ == "__main__":
    sys.exit(main())
