#!/usr/bin/env bash
# The Debian package passes lintian without errors.  Warnings are printed for
# the log.
# usage: check_package_lintian.sh PACKAGE_DIR
set -euo pipefail
shopt -s nullglob
packages=("$1"/meltro_*.deb)
if [ ${#packages[@]} -ne 1 ]; then
  echo "expected one meltro package in $1, found ${#packages[@]}" >&2
  exit 1
fi
lintian --fail-on error --no-tag-display-limit "${packages[0]}"
