#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Builds the Debian packages with CPack, checks the program's package (its
files and declared run-time dependencies), unpacks it into a scratch root
with dpkg-deb -x, runs the unpacked kmw417 --help without a display and
then kmw417 under Xvfb until its main window shows."""

import argparse
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from support import fail, main, on, run, skip

FILES = ('./usr/bin/kmw417',
         './usr/share/applications/io.github.kmw417.kmw417.desktop',
         './usr/share/metainfo/io.github.kmw417.kmw417.metainfo.xml',
         './usr/share/icons/hicolor/256x256/apps/kmw417.png',
         './usr/share/icons/hicolor/16x16/apps/kmw417.png',
         './usr/share/man/man1/kmw417.1.gz',
         './usr/share/doc/kmw417/copyright',
         './usr/share/doc/kmw417/changelog.gz')


def depends_on(depends, package):
    return re.search(rf'(^|, ){re.escape(package)}( |,|$)', depends) is not None


def check(a):
    if not a.with_app:
        skip('the program kmw417 is not built (KMW417_BUILD_APP=OFF), so there is no package of it')
    work = Path(a.work)
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    run(a.cpack, '-G', 'DEB', '-C', a.config, '--config', f'{a.build_dir}/CPackConfig.cmake', '-B', work)
    debs = sorted(work.glob('kmw417_*.deb'))
    if len(debs) != 1:
        fail(f'expected one kmw417_*.deb in {work}, found: {[str(d) for d in debs]}')
    deb = debs[0]

    depends = run('dpkg-deb', '--field', deb, 'Depends', capture=True).strip()
    # Linked libraries come from dpkg-shlibdeps; the platform plugin is
    # named by hand because Qt loads it at run time.
    for package in ('libc6', 'libstdc++6', 'libqt6widgets6', 'qt6-qpa-plugins'):
        if not depends_on(depends, package):
            fail(f'the package does not depend on {package}: {depends}')
    contents = run('dpkg-deb', '--contents', deb, capture=True)
    for file in FILES:
        if f' {file}\n' not in contents:
            fail(f'the package lacks {file}')
    # Headers and the CMake package belong to libforexsrs-dev, not to the program.
    if re.search(r'/usr/include/|/cmake/ForExSRs/|\.a\n', contents):
        fail(f"the program's package holds development files:\n{contents}")

    root = work / 'root'
    run('dpkg-deb', '-x', deb, root)
    # A shared library comes in its own package, which the program's package
    # must name; it is unpacked into the same root, as dpkg would install it.
    for library_deb in sorted(work.glob('libforexsrs[0-9]*_*.deb')):
        name = library_deb.name.split('_')[0]
        if not re.search(rf'(^|, ){re.escape(name)} ', depends):
            fail(f"the program's package does not depend on {name}: {depends}")
        run('dpkg-deb', '-x', library_deb, root)
    # The installed program answers --help on a terminal without a display.
    env = {k: v for k, v in os.environ.items()
           if k not in ('DISPLAY', 'WAYLAND_DISPLAY', 'QT_QPA_PLATFORM', 'XDG_SESSION_TYPE')}
    helped = subprocess.run([root / 'usr/bin/kmw417', '--help'], env=env, text=True, capture_output=True)
    if helped.returncode != 0 or not helped.stdout.startswith('Usage: kmw417 ') or helped.stderr:
        fail(f'the packaged kmw417 --help without a display: status {helped.returncode}\n'
             f'{helped.stdout}{helped.stderr}')
    print('the packaged kmw417 --help: status 0, usage on standard output')
    run('bash', a.show_window, root / 'usr/bin/kmw417', 'KMW417, Units')


if __name__ == '__main__':
    p = argparse.ArgumentParser(description=__doc__)
    for name in ('build-dir', 'config', 'work', 'cpack', 'show-window'):
        p.add_argument(f'--{name}', required=True)
    p.add_argument('--with-app', type=on, default=False)
    sys.exit(main(check, p.parse_args()))
