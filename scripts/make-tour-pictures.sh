#!/usr/bin/env bash
# Makes the pictures of the README's tour again, in doc/tour/: the design
# sheet of the tour's design and the plot of its sweep. Builds hene first
# (in build-run, as scripts/run.sh does) unless a program is given:
#   bash scripts/make-tour-pictures.sh [path/to/hene]
set -euo pipefail
cd "$(dirname "$0")/.."
hene=${1:-}
if [ -z "$hene" ]; then
  bash scripts/install-deps.sh
  cmake -S . -B build-run -G Ninja -DHENE_BUILD_TESTS=OFF -DHENE_PYTHON=ON >/dev/null
  cmake --build build-run --target hene
  hene=./build-run/hene
fi
mkdir -p doc/tour
"$hene" design --D 0.2 --R1 2 --R2 5 --L 40 --Lr 50 --G 1 --plot doc/tour/design-sheet.svg \
  > /dev/null
"$hene" sweep --D 0.2 --R1 0.5,1,2 --R2 5 --L 40 --Lr 20:300:5 --G 1 --out /dev/null \
  --plot doc/tour/sweep-lr.svg
echo "doc/tour/design-sheet.svg and doc/tour/sweep-lr.svg made"
