#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages the build and the tests need
# and that this machine does not have yet.
set -euo pipefail

packages=(
  cmake ninja-build g++ binutils pkg-config
  locales                          # a decimal-comma locale for the tests
  clang libclang-rt-dev            # sanitizer build and libFuzzer targets
  libgtest-dev libgmock-dev        # tests
  libbenchmark-dev                 # bench/
  libfmt-dev                       # fast, printf-identical number formatting
  qt6-base-dev                     # the desktop program
  dpkg-dev file lintian            # the Debian package: cpack's shlibdeps, its checks
  desktop-file-utils appstream     # desktop entry and AppStream validators
  bash-completion groff-base       # tests of meltro's completion and manual page
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; then
  "${sudo_cmd[@]}" apt-get update
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
