#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A copy of forexsrs/ alone, configured as a top-level project, installs the
same library package as the whole repository: the same headers, CMake
package and pkg-config file, byte for byte, and the library under the same
names. A consumer program is then built against that install, through the
CMake package and through pkg-config (as C++17), and run.

The whole repository's install is the install_tree test's prefix (its
fixture). Everything this test makes is in WORK, removed at the end, passed
or failed.

  consumer_lone_copy.py --source <repository> --full-prefix <install_tree prefix>
      --install-prefix <the whole repository's CMAKE_INSTALL_PREFIX>
      --work <scratch> --consumer-dir <tests/consumer> --cxx <compiler>
      --generator <generator> --config <build type> --shared ON|OFF
      --libdir <libdir> --includedir <includedir> --cmakedir <dir> --pcdir <dir>
      --version <x.y.z>
"""

import argparse
import filecmp
import os
import shutil
import subprocess
import sys
from pathlib import Path

EXPECTED_CONVERSION = 'sCalcUSD("100") at 0.666 = 150.15015015015'


def run(command, **kwargs):
    shown = " ".join(str(part) for part in command)
    print(f"$ {shown}", flush=True)
    result = subprocess.run([str(part) for part in command], text=True, capture_output=True, **kwargs)
    if result.returncode != 0:
        sys.stdout.write(result.stdout)
        sys.stderr.write(result.stderr)
        raise SystemExit(f"failed ({result.returncode}): {shown}")
    return result.stdout


def files_under(root):
    """Every file and symbolic link under root, relative to it."""
    return {path.relative_to(root) for path in root.rglob("*") if path.is_file() or path.is_symlink()}


def is_library_file(relative, args):
    """What of the whole repository's install belongs to the library package."""
    text = relative.as_posix()
    return (
        text.startswith(f"{args.includedir}/forexsrs/")
        or text.startswith(f"{args.cmakedir}/")
        or text == f"{args.pcdir}/forexsrs.pc"
        or (relative.parent.as_posix() == args.libdir and relative.name.startswith("libforexsrs."))
    )


def compare_installs(full, lone, args):
    full_files = {path for path in files_under(full) if is_library_file(path, args)}
    lone_files = files_under(lone)
    faults = []
    for path in sorted(full_files - lone_files):
        faults.append(f"the whole repository installs {path}, the lone copy does not")
    for path in sorted(lone_files - full_files):
        faults.append(f"the lone copy installs {path}, the whole repository does not")
    for path in sorted(full_files & lone_files):
        a, b = full / path, lone / path
        if a.is_symlink() or b.is_symlink():
            if not (a.is_symlink() and b.is_symlink() and os.readlink(a) == os.readlink(b)):
                faults.append(f"{path}: not the same symbolic link")
        elif path.parent.as_posix() == args.libdir and path.name.startswith("libforexsrs."):
            # The library is compiled from another path; its name and kind
            # are what must match.
            continue
        elif not filecmp.cmp(a, b, shallow=False):
            faults.append(f"{path}: the contents differ")
    if faults:
        raise SystemExit("the lone copy's install differs:\n  " + "\n  ".join(faults))
    if not any(path.name == "ForExSRsConfig.cmake" for path in lone_files):
        raise SystemExit("the lone copy installed no CMake package")
    print(f"the lone copy installs the same {len(lone_files)} files of the library package", flush=True)


def expect_output(output, version):
    if EXPECTED_CONVERSION not in output:
        raise SystemExit(f"expected '{EXPECTED_CONVERSION}' in:\n{output}")
    if f"ForExSRs {version} (" not in output:
        raise SystemExit(f"expected the release {version} in:\n{output}")


def main():
    parser = argparse.ArgumentParser()
    for name in ("source", "full-prefix", "install-prefix", "work", "consumer-dir", "cxx", "generator", "config", "shared", "libdir",
                 "includedir", "cmakedir", "pcdir", "version"):
        parser.add_argument(f"--{name}", required=True)
    args = parser.parse_args()
    shared = args.shared.upper() in ("ON", "1", "TRUE", "YES")
    work = Path(args.work)
    full = Path(args.full_prefix)
    if not (full / args.cmakedir / "ForExSRsConfig.cmake").exists():
        raise SystemExit(f"no installed tree of the whole repository at {full}")

    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    try:
        copy = work / "copy" / "forexsrs"
        shutil.copytree(Path(args.source) / "forexsrs", copy)
        lone = work / "lone_prefix"
        build = work / "lone_build"
        run([
            "cmake", "-S", copy, "-B", build, "-G", args.generator,
            f"-DCMAKE_CXX_COMPILER={args.cxx}",
            f"-DCMAKE_BUILD_TYPE={args.config}",
            f"-DBUILD_SHARED_LIBS={'ON' if shared else 'OFF'}",
            # The generated CMake files hold what the configured prefix
            # needs (for /usr, the way through a /lib -> /usr/lib link).
            f"-DCMAKE_INSTALL_PREFIX={args.install_prefix}",
            f"-DCMAKE_INSTALL_LIBDIR={args.libdir}",
            f"-DCMAKE_INSTALL_INCLUDEDIR={args.includedir}",
            f"-DFOREXSRS_INSTALL_CMAKEDIR={args.cmakedir}",
            f"-DFOREXSRS_INSTALL_PKGCONFIGDIR={args.pcdir}",
        ])
        run(["cmake", "--build", build, "--config", args.config])
        run(["cmake", "--install", build, "--config", args.config, "--prefix", lone])
        compare_installs(full, lone, args)

        environment = dict(os.environ, LC_ALL="C")
        if shared:
            environment["LD_LIBRARY_PATH"] = str(lone / args.libdir)

        # Through the CMake package.
        consumer_build = work / "consumer_find_package"
        command = [
            "cmake", "-S", args.consumer_dir, "-B", consumer_build, "-G", args.generator,
            f"-DCMAKE_CXX_COMPILER={args.cxx}", f"-DCMAKE_BUILD_TYPE={args.config}",
            f"-DCMAKE_PREFIX_PATH={lone}", "-DCONSUMER_TAKES_IN=find_package", "-DCONSUMER_CXX_STANDARD=17",
            f"-DCONSUMER_EXPECT_STATIC={'OFF' if shared else 'ON'}",
        ]
        run(command, env=environment)
        run(["cmake", "--build", consumer_build, "--config", args.config], env=environment)
        programs = [p for p in consumer_build.rglob("forexsrs_consumer") if p.is_file() and os.access(p, os.X_OK)]
        if not programs:
            raise SystemExit(f"no forexsrs_consumer built in {consumer_build}")
        output = run([programs[0]], env=environment)
        expect_output(output, args.version)
        print(output, end="", flush=True)

        # Through pkg-config, with nothing but the lone copy's .pc file in
        # sight.
        pkg_environment = dict(environment, PKG_CONFIG_LIBDIR=str(lone / args.pcdir))
        pkg_environment.pop("PKG_CONFIG_PATH", None)
        flags = run(["pkg-config", "--cflags", "--libs", "forexsrs"], env=pkg_environment).split()
        program = work / "consumer_pkg_config"
        define = [] if shared else ["-DCONSUMER_EXPECT_STATIC"]
        run([args.cxx, "-std=c++17", "-DCONSUMER_CXX_STANDARD=17", *define,
             Path(args.consumer_dir) / "main.cpp", *flags, "-o", program], env=pkg_environment)
        output = run([program], env=pkg_environment)
        expect_output(output, args.version)
        print(output, end="", flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
