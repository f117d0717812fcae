#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, when missing.
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config qt6-base-dev libgtest-dev libgmock-dev libpng-dev xvfb xauth)
# The converter reads the XML mark files of current GSSI units with expat.
packages+=(libexpat1-dev)
# Positions measured by GPS go to map metres through PROJ.
packages+=(libproj-dev)
# The GIS exports are written through GDAL; gdalinfo shows what they hold.
packages+=(libgdal-dev gdal-bin)
# clang and its runtime libraries (libFuzzer, sanitizers) build the fuzz targets.
packages+=(clang libclang-rt-14-dev)
# Filters, envelopes and migration of the radar traces go through FFTW.
packages+=(libfftw3-dev)
# The 3-D view of a slice volume uses Qt's data visualization module; VTK's
# Python bindings read our .vti exports back in the tests.
packages+=(qt6-datavisualization-dev python3-vtk9)
# Its CMake package needs Qt's OpenGL and QML modules, which it does not pull
# in; under Xvfb it draws with Mesa's software renderer (llvmpipe).
packages+=(libqt6opengl6-dev qt6-declarative-dev libgl1-mesa-dri)
# Tiled runs go to a Slurm cluster (a one-node one in the tests) or to GNU parallel.
packages+=(slurm-wlm munge parallel)
# karvel-cli draw labels its figures with FreeType glyphs of a sans font found through fontconfig.
packages+=(libfreetype-dev libfontconfig-dev fonts-dejavu-core)
# CI holds changed C++ lines to .clang-format (scripts/format-check.sh).
packages+=(clang-format)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
