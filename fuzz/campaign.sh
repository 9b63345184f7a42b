#!/usr/bin/env bash
# A fuzzing campaign: every fuzz target for MINUTES minutes of its own, as
# many at once as the machine has cores, in an AddressSanitizer +
# UndefinedBehaviorSanitizer build made for speed.  Each target starts from
# its seeds and what earlier campaigns kept in fuzz/corpus/<target>/; at
# the end the inputs that reach something the seeds do not are kept there,
# minimised.  A finding (a crash, a leak, a hang, memory beyond the limit)
# is saved in fuzz/findings/<target>/ and the target goes on for the rest
# of its time.  One line per target at the end: runs, runs a second,
# coverage, findings.
#
#   fuzz/campaign.sh MINUTES [TARGET...]
#
# MELTRO_FUZZ_BUILD names the build folder (build/fuzz by default).
set -euo pipefail

usage() {
  echo "usage: fuzz/campaign.sh MINUTES [TARGET...]" >&2
  exit 2
}
[[ $# -ge 1 ]] || usage
minutes=$1
shift
[[ $minutes =~ ^[0-9]+$ && $minutes -gt 0 ]] || { echo "MINUTES must be a whole number above 0: $minutes" >&2; exit 2; }

cd "$(dirname "$0")/.."
root=$(pwd)
build=${MELTRO_FUZZ_BUILD:-build/fuzz}
cores=$(nproc 2>/dev/null || echo 2)

if ! command -v clang++ >/dev/null; then scripts/install-dependencies.sh; fi
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMELTRO_SANITIZE=ON -DMELTRO_BUILD_FUZZ=ON -DMELTRO_BUILD_TESTS=OFF \
  -DMELTRO_BUILD_APP=OFF -DMELTRO_BUILD_BENCH=OFF -DMELTRO_BUILD_CLI=OFF >/dev/null
cmake --build "$build" -j "$cores" >/dev/null

manifest="$build/fuzz-targets.txt"
[[ -s $manifest ]] || { echo "no fuzz targets in $manifest" >&2; exit 1; }
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# One target for its whole time: runs again after a finding, until the
# time is spent (or after 20 findings, which would be one fault met again
# and again).
run_target() {
  local name=$1 program=$2 seeds=$3 dict=$4
  local work="$build/campaign/$name" kept="$root/fuzz/corpus/$name" findings="$root/fuzz/findings/$name"
  rm -rf "$work"
  mkdir -p "$work/new" "$kept" "$findings"
  local dict_option=()
  [[ -n $dict ]] && dict_option=("-dict=$dict")
  local started end now runs=0 found=0 log
  started=$(date +%s)
  end=$((started + minutes * 60))
  : >"$work/stats"
  while now=$(date +%s); [[ $now -lt $end && $found -lt 20 ]]; do
    log="$work/log.$runs"
    if "$program" -max_total_time=$((end - now)) -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$findings/" "${dict_option[@]}" \
      "$work/new" "$kept" "$seeds" >"$log" 2>&1; then
      :
    else
      found=$((found + 1))
    fi
    grep -h '^stat::number_of_executed_units' "$log" | awk '{print $2}' >>"$work/stats" || true
    grep -h 'cov: ' "$log" | tail -1 >"$work/coverage" || true
    runs=$((runs + 1))
  done
  local seconds=$(($(date +%s) - started))

  # Keep, minimised, what reaches beyond the seeds: the seeds go first
  # into the merge and are taken out after it.
  local merged="$work/merged"
  mkdir -p "$merged"
  cp -r "$seeds"/. "$merged"/
  ls -A "$merged" | sort >"$work/seed-names"
  "$program" -merge=1 -max_len=8192 -timeout=10 -rss_limit_mb=2048 "$merged" "$kept" "$work/new" \
    >"$work/merge.log" 2>&1 || true
  rm -rf "$kept"
  mkdir -p "$kept"
  comm -23 <(ls -A "$merged" | sort) "$work/seed-names" | while read -r file; do mv "$merged/$file" "$kept/"; done

  local executed coverage features
  executed=$(awk '{s += $1} END {print s + 0}' "$work/stats")
  coverage=$(grep -o 'cov: [0-9]*' "$work/coverage" | awk '{print $2}')
  features=$(grep -o 'ft: [0-9]*' "$work/coverage" | awk '{print $2}')
  printf '%-28s %12s %10s %8s %8s %9s %6s\n' "$name" "$executed" \
    "$((executed / (seconds > 0 ? seconds : 1)))" "${coverage:-?}" "${features:-?}" "$found" \
    "$(ls -A "$kept" | wc -l)" >"$work/summary"
}

pids=()
names=()
while IFS='|' read -r name program seeds dict; do
  [[ -n $name ]] || continue
  if [[ $# -gt 0 ]] && ! printf '%s\n' "$@" | grep -qx "$name"; then continue; fi
  while [[ $(jobs -rp | wc -l) -ge $cores ]]; do wait -n || true; done
  echo "$(date +%H:%M:%S) $name for $minutes min" >&2
  run_target "$name" "$program" "$seeds" "$dict" &
  pids+=($!)
  names+=("$name")
done <"$manifest"
wait || true

printf '%-28s %12s %10s %8s %8s %9s %6s\n' target runs runs/s cov features findings kept
for name in "${names[@]}"; do
  cat "$build/campaign/$name/summary" 2>/dev/null || echo "$name: no summary (see $build/campaign/$name)"
done
