#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Builds the consumer program with nothing but the compiler and the flags
that pkg-config gives for the installed forexsrs.pc, then runs it."""

import argparse
import shlex
import shutil
import sys
from pathlib import Path

from support import expect_conversion, expect_version, fail, main, on, run


def check(a):
    work = Path(a.work)
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    # Only the scratch prefix's .pc files: a forexsrs.pc installed on this
    # machine must not stand in for the one under test.
    pcdir = f'{a.prefix}/{a.pcdir}'
    env = {'PKG_CONFIG_PATH': pcdir, 'PKG_CONFIG_LIBDIR': pcdir}

    def variable(name):
        # pkg-config writes a blank in a path (from ${pcfiledir}) as "\ ".
        return run('pkg-config', f'--variable={name}', 'forexsrs', capture=True, env=env).strip().replace('\\ ', ' ')

    cflags = shlex.split(run('pkg-config', '--cflags', 'forexsrs', capture=True, env=env))
    libs = shlex.split(run('pkg-config', '--libs', 'forexsrs', capture=True, env=env))
    includedir = variable('includedir')
    if not (Path(includedir) / 'forexsrs/forexsrs.h').exists():
        fail(f'forexsrs.pc names the include directory {includedir}, which holds no forexsrs/forexsrs.h')
    extra = (['-DCONSUMER_EXPECT_STATIC'] if a.expect_static else []) + \
        ([f'-fsanitize={a.sanitize}'] if a.sanitize else [])
    program = work / 'forexsrs_consumer'
    run(a.cxx, '-std=c++20', '-Wall', '-Wextra', '-Wpedantic', '-Werror', *extra, *cflags,
        f'{a.consumer_dir}/main.cpp', '-o', program, *libs)
    run_env = None
    if not a.expect_static:
        # The shared library is found where pkg-config says it is.
        run_env = {'LD_LIBRARY_PATH': variable('libdir')}
    output = run(program, capture=True, env=run_env)
    expect_conversion(output)
    expect_version(output, a.version)


if __name__ == '__main__':
    p = argparse.ArgumentParser(description=__doc__)
    for name in ('prefix', 'pcdir', 'work', 'consumer-dir', 'cxx', 'version'):
        p.add_argument(f'--{name}', required=True)
    p.add_argument('--sanitize', default='')
    p.add_argument('--expect-static', type=on, default=False)
    sys.exit(main(check, p.parse_args()))
