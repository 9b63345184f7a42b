#!/usr/bin/env bash
# Renders the bitmap icons of the hicolor theme from the scalable ones.  Run
# after changing an SVG and commit the PNGs with it; the build only installs
# them.  Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for svg in scalable/*.svg; do
  id=$(basename "$svg" .svg)
  for size in 16 24 32 48 64 128 256; do
    mkdir -p "${size}x${size}"
    rsvg-convert --width "$size" --height "$size" "$svg" > "${size}x${size}/$id.png"
  done
done
