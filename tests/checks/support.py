# SPDX-License-Identifier: MIT
"""What the checks of the installed tree, the consumers and the packages
share: running a command as a test shows it, a fault that ends the check,
a skip that CTest recognises, and the consumer program's two lines."""

import os
import re
import shlex
import subprocess
import sys


class CheckFailed(Exception):
    """The check found a fault; the message says which."""


class Skipped(Exception):
    """The check does not apply to this build; the message says why."""


def fail(message):
    raise CheckFailed(message)


def skip(reason):
    raise Skipped(reason)


def run(*command, capture=False, show=True, env=None, cwd=None):
    """Runs a command, echoing it; ends the check when it fails. With capture,
    returns its standard output, and shows it unless show is false."""
    command = [str(c) for c in command]
    shown = shlex.join(command)
    print(f'$ {shown}', flush=True)
    environment = None if env is None else {**os.environ, **env}
    result = subprocess.run(command, env=environment, cwd=cwd, text=True,
                            stdout=subprocess.PIPE if capture else None)
    if capture and show:
        print(result.stdout, end='', flush=True)
    if result.returncode != 0:
        fail(f'failed ({result.returncode}): {shown}')
    return result.stdout if capture else None


def png_size(path):
    """(width, height) from a PNG's header."""
    with open(path, 'rb') as f:
        head = f.read(24)
    if head[:8] != b'\x89PNG\r\n\x1a\n':
        fail(f'{path} is no PNG')
    return int.from_bytes(head[16:20], 'big'), int.from_bytes(head[20:24], 'big')


def expect_conversion(output):
    """The consumer program's line for 100 at 0.666."""
    if 'sCalcUSD("100") at 0.666 = 150.15015015015\n' not in output:
        fail(f'the consumer printed no conversion of 100 to 150.15015015015:\n{output}')


def expect_version(output, version):
    """The consumer program's line with the release that version.h gives, as
    text and as numbers."""
    if not re.search(rf'ForExSRs {re.escape(version)} \({re.escape(version)}\)\n', output):
        fail(f'the consumer printed no ForExSRs {version} from version.h:\n{output}')


def main(check, args):
    """Runs check(args) as a CTest test: status 1 on a fault, a SKIPPED line
    (the tests' SKIP_REGULAR_EXPRESSION) when it does not apply."""
    try:
        check(args)
    except Skipped as e:
        print(f'SKIPPED: {e}')
        return 0
    except CheckFailed as e:
        print(f'FAILED: {e}', file=sys.stderr)
        return 1
    return 0


def on(value):
    """A CMake truth value given on the command line (ON, TRUE, 1, ...)."""
    return value.upper() in ('ON', '1', 'TRUE', 'YES', 'Y')
