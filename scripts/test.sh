#!/usr/bin/env bash
# Installs what the tests need (Debian packages, as root), builds the programs
# and the tests three times (g++, clang, then g++ with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test in each build.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

# Every Debian package the tests use: TeX Live and its fonts (documents,
# METAFONT, mktexpk, ps2pk, vptovf, dvitype; TikZ and PSTricks for pictures), kpathsea, libpng and cairo,
# CUPS and libcups for the filter and its tests, groff for the manual pages,
# dpkg-dev for the Debian package's library dependencies, Ghostscript,
# dvips, dvipng and poppler as references, clang and its tools, GoogleTest
# and Google Benchmark; strace and Python for the benchmark's short run.
pkgs=(cmake g++ clang clang-format clang-tidy libclang-rt-14-dev pkg-config
  libgtest-dev libbenchmark-dev libkpathsea-dev libpng-dev libcairo2-dev
  texlive-binaries texlive-base texlive-latex-base texlive-latex-recommended
  texlive-fonts-recommended texlive-pictures texlive-pstricks lmodern ghostscript dvipng poppler-utils
  cups cups-client cups-bsd libcups2-dev groff dpkg-dev strace python3)
source "$top/scripts/needpkgs.sh"
needpkgs test.sh "${pkgs[@]}"

# No folder includes a header of a folder above it.
bash scripts/layers.sh

jobs=$(nproc)
data="$top/build/testdata"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRV_WERROR=ON -DDRV_TESTDATA="$data" >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest -j"$jobs" --output-on-failure --timeout 600)

# The same tree with clang as well, warnings as errors: each compiler warns
# where the other does not.
CXX=clang++ cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRV_WERROR=ON \
  -DDRV_TESTDATA="$data" >/dev/null
cmake --build build-clang -j"$jobs"
# The later test runs start the tests that took longest in the first one
# first (ctest's cost data), so that none of them is left to run alone at
# the end.
costs() {
  mkdir -p "$1/Testing/Temporary"
  cp build/Testing/Temporary/CTestCostData.txt "$1/Testing/Temporary/" 2>/dev/null || true
}
costs build-clang
(cd build-clang && ctest -j"$jobs" --output-on-failure --timeout 600)

# The benchmark once, briefly, to show that it still runs; nothing is timed
# against a limit.
bash bench/run.sh --quick

# A short fuzzing run from the seed inputs, where clang and its fuzzer
# runtime are at hand.
probe=$(mktemp -d)
printf 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n' > "$probe/p.cpp"
if command -v clang++ >/dev/null && clang++ -fsanitize=fuzzer "$probe/p.cpp" -o "$probe/p" 2>/dev/null; then
  bash scripts/fuzz.sh 15
else
  echo "test.sh: no clang fuzzer runtime here; fuzzing skipped"
fi
rm -rf "$probe"

cmake -S . -B build-san -DCMAKE_BUILD_TYPE=Debug -DDRV_SANITIZE=ON -DDRV_TESTDATA="$data" >/dev/null
cmake --build build-san -j"$jobs"
costs build-san
(cd build-san && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest -j"$jobs" --output-on-failure --timeout 600)
