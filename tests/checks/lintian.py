#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Builds every Debian package of this tree with CPack and checks each with
lintian at its most thorough (pedantic and experimental tags shown): no
error and no warning, and no other tag than the ones expected of this
build, which the README names with their reasons.

A tree built as a packager builds it (Debian's hardening flags from
dpkg-buildflags, installed under /usr) must give no tag at all. Any other
tree is allowed only the tags that follow from how it was configured:
  hardening-no-bindnow, hardening-no-relro, hardening-no-fortify-functions
      without the hardening flags (--hardened OFF)
  pkg-config-unavailable-for-cross-compilation
      with an install prefix other than /usr, whose library directory is
      lib rather than Debian's multiarch one (--multiarch OFF)
and a shared build's libforexsrs1 always has one informational tag:
  no-symbols-control-file
      the library states its ABI in a shlibs file: a symbols file of a C++
      library lists mangled names that differ between architectures and
      compilers, and has to be kept by hand for every one of them"""

import argparse
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from support import fail, main, on, run

COPYRIGHT_NEEDS = (
    r'^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n',
    r'\nFiles: \*\nCopyright: [^\n]*The KMW417 authors\nLicense: MIT\n',
    r'\nLicense: MIT\n Permission is hereby granted, free of charge,',
    r'WITHOUT WARRANTY OF ANY KIND')


def allowed_tags(a):
    allowed = set()
    if not a.hardened:
        allowed |= {'hardening-no-bindnow', 'hardening-no-relro', 'hardening-no-fortify-functions'}
    if a.shared:
        allowed.add('no-symbols-control-file')
    if not a.multiarch:
        allowed.add('pkg-config-unavailable-for-cross-compilation')
    return allowed


def check(a):
    work = Path(a.work)
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    run(a.cpack, '-G', 'DEB', '-C', a.config, '--config', f'{a.build_dir}/CPackConfig.cmake', '-B', work)
    allowed = allowed_tags(a)
    debs = sorted(work.glob('*.deb'))
    if not debs:
        fail(f'CPack made no .deb in {work}')
    faults = []
    # Lintian leaves some of its temporary files (mldbm-elf-*) behind: they
    # go into the work folder rather than /tmp.
    lintian_tmp = work / 'lintian-tmp'
    lintian_tmp.mkdir()
    for deb in debs:
        print(f'$ lintian --display-level >=pedantic --display-experimental {deb.name}', flush=True)
        result = subprocess.run([a.lintian, '--display-level', '>=pedantic', '--display-experimental',
                                 '--no-tag-display-limit', deb], env={**os.environ, 'TMPDIR': str(lintian_tmp)},
                                text=True, capture_output=True)
        print(result.stdout + result.stderr, flush=True)
        # Lintian exits non-zero for an error tag, and also when it cannot check.
        if result.returncode != 0:
            faults.append(f'{deb.name}: lintian exited with {result.returncode}')
        for line in re.findall(r'(?m)^[EWIPX]: .*$', result.stdout):
            tag = re.match(r'^[EWIPX]: [^:]+: ([^ ]+)', line)
            if tag and tag.group(1) in allowed:
                print(f'expected of this build: {line}')
            elif tag:
                faults.append(f'{deb.name}: {line}')
    shutil.rmtree(lintian_tmp)
    if faults:
        fail('lintian found:\n  ' + '\n  '.join(faults))

    # Every package carries the licence: its copyright file in the
    # machine-readable format, with the MIT licence for the project's files
    # and the licence's full text.
    for deb in debs:
        package = run('dpkg-deb', '--field', deb, 'Package', capture=True).strip()
        unpacked = work / 'licence' / package
        unpacked.mkdir(parents=True)
        run('dpkg-deb', '-x', deb, unpacked)
        copyright_file = unpacked / f'usr/share/doc/{package}/copyright'
        if not copyright_file.exists():
            fail(f'{package} has no /usr/share/doc/{package}/copyright')
        text = copyright_file.read_text(encoding='utf-8')
        for needed in COPYRIGHT_NEEDS:
            if not re.search(needed, text):
                fail(f'the copyright file of {package} lacks the MIT licence (no match for {needed}):\n{text}')
        print(f'{package}: copyright file with License: MIT')

    # lintian has no check of the stack protector: in a hardened build the
    # program must call the protector's failure handler.
    program_debs = sorted(work.glob('kmw417_*.deb'))
    if a.hardened and program_debs:
        run('dpkg-deb', '-x', program_debs[0], work / 'root')
        symbols = run('readelf', '--dyn-syms', '--wide', work / 'root/usr/bin/kmw417', capture=True,
                      show=False)
        if '__stack_chk_fail' not in symbols:
            fail('kmw417 of a hardened build has no stack protector (no __stack_chk_fail)')


if __name__ == '__main__':
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    for name in ('build-dir', 'config', 'work', 'cpack', 'lintian'):
        p.add_argument(f'--{name}', required=True)
    for name in ('hardened', 'multiarch', 'shared'):
        p.add_argument(f'--{name}', type=on, default=False)
    sys.exit(main(check, p.parse_args()))
