#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Validates the installed desktop entry and AppStream metadata as a
software centre would read them."""

import argparse
import re
import sys
from pathlib import Path

from support import fail, main, on, run, skip


def check(a):
    if not a.with_app:
        skip('the program kmw417 is not built (KMW417_BUILD_APP=OFF), so its desktop files are not installed')
    share = Path(a.prefix) / a.datadir
    desktop = share / 'applications/io.github.kmw417.kmw417.desktop'
    metainfo = share / 'metainfo/io.github.kmw417.kmw417.metainfo.xml'
    run('desktop-file-validate', desktop)
    # Pedantic, and clean of every kind of note: appstreamcli passes a file
    # with warnings, infos and pedantic notes, so its output is read.
    report = run('appstreamcli', 'validate', '--pedantic', '--no-net', metainfo, capture=True)
    if re.search(r'(^|\n)[EWIP]: ', report):
        fail(f'appstreamcli validate --pedantic has notes on the metainfo:\n{report}')
    # A software centre names the release from this.
    xml = metainfo.read_text(encoding='utf-8')
    if not re.search(rf'<release version="{re.escape(a.version)}" date="[0-9-]+">[ \n]*<description>', xml):
        fail(f'the metainfo has no described release {a.version}:\n{xml}')
    if '<project_license>MIT</project_license>' not in xml:
        fail('the metainfo does not say that the project is under the MIT licence')

    # Searches in a launcher go by these words.
    keywords = re.search(r'(?m)^Keywords=(.*)$', desktop.read_text(encoding='utf-8'))
    if not keywords:
        fail('the desktop entry has no Keywords')
    for word in ('currency', 'converter'):
        if f';{word};' not in ';' + keywords.group(1):
            fail(f"the desktop entry's Keywords lack '{word}': {keywords.group(1)}")
    # The metainfo launches the desktop entry by its file name.
    if '<launchable type="desktop-id">io.github.kmw417.kmw417.desktop</launchable>' not in xml:
        fail('the metainfo does not launch io.github.kmw417.kmw417.desktop')
    print('desktop entry and metainfo valid')


if __name__ == '__main__':
    p = argparse.ArgumentParser(description=__doc__)
    for name in ('prefix', 'datadir', 'version'):
        p.add_argument(f'--{name}', required=True)
    p.add_argument('--with-app', type=on, default=False)
    sys.exit(main(check, p.parse_args()))
