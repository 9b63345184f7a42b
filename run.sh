#!/usr/bin/env bash
# Sets up what is missing, builds in Release and runs the program's main job:
# with a display, the desktop program Brelka; without one, the command-line
# tool transforms the sample point files from AGD66 to GDA94.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-dependencies.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc 2>/dev/null || echo 2)"

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]] && [[ -x build/release/app/brelka ]]; then
  # The first run for this user creates the settings key with every default
  # and the six 7-parameter sets.
  key="${XDG_CONFIG_HOME:-$HOME/.config}/Corvell/Brelka 2.0/2.1.ini"
  [[ -f "$key" ]] || build/release/app/brelka-install-settings
  exec build/release/app/brelka
fi

meltro=build/release/cli/meltro
samples=data/samples
mkdir -p build
output=$(mktemp -d build/samples-XXXXXX)
log="$output/meltro.log"

# Prints a command as it is typed, runs it, and keeps the worst exit status.
status=0
run() {
  printf '\n$ meltro'
  printf ' %q' "$@"
  printf '\n'
  "$meltro" "$@" || { rc=$?; (( rc > status )) && status=$rc; }
}

echo "Transforming the sample points from AGD66 to GDA94 with the national grid"
echo "(points outside the grid with the 7-parameter set \"AGD66 - GDA94 (National)\")."
echo "Output folder: $output"

for sample in "$samples/agd66_stations.dat" "$samples/agd66_stations.csv"; do
  name=$(basename "$sample")
  stem=${name%.*}
  extension=${name##*.}
  run file --log "$log" --header \
    "$sample" "$output/${stem}_gda94.$extension"
  run file --log "$log" --header --out-coords grid \
    "$sample" "$output/${stem}_mga94.$extension"
done
run file --log "$log" --header --in-coords grid --out-coords grid \
  "$samples/amg66_marks.csv" "$output/amg66_marks_mga94.csv"
run file --log "$log" --header --in-coords grid \
  "$samples/amg66_marks.csv" "$output/amg66_marks_gda94.csv"
# The cadastral, survey-control and adjustment formats, each into its own.
run file --log "$log" --in-coords grid --out-coords grid \
  "$samples/cadastre_amg66_zone56.kif" "$output/cadastre_mga94.kif"
run file --log "$log" "$samples/control_marks_agd66.man" "$output/control_marks_gda94.man"
run file --log "$log" "$samples/adjustment_agd66_geographic.res" "$output/adjustment_gda94.res"
run file --log "$log" --in-coords grid --out-coords grid \
  "$samples/adjustment_amg66_zone56.res" "$output/adjustment_mga94.res"

for result in "$output"/*gda94* "$output"/*mga94*; do
  [[ -f "$result" ]] || continue
  printf '\n==> %s <==\n' "$result"
  cat "$result"
done

printf '\n==> %s <==\n' "$log"
cat "$log"
exit "$status"
