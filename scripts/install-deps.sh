#!/usr/bin/env bash
# Installs the Debian packages that building and testing hene needs, where missing.
# Works as root, or as a normal user through sudo.
set -euo pipefail

packages=(cmake ninja-build g++ clang-format libncurses-dev libcli11-dev libgtest-dev libbenchmark-dev clang libclang-rt-14-dev gnuplot-nox
          nlohmann-json3-dev pybind11-dev python3-dev python3-numpy python3-pandas python3-matplotlib python3-distributed
          pkg-config libnlopt-cxx-dev libeigen3-dev libpagmo-dev)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}" >&2
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}"
