#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Installs the build tree into a scratch prefix and checks what lands
there. The tree is installed in one place and then moved, and its text
files are searched for the source, build and first install paths: anything
that still works after the move has nothing of this machine hard-coded in
it."""

import argparse
import shutil
import sys
from pathlib import Path

from support import fail, main, on, png_size, run


def check(a):
    work = Path(a.work)
    shutil.rmtree(work, ignore_errors=True)
    first, prefix = work / 'first', work / 'prefix'
    run(a.cmake, '--install', a.build_dir, '--config', a.config, '--prefix', first)
    first.rename(prefix)

    expected = [f'{a.includedir}/forexsrs/{h}' for h in
                ('errors.h', 'export.h', 'forexsrs.h', 'numtext.h', 'version.h')]
    expected += [f'{a.libdir}/{a.library_file}'] + [
        f'{a.libdir}/cmake/ForExSRs/ForExSRs{n}.cmake' for n in ('Config', 'ConfigVersion', 'Targets')]
    expected.append(f'{a.libdir}/pkgconfig/forexsrs.pc')
    if a.library_type == 'SHARED_LIBRARY':
        expected.append(f'{a.libdir}/{a.soname_file}')
    sizes = [int(s) for s in a.icon_sizes.split(',')] if a.with_app else []
    if a.with_app:
        expected += [f'{a.bindir}/kmw417',
                     f'{a.datadir}/applications/io.github.kmw417.kmw417.desktop',
                     f'{a.datadir}/metainfo/io.github.kmw417.kmw417.metainfo.xml',
                     f'{a.datadir}/icons/hicolor/scalable/apps/kmw417.svg',
                     f'{a.mandir}/man1/kmw417.1.gz']
        expected += [f'{a.datadir}/icons/hicolor/{s}x{s}/apps/kmw417.png' for s in sizes]
    missing = [f for f in expected if not (prefix / f).exists()]
    if missing:
        fail('missing from the installed tree:\n  ' + '\n  '.join(missing))

    # Every installed icon must be the size its directory names: a theme
    # lookup by size would otherwise scale the wrong bitmap.
    for s in sizes:
        w, h = png_size(prefix / f'{a.datadir}/icons/hicolor/{s}x{s}/apps/kmw417.png')
        if (w, h) != (s, s):
            fail(f'icon in {s}x{s} is {w}x{h}')

    for path in sorted(prefix.rglob('*')):
        if path.is_file() and path.suffix in ('.cmake', '.pc', '.desktop', '.xml', '.h'):
            content = path.read_text(encoding='utf-8', errors='replace')
            for named in (a.source_dir, a.build_dir, str(first)):
                if named in content:
                    fail(f'{path} names the path {named}')

    # A static library's headers must be compiled with FOREXSRS_STATIC, or a
    # Windows consumer would look for the names in a DLL.
    targets = (prefix / f'{a.libdir}/cmake/ForExSRs/ForExSRsTargets.cmake').read_text(encoding='utf-8')
    pc = (prefix / f'{a.libdir}/pkgconfig/forexsrs.pc').read_text(encoding='utf-8')
    in_targets, in_pc = 'FOREXSRS_STATIC' in targets, '-DFOREXSRS_STATIC' in pc
    if a.library_type == 'STATIC_LIBRARY':
        if not (in_targets and in_pc):
            fail('static library, but FOREXSRS_STATIC is missing from the CMake package or forexsrs.pc')
    elif in_targets or in_pc:
        fail('shared library, but FOREXSRS_STATIC is in the CMake package or forexsrs.pc')
    print(f'installed into {prefix} and moved: all {len(expected)} expected files present')


if __name__ == '__main__':
    p = argparse.ArgumentParser(description=__doc__)
    for name in ('cmake', 'build-dir', 'source-dir', 'config', 'work', 'library-type', 'library-file',
                 'libdir', 'includedir', 'bindir', 'datadir', 'mandir', 'icon-sizes'):
        p.add_argument(f'--{name}', required=True)
    p.add_argument('--soname-file')
    p.add_argument('--with-app', type=on, default=False)
    sys.exit(main(check, p.parse_args()))
