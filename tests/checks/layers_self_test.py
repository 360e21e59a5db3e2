#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The layer check catches what its table forbids, and only that.

On a copy of the tree it passes as the tree is; then, one at a time, it
plants into the copy, from the table itself: for every pair of layers an
include from a file of one to a file of the other (a fault where the table
forbids it, none where it allows it), every forbidden name in every layer
it is ruled for (and the same name in a comment and in a literal, which are
no faults), a file in no layer, a quoted include of no file, a climb through
'..' and an include that cannot be read. Each fault must be reported in so
many words, as the only one.

    layers_self_test.py TABLE ROOT WORK   (WORK: a scratch folder, removed after)
"""

import contextlib
import io
import posixpath
import shutil
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import layers  # noqa: E402


class SelfTest:
    def __init__(self, table_path, tree):
        self.table_path = table_path
        self.table = layers.load_table(table_path)
        self.tree = tree
        self.failures = []
        self.cases = 0
        self.files = layers.checked_files(self.table, tree)
        self.by_layer = {}
        for path in self.files:
            found = self.table.layer_of(path)
            if len(found) == 1:
                self.by_layer.setdefault(found[0], []).append(path)

    def expect(self, name, planted, expected):
        """Plants (path, text appended) pairs, checks, restores; expected: the fault, or None."""
        self.cases += 1
        kept = {}
        try:
            for path, text in planted:
                full = self.tree / path
                kept[path] = full.read_text(encoding='utf-8') if full.exists() else None
                full.parent.mkdir(parents=True, exist_ok=True)
                full.write_text((kept[path] or '') + text, encoding='utf-8')
            faults = layers.check(self.table, self.tree)
        finally:
            for path, text in kept.items():
                if text is None:
                    (self.tree / path).unlink()
                else:
                    (self.tree / path).write_text(text, encoding='utf-8')
        wanted = [expected] if expected else []
        if faults != wanted:
            self.failures.append(f'{name}: expected {wanted or "no fault"}, the check found {faults or "none"}')
        else:
            print(f'as expected: {name}' + (f' -> {expected}' if expected else ''))

    def spelling(self, source, target):
        """An include text in source that the search turns into target, or None."""
        for prefix, folder in self.table.search:
            base = posixpath.dirname(source) if folder is None else posixpath.normpath(folder)
            relative = posixpath.relpath(target, base if base not in ('', '.') else '.')
            if '..' in relative.split('/'):
                continue
            name = prefix + relative
            if layers.resolve(self.table, self.tree, source, name, True) == target:
                return name
        return None

    def run(self):
        self.expect('the tree as it is', [], None)
        names = list(self.table.layers)
        for a in names:
            for b in names:
                if a == b or a not in self.by_layer or b not in self.by_layer:
                    continue
                source = self.by_layer[a][0]
                headers = [p for p in self.by_layer[b] if p.endswith('.h')] or self.by_layer[b]
                name = self.spelling(source, headers[0])
                if name is None:
                    self.failures.append(f'no include in {source} names {headers[0]}: the search cannot reach it')
                    continue
                allowed = b in self.table.may_include(a)
                self.expect(f'{a} includes {b}' + (' (allowed)' if allowed else ''),
                            [(source, f'\n#include "{name}"\n')],
                            None if allowed else f'{source}: {name}: {a} may not include {b}')
        for rule in self.table.rules:
            for layer in rule.layers:
                if layer not in self.by_layer:
                    continue
                source = self.by_layer[layer][0]
                word = rule.example
                self.expect(f'{layer} names {word}', [(source, f'\nvoid planted({word}* named);\n')],
                            f'{source}: {word}: {rule.reason}')
                self.expect(f'{layer} mentions {word} in a comment and a literal',
                            [(source, f'\n// {word} in a comment\n/* {word} */\nconst char* t = "{word}";\n')],
                            None)
        first = self.files[0]
        for pattern in self.table.checked:
            path = pattern.replace('**/', '').replace('*', 'planted_unlisted', 1)
            if not self.table.layer_of(path):
                self.expect(f'a new file {path}', [(path, '// SPDX-License-Identifier: MIT\n')],
                            f'{path}: -: is in no layer of {self.table.tree}')
        if not self.table.outside:
            self.expect('a quoted include of no file', [(first, '\n#include "planted/missing.h"\n')],
                        f'{first}: planted/missing.h: names no file of {self.table.tree}')
        climb = f'../{posixpath.basename(first)}'
        self.expect('a climb through ..', [(first, f'\n#include "{climb}"\n')],
                    f"{first}: {climb}: names a file through '..', which hides its folder")
        self.expect('an include that cannot be read', [(first, '\n#include PLANTED_HEADER\n')],
                    f'{first}: #include PLANTED_HEADER: unreadable include')
        # The command's own result, on one planted fault.
        with (self.tree / first).open('a', encoding='utf-8') as f:
            f.write('\n#include PLANTED_HEADER\n')
        with contextlib.redirect_stderr(io.StringIO()), contextlib.redirect_stdout(io.StringIO()):
            status = layers.main([str(self.table_path), str(self.tree)])
        if status != 1:
            self.failures.append(f'layers.py exits with {status} on a planted fault, not 1')


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    table_path, root, work = Path(argv[1]), Path(argv[2]), Path(argv[3])
    tree = work / 'tree'
    shutil.rmtree(work, ignore_errors=True)
    try:
        shutil.copytree(root, tree)
        test = SelfTest(table_path, tree)
        test.run()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if test.failures:
        print('the layer check misses or misreports:\n  ' + '\n  '.join(test.failures), file=sys.stderr)
        return 1
    print(f'the layer check of {test.table.tree}: {test.cases} planted cases, each as expected')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
