#!/usr/bin/env bash
# Builds the three programs and prints the repository's sample document with
# tshdrv, using the PK fonts that samples/fonts holds. The printer stream
# lands in build-sample/sample/sample.tos, a preview of each page as it will
# look on paper in build-sample/sample/sample-tos-N.png, all pages in
# build-sample/sample/sample.pdf.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
# What the build needs, on a fresh machine: the compiler and CMake,
# kpathsea, libpng and zlib; the sample's fonts come with it.
source "$top/scripts/needpkgs.sh"
needpkgs sample.sh cmake make g++ pkg-config libkpathsea-dev libpng-dev zlib1g-dev
cmake -S . -B build-sample -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRV_TESTS=OFF >/dev/null
cmake --build build-sample -j"$(nproc)" --target tshdrv epsdrv necdrv dotpreview
mkdir -p build-sample/sample
cp samples/sample.dvi build-sample/sample/
TEXFONTS="$top/samples/fonts/" FONTLIST=PK build-sample/programs/tshdrv build-sample/sample/sample
ls -l build-sample/sample/sample.tos
# What the printer puts on paper: every page on a letter sheet at 300 dpi.
build-sample/tools/dotpreview --pdf build-sample/sample/sample.pdf \
  build-sample/sample/sample.tos build-sample/sample
ls build-sample/sample/*.png build-sample/sample/sample.pdf
