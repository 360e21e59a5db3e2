#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The include direction of a tree's layers, read from a table.

The table (TOML) says which file is in which layer, which layers each layer
may include, where an include is looked for, and which names a layer's code
must not use. Every checked file must be in exactly one layer; an include
that names a file of the tree must point at the file's own layer or at one
that its layer may include, and never through '..'; a quoted include that
names no file of the tree is a fault unless it starts with one of the
table's outside prefixes (angle brackets with no file of the tree behind
them are the system's).

    layers.py TABLE ROOT                  prints every fault, fails on one
    layers.py TABLE ROOT --expect FILE    the faults must be exactly FILE's
                                          lines (how the check is checked)
"""

import argparse
import fnmatch
import posixpath
import re
import sys
import tomllib
from dataclasses import dataclass
from pathlib import Path

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include\b(.*)$', re.MULTILINE)
INCLUDE_NAME = re.compile(r'^[ \t]*([<"])([^>"]+)[>"]')
# Comments and literals, so that a name is searched for in the code alone.
COMMENTS_AND_LITERALS = re.compile(
    r"//[^\n]*|/\*.*?\*/|\"(?:[^\"\\\n]|\\.)*\"|'(?:[^'\\\n]|\\.)*'", re.DOTALL)


class TableError(Exception):
    """A table that does not describe layers."""


@dataclass(frozen=True)
class Rule:
    pattern: re.Pattern
    layers: tuple
    reason: str
    example: str  # a name the rule catches, for the self-test to plant


@dataclass(frozen=True)
class Table:
    tree: str
    checked: tuple
    search: tuple  # (prefix, folder) pairs; folder None is the including file's own
    outside: tuple
    layers: dict  # name -> (file patterns, layers it may include)
    rules: tuple

    def layer_of(self, path):
        """The layers whose patterns take in the path (a tree-relative posix path)."""
        return [name for name, (patterns, _) in self.layers.items()
                if any(fnmatch.fnmatchcase(path, p) for p in patterns)]

    def may_include(self, layer):
        return self.layers[layer][1]


def load_table(path):
    with open(path, 'rb') as f:
        data = tomllib.load(f)
    try:
        layers = {}
        for name, entry in data['layers'].items():
            layers[name] = (tuple(entry['files']), tuple(entry.get('may_include', ())))
        for name, (_, below) in layers.items():
            for other in below:
                if other not in layers:
                    raise TableError(f'{path}: layer {name} may include {other}, which is no layer')
        search = []
        for entry in data['search']:
            folder = entry['folder']
            search.append((entry.get('prefix', ''), None if folder == '@here' else folder))
        rules = []
        for entry in data.get('forbidden', ()):
            for layer in entry['layers']:
                if layer not in layers:
                    raise TableError(f'{path}: a forbidden name is ruled for {layer}, which is no layer')
            rule = Rule(re.compile(entry['pattern']), tuple(entry['layers']), entry['reason'], entry['example'])
            if not rule.pattern.fullmatch(rule.example):
                raise TableError(f'{path}: the forbidden name\'s example {rule.example} is not caught by its pattern')
            rules.append(rule)
        return Table(data['tree'], tuple(data['checked']), tuple(search), tuple(data.get('outside', ())),
                     layers, tuple(rules))
    except KeyError as e:
        raise TableError(f'{path}: no {e.args[0]}') from None


def checked_files(table, root):
    found = set()
    for pattern in table.checked:
        found.update(p.relative_to(root).as_posix() for p in root.glob(pattern) if p.is_file())
    return sorted(found)


def resolve(table, root, source, name, quoted):
    """The tree-relative path that an include names, as the compiler finds it, or None."""
    for prefix, folder in table.search:
        if not name.startswith(prefix):
            continue
        if folder is None:
            if not quoted:
                continue
            base = posixpath.dirname(source)
        else:
            base = folder
        path = posixpath.normpath(posixpath.join(base, name[len(prefix):]))
        if path.startswith('../') or path == '..':
            continue
        if (root / path).is_file():
            return path
    return None


def includes(text):
    """(line, quoted, name) of each include; name None for one that cannot be read."""
    for match in INCLUDE.finditer(text):
        line = match.group(0).strip()
        name = INCLUDE_NAME.match(match.group(1))
        if name is None:
            yield line, False, None
        else:
            yield line, name.group(1) == '"', name.group(2)


def check(table, root):
    """Every fault in the tree under root, one line each: '<file>: <include>: <fault>'."""
    root = Path(root)
    faults = []
    files = checked_files(table, root)
    if not files:
        faults.append(f'{root}: -: holds no file that the table checks')
    for source in files:
        layers = table.layer_of(source)
        if not layers:
            faults.append(f'{source}: -: is in no layer of {table.tree}')
            continue
        if len(layers) > 1:
            faults.append(f'{source}: -: is in more than one layer ({", ".join(layers)})')
            continue
        layer = layers[0]
        text = (root / source).read_text(encoding='utf-8')
        for line, quoted, name in includes(text):
            if name is None:
                faults.append(f'{source}: {line}: unreadable include')
                continue
            if '..' in name.split('/'):
                faults.append(f"{source}: {name}: names a file through '..', which hides its folder")
                continue
            target = resolve(table, root, source, name, quoted)
            if target is None:
                if quoted and not name.startswith(table.outside):
                    faults.append(f'{source}: {name}: names no file of {table.tree}')
                continue
            target_layers = table.layer_of(target)
            if not target_layers:
                faults.append(f'{source}: {name}: names {target}, which is in no layer')
            elif target_layers[0] != layer and target_layers[0] not in table.may_include(layer):
                faults.append(f'{source}: {name}: {layer} may not include {target_layers[0]}')
        code = None
        for rule in table.rules:
            if layer in rule.layers:
                if code is None:
                    code = COMMENTS_AND_LITERALS.sub(' ', text)
                found = rule.pattern.search(code)
                if found:
                    faults.append(f'{source}: {found.group(0)}: {rule.reason}')
    return faults


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('table', type=Path)
    parser.add_argument('root', type=Path)
    parser.add_argument('--expect', type=Path, help='a file with the faults that must be found, one a line')
    args = parser.parse_args(argv)
    try:
        table = load_table(args.table)
    except TableError as e:
        print(e, file=sys.stderr)
        return 2
    faults = check(table, args.root)
    if args.expect:
        expected = sorted(line for line in args.expect.read_text(encoding='utf-8').splitlines()
                          if line and not line.startswith('#'))
        if sorted(faults) != expected:
            print('the layer check should find\n  ' + '\n  '.join(expected) +
                  '\nit found\n  ' + '\n  '.join(sorted(faults)), file=sys.stderr)
            return 1
        print(f'the layer check finds the {len(faults)} faults planted in {args.root}')
        return 0
    if faults:
        print(f'{len(faults)} fault(s) against the layers of {table.tree} in {args.root}:\n  ' +
              '\n  '.join(faults), file=sys.stderr)
        return 1
    print(f'{len(checked_files(table, args.root))} files of {table.tree} in their layers, '
          'every include in the layers\' direction')
    return 0


if __name__ == '__main__':
    sys.exit(main())
