#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Configures, builds, runs and installs the consumer project, which takes
in the library one way (--takes-in): through the installed CMake package,
checking that the package came from the scratch prefix, not from this
build tree or the system; through add_subdirectory of a copy of forexsrs/
alone (--source-dir holds the copy, consumer_vendored.py makes it); or the
whole repository with add_subdirectory or FetchContent, with no option set
and with Qt, GoogleTest and Google Benchmark out of reach, so that
configuring fails if the repository looks for any of them. The consumer's
install must then hold only its own program, or with --install-asked the
library's files too (-DKMW417_INSTALL=ON) but never the program kmw417.
With --git-clone, FetchContent clones a fresh clone of the repository at
the tag the README names (made in the clone when the repository has none)."""

import argparse
import re
import shutil
import subprocess
import sys
from pathlib import Path

from support import expect_conversion, expect_version, fail, main, on, run

TAG = 'v1.1.0'


def cache_lines(work, pattern):
    text = (work / 'CMakeCache.txt').read_text(encoding='utf-8')
    return [line for line in text.splitlines() if re.match(pattern, line)]


def check(a):
    work = Path(a.work)
    shutil.rmtree(work, ignore_errors=True)
    flags = f'-fsanitize={a.sanitize}' if a.sanitize else ''
    config = a.config or 'Release'
    how = [f'-DCONSUMER_TAKES_IN={a.takes_in}']
    if a.takes_in == 'find_package':
        how += [f'-DCMAKE_PREFIX_PATH={a.prefix}', '-DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF',
                '-DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF']
    elif a.takes_in in ('add_subdirectory', 'whole_repository'):
        how.append(f'-DCONSUMER_SOURCE_DIR={a.source_dir}')
    elif a.git_clone:
        clone = Path(f'{work}-clone')
        shutil.rmtree(clone, ignore_errors=True)
        run('git', 'clone', '--quiet', '--no-local', a.source_dir, clone)
        has_tag = subprocess.run(['git', '-C', clone, 'rev-parse', '--verify', '--quiet', f'refs/tags/{TAG}'],
                                 stdout=subprocess.DEVNULL).returncode == 0
        if not has_tag:
            print(f"the repository has no tag {TAG} yet: tagging the clone's HEAD")
            run('git', '-C', clone, '-c', 'user.name=test', '-c', 'user.email=test@example.invalid', 'tag', TAG)
        how += [f'-DCONSUMER_GIT_REPOSITORY=file://{clone}', f'-DCONSUMER_GIT_TAG={TAG}']
    else:
        # A local checkout stands in for the download, as FetchContent allows.
        how += [f'-DFETCHCONTENT_SOURCE_DIR_KMW417={a.source_dir}', '-DFETCHCONTENT_FULLY_DISCONNECTED=ON']
    whole = a.takes_in in ('whole_repository', 'FetchContent')
    if whole:
        # Qt, GoogleTest and Google Benchmark are not to be looked for: a
        # find_package of any of them fails the configure, and the system's
        # prefixes are out of the search path altogether.
        how += ['-DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON', '-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON',
                '-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON', '-DCMAKE_IGNORE_PREFIX_PATH=/usr']
        if a.install_asked:
            how.append('-DKMW417_INSTALL=ON')
    run(a.cmake, '-S', a.consumer_dir, '-B', work, '-G', a.generator, f'-DCMAKE_CXX_COMPILER={a.cxx}',
        f'-DCMAKE_BUILD_TYPE={config}', f'-DCONSUMER_CXX_STANDARD={a.cxx_standard}', *how,
        f'-DCMAKE_CXX_FLAGS={flags}', f'-DCMAKE_EXE_LINKER_FLAGS={flags}',
        f'-DCONSUMER_EXPECT_STATIC={"ON" if a.expect_static else "OFF"}')

    if a.takes_in == 'find_package':
        found = Path(cache_lines(work, r'ForExSRs_DIR:')[0].split('=', 1)[1]).resolve()
        real_prefix = Path(a.prefix).resolve()
        if real_prefix not in found.parents:
            fail(f'find_package(ForExSRs) found {found}, not the package under {real_prefix}')
    if whole:
        # Nothing was searched for: a find_package leaves its <Package>_DIR
        # in the cache, found or not.
        searched = cache_lines(work, r'(Qt6|GTest|benchmark|X11)[A-Za-z0-9_]*_DIR:')
        if searched:
            fail('taking in the whole repository looked for packages it does not need:\n' + '\n'.join(searched))

    run(a.cmake, '--build', work, '--config', config)
    programs = sorted(p for p in work.rglob('*') if p.name in ('forexsrs_consumer', 'forexsrs_consumer.exe'))
    if not programs:
        fail(f'no forexsrs_consumer was built in {work}')
    output = run(programs[0], capture=True)
    expect_conversion(output)
    expect_version(output, a.version)

    if whole:
        # Neither the program nor the tests were built.
        built = sorted(str(p) for p in work.rglob('*') if p.is_file() and '/_deps/kmw417-src/' not in str(p)
                       and re.search(r'/(kmw417|[A-Za-z0-9_]+_test|forexsrs_bench)(\.exe)?$', str(p)))
        if built:
            fail('taking in the whole repository built more than the library:\n' + '\n'.join(built))
        installed = work / 'installed'
        run(a.cmake, '--install', work, '--config', config, '--prefix', installed)
        files = sorted(p.relative_to(installed).as_posix() for p in installed.rglob('*') if p.is_file())
        listed = '\n'.join(files)
        if a.install_asked:
            for needed in ('include/forexsrs/forexsrs.h', 'include/forexsrs/version.h'):
                if needed not in files:
                    fail(f"KMW417_INSTALL=ON, but the consumer's install lacks {needed}:\n{listed}")
            if not any(f.endswith('cmake/ForExSRs/ForExSRsConfig.cmake') for f in files) or \
                    not any(f.endswith('pkgconfig/forexsrs.pc') for f in files):
                fail(f"KMW417_INSTALL=ON, but the consumer's install lacks the CMake package or forexsrs.pc:\n{listed}")
            if any(f.startswith('bin/kmw417') or 'applications/' in f or 'metainfo/' in f for f in files):
                fail(f"the consumer's install holds the program kmw417, which it never asked for:\n{listed}")
        else:
            extra = [f for f in files if not re.fullmatch(r'bin/forexsrs_consumer(\.exe)?', f)]
            if extra:
                fail("the consumer's install holds files of the library it never asked for:\n" + '\n'.join(extra))


if __name__ == '__main__':
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument('--takes-in', required=True,
                   choices=('find_package', 'add_subdirectory', 'whole_repository', 'FetchContent'))
    for name in ('cmake', 'work', 'consumer-dir', 'generator', 'cxx', 'cxx-standard', 'version'):
        p.add_argument(f'--{name}', required=True)
    for name in ('prefix', 'source-dir', 'config', 'sanitize'):
        p.add_argument(f'--{name}', default='')
    for name in ('expect-static', 'install-asked', 'git-clone'):
        p.add_argument(f'--{name}', type=on, default=False)
    sys.exit(main(check, p.parse_args()))
