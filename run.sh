#!/usr/bin/env bash
# Sets up what is missing, builds in Release and runs the program's main job.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-dependencies.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc 2>/dev/null || echo 2)"

exec build/release/examples/point_demo
