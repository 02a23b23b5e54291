#!/usr/bin/env bash
# Installs what is missing, builds hene with its tests and its benchmarks (so
# that they cannot break unnoticed) in build and runs every test. With
# HENE_SANITIZE=ON the build uses AddressSanitizer and UBSan (in
# build-sanitize), without the benchmarks, which the ordinary build has
# compiled and run. scripts/run.sh builds in build-run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
sanitize=${HENE_SANITIZE:-OFF}
dir=build
benchmarks=ON
[ "$sanitize" = ON ] && dir=build-sanitize && benchmarks=OFF
cmake -S . -B "$dir" -G Ninja -DHENE_BUILD_TESTS=ON -DHENE_BUILD_BENCHMARKS="$benchmarks" \
  -DHENE_SANITIZE="$sanitize" -DHENE_PYTHON=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
cmake --build "$dir"
cd "$dir" && ctest --output-on-failure -j "$(nproc)" --timeout 300
