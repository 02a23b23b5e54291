#!/usr/bin/env bash
# Installs the Debian packages that building and testing hene needs, where missing.
# Works as root, or as a normal user through sudo.
set -euo pipefail

packages=(cmake ninja-build g++ clang-format clang-tidy libncurses-dev libcli11-dev libgtest-dev libbenchmark-dev clang gnuplot-nox
          nlohmann-json3-dev pybind11-dev python3-dev python3-numpy python3-pandas python3-matplotlib python3-distributed
          pkg-config libnlopt-cxx-dev libeigen3-dev libpagmo-dev)

# Installs those of the packages named that are missing.
install() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  echo "Installing: ${missing[*]}" >&2
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}"
}

install "${packages[@]}"
# The sanitizers' and libFuzzer's runtime is packaged for each clang version:
# the one of the clang installed (Debian 12 has 14, later releases more).
clang_major=$(clang --version | sed -n 's/.*clang version \([0-9][0-9]*\).*/\1/p' | head -n 1)
install "libclang-rt-${clang_major}-dev"
