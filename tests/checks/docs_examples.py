#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The documentation's examples, checked so that they cannot go stale.

  docs_examples.py markdown --file <file.md> --examples <folder> [--update]
      Each block after "<!-- example: <name>.cpp -->" is that program of
      the folder without its licence line, each after
      "<!-- output: <name>.out -->" that output file; every program of the
      folder is shown. --update writes the files into the blocks instead.
  docs_examples.py run --program <program> --expected <file.out> [--locale <name>]
      Runs the program with LC_ALL=C, or in the locale <name> (such as
      de_DE.UTF-8), built with localedef into a scratch folder, and compares
      what it prints with the file.
  docs_examples.py plain --file <file.md> --library <forexsrs folder> --cxx <compiler>
      --main <program.cpp> --expected <file.out> --work <scratch folder>
      Runs the shell lines of the block after "<!-- plain-build -->", as
      they are written, over a copy of the library's folder with the program
      as main.cpp and `c++` standing for the compiler, then runs my_program
      and compares what it prints with the file. With --also <file>, each of
      the block's lines must be written in that file too (the API
      reference's main page repeats them).
Scratch folders are removed at the end, passed or failed.
"""

import argparse
import difflib
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

LICENCE_LINE = "// SPDX-License-Identifier: MIT\n"
# A marker, a blank line or none, then a fenced block.
MARKED_BLOCK = re.compile(r"<!-- (example|output|plain-build)(?:: (\S+))? -->\n\n?```[a-z]*\n(.*?)```\n", re.S)


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def compare(what, got, expected):
    if got == expected:
        return True
    diff = difflib.unified_diff(expected.splitlines(True), got.splitlines(True), "expected", "got")
    print(f"{what} differs:\n" + "".join(diff), file=sys.stderr)
    return False


def shown_text(kind, examples, name):
    path = examples / name
    if not path.is_file():
        fail(f"the marker names {name}, which is not in {examples}")
    text = path.read_text()
    if kind == "example":
        if not text.startswith(LICENCE_LINE):
            fail(f"{path} does not start with its licence line")
        text = text[len(LICENCE_LINE):]
    return text


def check_markdown(args):
    markdown = Path(args.file)
    examples = Path(args.examples)
    text = markdown.read_text()
    shown = set()
    faults = 0

    def replace(match):
        nonlocal faults
        kind, name, body = match.group(1), match.group(2), match.group(3)
        if kind == "plain-build":
            return match.group(0)
        shown.add(name)
        expected = shown_text(kind, examples, name)
        if args.update:
            return match.group(0).replace(body, expected, 1)
        if not compare(f"{markdown.name}: the block of {name}", body, expected):
            faults += 1
        return match.group(0)

    updated = MARKED_BLOCK.sub(replace, text)
    programs = {path.name for path in examples.glob("*.cpp")}
    for name in sorted(programs - shown):
        print(f"{markdown.name} does not show the example {name}", file=sys.stderr)
        faults += 1
    if args.update:
        markdown.write_text(updated)
        print(f"{markdown}: {len(shown)} blocks written")
        return
    if faults:
        sys.exit(1)
    print(f"{markdown.name}: the {len(shown)} blocks of examples and outputs are those of {examples}")


def locale_environment(name, scratch):
    """LC_ALL for a locale built into scratch, or None to skip."""
    definition, _, charmap = name.partition(".")
    if not Path(f"/usr/share/i18n/locales/{definition}").exists() or shutil.which("localedef") is None:
        return None
    result = subprocess.run(["localedef", "-i", definition, "-f", charmap, str(scratch / name)],
                            capture_output=True, text=True)
    # Status 1 only reports warnings; the locale is written.
    if result.returncode > 1 or not (scratch / name / "LC_NUMERIC").exists():
        fail(f"localedef could not build {name}:\n{result.stdout}{result.stderr}")
    return dict(os.environ, LC_ALL=name, LOCPATH=str(scratch))


def check_run(args):
    expected = Path(args.expected).read_text()
    with tempfile.TemporaryDirectory(prefix="kmw417-example-") as scratch:
        environment = dict(os.environ, LC_ALL="C")
        if args.locale:
            environment = locale_environment(args.locale, Path(scratch))
            if environment is None:
                print(f"SKIPPED: no locale definition for {args.locale} or no localedef (Debian packages locales, libc-bin)")
                return
        result = subprocess.run([args.program], capture_output=True, text=True, env=environment)
    if result.returncode != 0:
        fail(f"{args.program} ended with status {result.returncode}:\n{result.stdout}{result.stderr}")
    if not compare(f"the output of {Path(args.program).name}", result.stdout, expected):
        sys.exit(1)
    print(result.stdout, end="")


def check_plain(args):
    blocks = [m.group(3) for m in MARKED_BLOCK.finditer(Path(args.file).read_text()) if m.group(1) == "plain-build"]
    if len(blocks) != 1:
        fail(f"{args.file} has {len(blocks)} plain-build blocks, not one")
    if args.also:
        repeated = Path(args.also).read_text()
        missing = [line for line in blocks[0].splitlines() if line.strip() and line not in repeated]
        if missing:
            fail(f"{args.also} lacks these lines of {args.file}'s commands:\n  " + "\n  ".join(missing))
    work = Path(args.work)
    shutil.rmtree(work, ignore_errors=True)
    try:
        (work / "bin").mkdir(parents=True)
        shutil.copytree(args.library, work / "forexsrs")
        shutil.copy(args.main, work / "main.cpp")
        # `c++` on the command lines is this build's compiler.
        (work / "bin" / "c++").symlink_to(shutil.which(args.cxx) or args.cxx)
        environment = dict(os.environ, PATH=f"{work / 'bin'}{os.pathsep}{os.environ['PATH']}", LC_ALL="C")
        print(blocks[0], end="", flush=True)
        result = subprocess.run(["bash", "-euo", "pipefail", "-c", blocks[0]], cwd=work, env=environment,
                                capture_output=True, text=True)
        if result.returncode != 0:
            fail(f"the commands failed with status {result.returncode}:\n{result.stdout}{result.stderr}")
        program = subprocess.run([str(work / "my_program")], capture_output=True, text=True, env=environment)
        if program.returncode != 0:
            fail(f"my_program ended with status {program.returncode}:\n{program.stdout}{program.stderr}")
        if not compare("the output of my_program", program.stdout, Path(args.expected).read_text()):
            sys.exit(1)
        print(program.stdout, end="")
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    steps = parser.add_subparsers(dest="step", required=True)
    markdown = steps.add_parser("markdown")
    markdown.add_argument("--file", required=True)
    markdown.add_argument("--examples", required=True)
    markdown.add_argument("--update", action="store_true")
    run = steps.add_parser("run")
    run.add_argument("--program", required=True)
    run.add_argument("--expected", required=True)
    run.add_argument("--locale")
    plain = steps.add_parser("plain")
    for name in ("file", "library", "cxx", "main", "expected", "work"):
        plain.add_argument(f"--{name}", required=True)
    plain.add_argument("--also")
    args = parser.parse_args()
    {"markdown": check_markdown, "run": check_run, "plain": check_plain}[args.step](args)


if __name__ == "__main__":
    main()
