#!/usr/bin/env bash
# Installs what is missing, builds hene and starts it. Arguments go to hene.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DHENE_BUILD_TESTS=OFF -DHENE_PYTHON=ON >/dev/null
cmake --build build --target hene hene_python
exec ./build/hene "$@"
