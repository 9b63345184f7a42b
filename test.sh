#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test: once in a Release
# build, then the library's tests and the fuzz targets again in an
# AddressSanitizer + UndefinedBehaviorSanitizer build, and the tests of
# files transformed on several threads in a ThreadSanitizer build.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-dependencies.sh

jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build/release --output-on-failure -j "$jobs"

CC=clang CXX=clang++ cmake -S . -B build/sanitize -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug -DMELTRO_SANITIZE=ON -DMELTRO_BUILD_FUZZ=ON \
  -DMELTRO_BUILD_APP=OFF -DMELTRO_BUILD_BENCH=OFF
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize -L 'library|fuzz' --output-on-failure -j "$jobs"

# GCC's ThreadSanitizer: its run-time library is shared, so the library
# under test finds it as the test programs do.
CC=gcc CXX=g++ cmake -S . -B build/threads -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMELTRO_SANITIZE_THREADS=ON \
  -DMELTRO_BUILD_APP=OFF -DMELTRO_BUILD_BENCH=OFF -DMELTRO_BUILD_CLI=OFF
cmake --build build/threads -j "$jobs" --target record_threads_tests grid_paths_tests
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/threads -R '^(RecordThreads|GridPaths)\.' --output-on-failure -j "$jobs"
