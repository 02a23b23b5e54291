#!/usr/bin/env bash
# Installs what is missing, builds hene and starts it. Arguments go to hene.
# It builds in build-run, without the tests; scripts/test.sh builds in build,
# so neither reconfigures the other's folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-run -G Ninja -DHENE_BUILD_TESTS=OFF -DHENE_PYTHON=ON >/dev/null
cmake --build build-run --target hene hene_python
exec ./build-run/hene "$@"
