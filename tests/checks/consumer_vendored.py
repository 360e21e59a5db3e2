#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The library taken in as many projects take in a small library: its
folder copied into theirs. One step per run:
  copy     copies forexsrs/ alone to --copy (COPY/forexsrs), nothing of the
           repository around it, replacing an earlier copy
  plain    builds the copy's sources and the consumer program with one
           compiler command, no configure step, and runs the program
  headers  compiles every public header of the copy's include folder, each
           alone in a C++17 program, with -Wall -Wextra -Wpedantic -Werror
(add_subdirectory of the copy is consumer_cmake.py's; the tests remove the
copy afterwards, passed or failed)."""

import argparse
import re
import shutil
import sys
from pathlib import Path

from support import expect_conversion, expect_version, fail, main, run


def check(a):
    copy = Path(a.copy)
    library = copy / 'forexsrs'
    if a.step == 'copy':
        shutil.rmtree(copy, ignore_errors=True)
        copy.mkdir(parents=True)
        shutil.copytree(Path(a.source_dir) / 'forexsrs', library, symlinks=True)
        count = sum(1 for p in library.rglob('*') if p.is_file())
        print(f'copied forexsrs/ alone to {copy}: {count} files')
        return
    if not (library / 'CMakeLists.txt').exists():
        fail(f'no copy of forexsrs/ at {library}')
    work = Path(a.work)
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    if a.step == 'plain':
        # Every source, whatever the platform: a platform's regional
        # settings source is empty elsewhere.
        sources = sorted(library.glob('src/**/*.cpp'))
        print(f'{len(sources)} sources in {library}/src')
        program = work / 'forexsrs_consumer'
        run(a.cxx, '-std=c++20', f'-I{library}/include', f'-I{library}/src', *sources,
            f'{a.consumer_dir}/main.cpp', '-o', program)
        output = run(program, capture=True)
        expect_conversion(output)
        expect_version(output, a.version)
    else:
        headers = sorted(p.relative_to(library / 'include').as_posix()
                         for p in (library / 'include/forexsrs').glob('*.h'))
        if not headers:
            fail(f'no public headers in {library}/include/forexsrs')
        for header in headers:
            unit = work / (re.sub(r'[^A-Za-z0-9_]', '_', header) + '.cpp')
            unit.write_text(f'#include <{header}>\n\nint main() {{ return 0; }}\n', encoding='utf-8')
            run(a.cxx, '-std=c++17', '-Wall', '-Wextra', '-Wpedantic', '-Werror', f'-I{library}/include',
                '-fsyntax-only', unit)
        print(f'each alone as C++17 without a warning: {", ".join(headers)}')
    shutil.rmtree(work)


if __name__ == '__main__':
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument('step', choices=('copy', 'plain', 'headers'))
    p.add_argument('--copy', required=True)
    for name in ('source-dir', 'work', 'cxx', 'consumer-dir', 'version'):
        p.add_argument(f'--{name}', default='')
    sys.exit(main(check, p.parse_args()))
