#!/usr/bin/env bash
# Renders the editor's icon from resources/icons/quavertone-editor.svg into
# the PNG sizes that are installed and built into the program. Run it after
# changing the SVG and commit the PNGs with it; it needs rsvg-convert
# (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../resources/icons"
if ! command -v rsvg-convert >/dev/null; then
  echo "rsvg-convert is missing: apt-get install librsvg2-bin" >&2
  exit 1
fi
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" quavertone-editor.svg -o "quavertone-editor-$size.png"
done
