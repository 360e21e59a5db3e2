#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks that every relative link in the Markdown files under ROOT points
at a file or folder that exists, and that a link's "#anchor" into a
Markdown file names one of its headings (as GitHub and GitLab make their
anchors). Links with a scheme (https:, mailto:...) are not followed. Links
inside code, fenced or in backticks, are text, not links.

    markdown_links.py ROOT [--exclude FOLDER|FOLDER...]

--exclude lists folders, relative to ROOT or absolute, wildcards allowed,
separated by "|" or ";", whose files are not checked (build trees). Fails
with a list of every broken link."""

import argparse
import glob
import os
import re
import sys
from pathlib import Path

FENCE = re.compile(r'^ *(```+|~~~+)')
INLINE_LINK = re.compile(r'\[([^\[\]]*)\]\(([^)]*)\)')
REFERENCE = re.compile(r'^ ? ? ?\[[^\]]+\]: *([^ ]+)')
HEADING = re.compile(r'^ ? ? ?#+ +(.*)$')
SCHEME = re.compile(r'^[A-Za-z][A-Za-z0-9+.-]*:')


def markdown_lines(path, keep_code=False):
    """The file's lines outside fenced code, with code spans removed (or,
    with keep_code, only their backticks); a line of fenced code is empty,
    so that a line's index is still its number - 1."""
    lines = []
    fence = None
    for line in Path(path).read_text(encoding='utf-8').replace('\r', '').split('\n'):
        if fence:
            if line.lstrip(' ').startswith(fence):
                fence = None
            lines.append('')
            continue
        opening = FENCE.match(line)
        if opening:
            fence = opening.group(1)
            lines.append('')
            continue
        if keep_code:
            line = line.replace('`', '')
        else:
            line = re.sub(r'``[^`]*``', '', line)
            line = re.sub(r'`[^`]*`', '', line)
        lines.append(line)
    return lines


def markdown_anchors(path):
    """The anchors of the file's headings, as GitHub gives them (lower case,
    punctuation dropped, spaces as "-", "-1", "-2"... for repeated
    headings), and those of <a id/name="...">."""
    anchors = []
    for line in markdown_lines(path, keep_code=True):
        named = re.search(r'<a (id|name)="([^"]+)"', line)
        if named:
            anchors.append(named.group(2))
        heading = HEADING.match(line)
        if not heading:
            continue
        text = re.sub(r' +#+ *$', '', heading.group(1))
        # A link in a heading counts with its text alone.
        text = re.sub(r'\[([^\]]*)\]\([^)]*\)', r'\1', text)
        slug = re.sub(r'[^a-z0-9 _-]', '', text.lower()).replace(' ', '-')
        unique, n = slug, 0
        while unique in anchors:
            n += 1
            unique = f'{slug}-{n}'
        anchors.append(unique)
    return anchors


def markdown_files(root, exclude):
    excluded = set()
    for pattern in filter(None, re.split(r'[|;]', exclude)):
        full = pattern if os.path.isabs(pattern) else os.path.join(root, pattern)
        excluded.update(os.path.realpath(f) for f in glob.glob(full) if os.path.isdir(f))
    found = []
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(d for d in subfolders if os.path.realpath(os.path.join(folder, d)) not in excluded)
        found += [os.path.join(folder, f) for f in files if f.endswith('.md')]
    return sorted(found)


def link_targets(line):
    """The targets of the line's inline links and images, innermost first,
    so that an image inside a link leaves the link to be found next, and of
    a reference definition ([name]: target)."""
    targets = []
    while True:
        link = INLINE_LINK.search(line)
        if not link:
            break
        targets.append(link.group(2))
        line = line[:link.start()] + link.group(1) + line[link.end():]
    reference = REFERENCE.match(line)
    if reference:
        targets.append(reference.group(1))
    return targets


def broken_links(root, exclude=''):
    """(broken link lines, links checked, files checked)."""
    root = os.path.realpath(root)
    files = markdown_files(root, exclude)
    anchors = {}
    broken = []
    checked = 0
    for file in files:
        shown = os.path.relpath(file, root)
        folder = os.path.dirname(file)
        for number, line in enumerate(markdown_lines(file), start=1):
            for target in link_targets(line):
                target = re.sub(r' +"[^"]*"$', '', target.strip())
                target = re.sub(r'^<(.*)>$', r'\1', target)
                if not target or SCHEME.match(target):
                    continue
                checked += 1
                path, _, anchor = target.partition('#')
                path = re.sub(r'\?.*$', '', path).replace('%20', ' ')
                if not path:
                    resolved = file
                elif path.startswith('/'):
                    resolved = root + path
                else:
                    resolved = os.path.join(folder, path)
                if not os.path.exists(resolved):
                    broken.append(f'{shown}:{number}: {target}: no such file')
                    continue
                if not anchor or not resolved.endswith('.md') or os.path.isdir(resolved):
                    continue
                if resolved not in anchors:
                    anchors[resolved] = markdown_anchors(resolved)
                if anchor not in anchors[resolved]:
                    broken.append(f'{shown}:{number}: {target}: no heading with the anchor #{anchor}')
    return broken, checked, len(files)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('root')
    parser.add_argument('--exclude', default='')
    args = parser.parse_args(argv)
    if not os.path.isdir(args.root):
        parser.error(f'{args.root} is no folder')
    root = os.path.realpath(args.root)
    broken, checked, file_count = broken_links(root, args.exclude)
    if broken:
        print(f'{len(broken)} broken link(s) in the Markdown files under {root}:\n  ' + '\n  '.join(broken),
              file=sys.stderr)
        return 1
    print(f'{checked} relative links in {file_count} Markdown files under {root}: all point at what exists')
    return 0


if __name__ == '__main__':
    sys.exit(main())
