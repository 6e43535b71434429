#!/usr/bin/env bash
# Builds the three programs and prints the repository's sample document with
# tshdrv, using the PK fonts that samples/fonts holds. The printer stream
# lands in build/sample/sample.tos.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target tshdrv epsdrv necdrv
mkdir -p build/sample
cp samples/sample.dvi build/sample/
TEXFONTS="$top/samples/fonts/" FONTLIST=PK build/programs/tshdrv build/sample/sample
ls -l build/sample/sample.tos
