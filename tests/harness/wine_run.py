#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""wine_run.py <Wine loader> <program.exe> [arguments]...

How the tests of a Windows build tree start their programs (the trees'
CMAKE_CROSSCOMPILING_EMULATOR). Inside a Wine session of the harness
(scripts/windows-tests.sh starts one for its ctest runs) the program runs
in that session's prefix. Otherwise, as in a plain `ctest` of the tree by
hand, it gets a session of its own for the one run: a prefix, an X display
and a home that go again afterwards, so that nothing lands in ~/.wine.
"""

import os
import sys

# The harness writes nothing into the source tree, compiled modules included.
sys.dont_write_bytecode = True

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session  # noqa: E402


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    loader = argv[0]
    if os.environ.get("WINEPREFIX") and os.environ.get(session.kTag):
        os.execv(loader, [loader] + argv[1:])
    return session.run_in_session(session.Session(wine=loader, screen="1280x1024x24", managed=False),
                                  [loader] + argv[1:])


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
