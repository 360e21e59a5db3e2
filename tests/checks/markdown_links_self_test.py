#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The link check on a small tree of its own: it must name each kind of
broken link, and only those, and pass the same tree without them. Links in
code and in excluded folders are text to it.

    markdown_links_self_test.py WORK   (a scratch folder, removed after)
"""

import shutil
import subprocess
import sys
from pathlib import Path

CHECKER = Path(__file__).resolve().parent / 'markdown_links.py'

GOOD_README = '''# Project

![The window](docs/images/window.png)
[![The window, linked](docs/images/window.png)](docs/guide.md)

## Contents

- [Using it](docs/guide.md#using-it-with-cmake)
- [The second one](docs/guide.md#notes-1)
- [Licence](LICENSE "the licence"), [sources](src/), [entry](src/main.cpp#L1)
- [Up here](#contents), [web](https://example.invalid/missing.md), [mail](mailto:someone@example.invalid)
- [Referenced][guide]

Code is text: `[not a link](missing-in-code-span.md)`.

```markdown
[not a link](missing-in-fence.md)
## A heading in a fence is no heading
```

[guide]: docs/guide.md
'''
GOOD_GUIDE = '''# Guide

## Using it with `CMake`

## Notes

## Notes

Back to the [top](../README.md#project).
'''
# One of each fault, each on a line of its own, and the report of each.
BROKEN = '''- [Gone](docs/gone.md)
- [Wrong heading](docs/guide.md#a-fence-is-no-heading)
- [Same file, wrong heading](#no-such-heading)
- ![Missing picture](docs/images/missing.png)
- [Reference to nothing][nothing]

[nothing]: docs/nothing.md
'''
REPORTED = ('README.md:22: docs/gone.md: no such file',
            'README.md:23: docs/guide.md#a-fence-is-no-heading: no heading',
            'README.md:24: #no-such-heading: no heading',
            'README.md:25: docs/images/missing.png: no such file',
            'README.md:28: docs/nothing.md: no such file')


def check(work):
    result = subprocess.run([sys.executable, '-B', CHECKER, work, '--exclude', 'build'],
                            text=True, capture_output=True)
    print(result.stdout + result.stderr, end='')
    return result.returncode, result.stdout + result.stderr


def self_test(work):
    for folder in ('docs/images', 'src', 'build'):
        (work / folder).mkdir(parents=True)
    for name in ('docs/images/window.png', 'src/main.cpp', 'LICENSE'):
        (work / name).touch()
    (work / 'README.md').write_text(GOOD_README, encoding='utf-8')
    (work / 'docs/guide.md').write_text(GOOD_GUIDE, encoding='utf-8')
    (work / 'build/generated.md').write_text('[excluded](nowhere.md)\n', encoding='utf-8')
    status, _ = check(work)
    if status != 0:
        return 'the check failed on a tree whose links all work'
    with (work / 'README.md').open('a', encoding='utf-8') as f:
        f.write(BROKEN)
    status, out = check(work)
    if status == 0:
        return 'the check passed a tree with broken links'
    for expected in REPORTED:
        if expected not in out:
            return f'the check did not report: {expected}'
    if '5 broken link' not in out:
        return 'the check reported other links than the five broken ones'
    return None


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    work = Path(argv[1])
    shutil.rmtree(work, ignore_errors=True)
    try:
        failure = self_test(work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failure:
        print(f'FAILED: {failure}', file=sys.stderr)
        return 1
    print('the link check names each kind of broken link, and only those')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
