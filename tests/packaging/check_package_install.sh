#!/usr/bin/env bash
# The Debian package, unpacked with dpkg -x into a temporary root, is whole
# and runs from there with nothing of the source or build tree: the tool finds
# its grid and its library, and the desktop programs start and find their
# settings.  Installed by dpkg into another root, its postinst makes the
# settings key, an upgrade keeps it, and a purge removes it.
# usage: check_package_install.sh PACKAGE_DIR BUILT_MELTRO
set -uo pipefail
shopt -s nullglob
package_dir=$1 built_meltro=$2
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

packages=("$package_dir"/meltro_*.deb)
if [ ${#packages[@]} -ne 1 ]; then
  echo "expected one meltro package in $package_dir, found ${#packages[@]}" >&2
  exit 1
fi
package=${packages[0]}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
dpkg -x "$package" "$root" || { echo "dpkg -x failed" >&2; exit 1; }
dpkg-deb -e "$package" "$work/control" || { echo "dpkg-deb -e failed" >&2; exit 1; }

# A clean environment: no library path, no settings, no display.
clean_env=(env -i PATH=/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8)
mkdir -p "$work/home"

# --- What the package holds.
libs=("$root"/usr/lib/libmeltro.so.[2] "$root"/usr/lib/*/libmeltro.so.[2])
[ ${#libs[@]} -eq 1 ] || fail "libmeltro.so.2 not found once below usr/lib (${#libs[@]})"
for file in usr/bin/meltro usr/bin/brelka usr/bin/brelka-install-settings usr/bin/pruvan \
            usr/libexec/brelka/brelka-file-worker \
            usr/include/meltro.h usr/include/meltro_gda2020.h usr/include/meltro_area_of_use.h \
            usr/include/meltro_angle_text.h usr/include/meltro_packed_angle.h usr/include/meltro_zone.h \
            usr/include/meltro_output_header.h \
            usr/share/meltro/grids/A66_National_13_09_01.gsb \
            usr/share/meltro/grids/A66_National_13_09_01.README.md \
            usr/share/doc/meltro/copyright usr/share/doc/meltro/changelog.Debian.gz \
            usr/share/man/man1/meltro.1.gz usr/share/man/man1/brelka.1.gz \
            usr/share/man/man1/pruvan.1.gz usr/share/man/man1/brelka-install-settings.1.gz \
            usr/share/bash-completion/completions/meltro \
            usr/share/applications/com.corvell.Brelka.desktop \
            usr/share/applications/com.corvell.Pruvan.desktop \
            usr/share/metainfo/com.corvell.Brelka.metainfo.xml \
            usr/share/icons/hicolor/scalable/apps/com.corvell.Brelka.svg \
            usr/share/icons/hicolor/48x48/apps/com.corvell.Brelka.png \
            usr/share/icons/hicolor/scalable/apps/com.corvell.Pruvan.svg \
            usr/share/icons/hicolor/48x48/apps/com.corvell.Pruvan.png; do
  [ -f "$root/$file" ] || fail "the package lacks /$file"
done
if [ ${#libs[@]} -eq 1 ]; then
  soname=$(objdump -p "${libs[0]}" | awk '$1 == "SONAME" { print $2 }')
  [ "$soname" = libmeltro.so.2 ] || fail "libmeltro's soname is '$soname'"
fi
for page in "$root"/usr/share/man/man1/*.gz; do
  gzip -t "$page" || fail "$(basename "$page") is not gzip-compressed"
  warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "the installed $(basename "$page") has warnings: $warnings"
done

# --- The control data: Depends came from the libraries linked, other
# packages may depend on libmeltro through shlibs, and the library cache is
# rebuilt by trigger.  Nothing below /etc is shipped: the settings key is the
# postinst's.
depends=$(awk -F': ' '$1 == "Depends" { print $2 }' "$work/control/control")
for library_package in libc6 libstdc++6 libqt6widgets6 libqt6core6; do
  [[ $depends == *"$library_package"* ]] || fail "Depends lacks $library_package: $depends"
done
grep -qE '^libmeltro 2 meltro' "$work/control/shlibs" 2>/dev/null || fail "no shlibs entry for libmeltro 2"
grep -qx 'activate-noawait ldconfig' "$work/control/triggers" 2>/dev/null || fail "no ldconfig trigger"
[ ! -e "$root/etc" ] || fail "the package ships files below /etc: $(find "$root/etc")"

# --- Programs find their library through a path relative to themselves,
# never through the build tree.
for program in "$root"/usr/bin/* "$root"/usr/libexec/brelka/* "${libs[@]}"; do
  search=$(readelf -d "$program" | grep -E 'R(UN)?PATH' | sed 's/.*\[\(.*\)\]/\1/')
  IFS=: read -r -a entries <<< "$search"
  for entry in "${entries[@]}"; do
    [[ $entry == '$ORIGIN'* ]] || fail "$(basename "$program") searches libraries in $entry"
  done
done
resolved=$("${clean_env[@]}" ldd "$root/usr/bin/meltro" | awk '$1 == "libmeltro.so.2" { print $3 }')
[[ $resolved == "$root"/* ]] || fail "the installed meltro loads libmeltro from '$resolved'"

# --- The tool transforms a point with its own grid, as the built tool does.
grid="$root/usr/share/meltro/grids/A66_National_13_09_01.gsb"
point=(point -27.301550 153.010225)
if installed=$("${clean_env[@]}" "$root/usr/bin/meltro" "${point[@]}" 2>&1); then
  [[ $installed == *"$grid"* ]] || fail "the installed meltro did not use its own grid: $installed"
  built=$("$built_meltro" "${point[@]}" --grid "$grid" 2>&1)
  [ "$installed" = "$built" ] || fail "installed and built meltro differ:
$installed
---
$built"
else
  fail "the installed meltro point failed: $installed"
fi
# Without its grid the tool says where it looked, and looks nowhere else.
cp -a "$root" "$work/bare"
rm -r "$work/bare/usr/share/meltro/grids"
if message=$("${clean_env[@]}" "$work/bare/usr/bin/meltro" "${point[@]}" 2>&1); then
  fail "meltro without its grid transformed the point all the same: $message"
else
  [[ $message == *"was not found"*"$work/bare/usr/share/meltro/grids"* ]] ||
    fail "meltro without its grid said: $message"
  looked=$(grep -c '^meltro:   /' <<< "$message")
  [ "$looked" -eq 1 ] || fail "meltro without its grid looked in $looked folders: $message"
fi
rm -rf "$work/bare"

# --- Brelka's file worker runs from there: it loads the installed library
# and ends when its input does.
"${clean_env[@]}" "$root/usr/libexec/brelka/brelka-file-worker" < /dev/null ||
  fail "the installed brelka-file-worker did not run"

# --- Installed by dpkg into a root of its own, the postinst makes the
# machine-wide key with the installed program, an upgrade keeps what the
# administrator changed, and a purge removes the key.  dpkg runs the scripts
# without a chroot, with DPKG_ROOT naming that root; the libraries they need
# are this machine's, hence --force-depends.
dpkg_root=$work/dpkg-root
mkdir -p "$dpkg_root"/var/lib/dpkg/{info,updates,triggers}
touch "$dpkg_root/var/lib/dpkg/status"
dpkg_in_root() {
  "${clean_env[@]}" PATH=/usr/sbin:/usr/bin:/sbin:/bin dpkg --root="$dpkg_root" --force-script-chrootless --force-depends "$@" \
    >>"$work/dpkg.out" 2>&1 || fail "dpkg $*: $(tail -5 "$work/dpkg.out")"
}
key="$dpkg_root/etc/xdg/Corvell/Brelka 2.0/2.1.ini"
dpkg_in_root --install "$package"
if [ -f "$key" ]; then
  # A key with every default and the six 7-parameter sets.
  output=$("${clean_env[@]}" "$root/usr/bin/brelka-install-settings" --config-dir "$dpkg_root/etc/xdg")
  [[ $output == *": 0 values created"* ]] || fail "the postinst's key was not whole: $output"
  grep -qF 'TransformationParameters\National%20AGD66\DX=-117.808' "$key" ||
    fail "the postinst's key lacks the national AGD66 set"
  # An upgrade keeps the administrator's value.
  sed -i 's/^Custom\\GeoPrecision=7$/Custom\\GeoPrecision=5/' "$key"
  dpkg_in_root --install "$package"
  grep -qxF 'Custom\GeoPrecision=5' "$key" || fail "an upgrade lost the administrator's GeoPrecision"
else
  fail "the postinst made no key at $key"
fi
dpkg_in_root --purge meltro
[ ! -e "$dpkg_root/etc/xdg/Corvell" ] || fail "the purge left $(find "$dpkg_root/etc/xdg/Corvell")"
[ ! -e "$dpkg_root/usr/bin/meltro" ] || fail "the purge left the programs"

# --- The desktop programs start.  Brelka, given a machine-wide key that this
# account may write, takes its settings from it: it writes its log where the
# key says and makes no Preferences.dat of its own.
"${clean_env[@]}" "$root/usr/bin/brelka-install-settings" --config-dir "$work/xdg" >/dev/null ||
  fail "brelka-install-settings could not make a key for this account"
data="$work/home/.local/share/Halvik/Brelka/2.1"
mkdir -p "$data"
# Runs a desktop program offscreen until FILE appears or LIMIT tenths of a
# second have passed; fails when it ends by itself first.
runs_until() {
  local file=$1 limit=$2 name=$3 pid tenths=0
  "${clean_env[@]}" XDG_CONFIG_DIRS="$work/xdg" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=offscreen \
    "${@:4}" >"$work/$name.out" 2>&1 &
  pid=$!
  while [ ! -s "$file" ] && kill -0 "$pid" 2>/dev/null && [ $tenths -lt "$limit" ]; do
    sleep 0.1
    tenths=$((tenths + 1))
  done
  sleep 0.5
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    wait "$pid" 2>/dev/null
  else
    wait "$pid"
    fail "$name ended by itself (status $?): $(cat "$work/$name.out")"
  fi
}
# A loaded machine may take its time.
runs_until "$data/Brelka.log" 300 brelka "$root/usr/bin/brelka"
[ -s "$data/Brelka.log" ] || fail "brelka wrote no log to $data"
[ ! -e "$data/Preferences.dat" ] || fail "brelka used Preferences.dat instead of the machine-wide key"
# Pruvan opens the installed grid; nothing of its own to wait for.
runs_until "$work/none" 20 pruvan "$root/usr/bin/pruvan" "$grid"

# --- Desktop integration as installed.
desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop-file-validate"
appstreamcli validate-tree --no-net "$root" >"$work/appstream.out" 2>&1 ||
  fail "appstreamcli validate-tree: $(cat "$work/appstream.out")"

[ $failures -eq 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "package $(basename "$package"): installed and run from $root"
