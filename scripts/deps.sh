#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that building, running and testing KMW417 need,
# but only those that are missing, so a second run costs nothing.
#   scripts/deps.sh run    what building and running the program needs
#   scripts/deps.sh test   all of that, plus the test, benchmark, fuzzing,
#                          packaging, cross-compiling and documentation tools
set -euo pipefail

run_pkgs=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  xvfb xauth xdotool x11-utils imagemagick libx11-dev qt6-wayland
  python3
)
test_pkgs=(
  clang libclang-rt-14-dev clang-format clang-tidy
  libgtest-dev libgmock-dev libbenchmark-dev libxtst-dev libxdamage-dev
  qt6-qpa-plugins
  appstream desktop-file-utils dpkg-dev file lintian man-db ccache valgrind
  g++-mingw-w64-x86-64 wine64 locales
  g++-mingw-w64-i686-posix wine wine32:i386
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi openbox
  python3
  nsis unzip
  g++-s390x-linux-gnu g++-aarch64-linux-gnu qemu-user
  doxygen
)

case "${1:-test}" in
  run) want=("${run_pkgs[@]}") ;;
  test) want=("${run_pkgs[@]}" "${test_pkgs[@]}") ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
echo "Installing missing Debian packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# The 32-bit Wine (wine32:i386) comes from the i386 architecture, which a
# 64-bit Debian does not list until it is added.
if printf '%s\n' "${missing[@]}" | grep -q ':i386$' &&
  ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo[@]}" dpkg --add-architecture i386
fi
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
