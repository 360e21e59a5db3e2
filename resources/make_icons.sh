#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the main icon from kmw417.svg into the six PNG sizes whose pixels
# the program builds in (256, 128, 64, 48, 32 and 16 pixels, 32-bit RGBA) and
# the Windows icon kmw417.ico that holds all six. A developer's tool: the
# build uses the committed files and never runs this.
#   Needs: rsvg-convert (librsvg2-bin), convert (imagemagick), icotool (icoutils)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sizes=(256 128 64 48 32 16)

for tool in rsvg-convert convert icotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "make_icons.sh: $tool is missing; install it with" >&2
    echo "  apt-get install librsvg2-bin imagemagick icoutils" >&2
    exit 1
  fi
done

for s in "${sizes[@]}"; do
  # Each size is rendered from the drawing itself rather than scaled down
  # from a larger bitmap, so small sizes stay sharp. PNG32 forces 8-bit RGBA
  # even where a size happens to be fully opaque or grey.
  rsvg-convert -w "$s" -h "$s" "$here/kmw417.svg" |
    convert png:- -strip PNG32:"$here/icons/$s.png"
done

# The 256-pixel image is stored as PNG (as Windows expects from Vista on),
# the smaller ones as 32-bit bitmaps with their alpha channel.
icotool -c -o "$here/kmw417.ico" \
  --raw="$here/icons/256.png" \
  "$here/icons/128.png" "$here/icons/64.png" "$here/icons/48.png" \
  "$here/icons/32.png" "$here/icons/16.png"

echo "wrote ${sizes[*]/%/.png} to $here/icons and $here/kmw417.ico"
