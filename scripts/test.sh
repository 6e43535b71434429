#!/usr/bin/env bash
# Installs what the tests need (Debian packages, as root), builds the programs
# and the tests three times (g++, clang, then g++ with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test in each build; the benchmark
# briefly and the fuzz targets. The later trees are built behind the first's
# tests (build-logs/ holds their transcripts).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

# Every Debian package the tests use: TeX Live and its fonts (documents,
# METAFONT, mktexpk, ps2pk, vptovf, dvitype; TikZ and PSTricks for pictures), kpathsea, libpng and cairo,
# CUPS and libcups for the filter and its tests, groff for the manual pages,
# dpkg-dev for the Debian package's library dependencies, Ghostscript,
# dvips, dvipng and poppler as references, clang and its tools, GoogleTest
# and Google Benchmark; strace and Python for the benchmark's short run.
pkgs=(cmake make g++ clang clang-format clang-tidy libclang-rt-14-dev pkg-config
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

# Fuzzing where clang and its fuzzer runtime are at hand.
probe=$(mktemp -d)
printf 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n' > "$probe/p.cpp"
fuzz=0
if command -v clang++ >/dev/null && clang++ -fsanitize=fuzzer "$probe/p.cpp" -o "$probe/p" 2>/dev/null; then
  fuzz=1
fi
rm -rf "$probe"

# The trees after the first (clang, the benchmark, the sanitizers, the fuzz
# targets) are built one after the other behind the rest, at the lowest
# priority, so that they take only the time the first build and the test
# runs leave idle; each into its log. A step waits for its tree; a failed
# build shows its log and ends the command.
logs="$top/build-logs"
rm -rf "$logs"
mkdir -p "$logs"
behind() {   # behind NAME COMMAND...: one build of the chain
  local name=$1
  shift
  if "$@" >"$logs/$name.txt" 2>&1; then echo 0 >"$logs/$name.rc"; else echo 1 >"$logs/$name.rc"; fi
}
built() {   # built NAME: waits for the build NAME of the chain
  while [ ! -f "$logs/$1.rc" ]; do
    if ! kill -0 "$chain" 2>/dev/null && [ ! -f "$logs/$1.rc" ]; then
      echo "test.sh: the builds behind ended before the $1 build" >&2
      exit 1
    fi
    sleep 1
  done
  if [ "$(cat "$logs/$1.rc")" != 0 ]; then
    cat "$logs/$1.txt"
    echo "test.sh: the $1 build failed" >&2
    exit 1
  fi
}
set -m   # the chain in a process group of its own, ended with the command
(
  # The same tree with clang as well, warnings as errors: each compiler
  # warns where the other does not.
  behind clang nice -n 19 bash -c "CXX=clang++ cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDRV_WERROR=ON -DDRV_TESTDATA='$data' >/dev/null && cmake --build build-clang -j$jobs"
  behind bench nice -n 19 bash bench/run.sh --build
  behind san nice -n 19 bash -c "cmake -S . -B build-san -DCMAKE_BUILD_TYPE=Debug -DDRV_SANITIZE=ON \
    -DDRV_TESTDATA='$data' >/dev/null && cmake --build build-san -j$jobs"
  if [ $fuzz = 1 ]; then behind fuzz nice -n 19 bash scripts/fuzz.sh --build; fi
) &
chain=$!
set +m
trap 'kill -- -$chain 2>/dev/null || true' EXIT

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRV_WERROR=ON -DDRV_TESTDATA="$data" >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest -j"$jobs" --output-on-failure --timeout 600)

# The later test runs start the tests that took longest in the first one
# first (ctest's cost data), so that none of them is left to run alone at
# the end.
costs() {
  mkdir -p "$1/Testing/Temporary"
  cp build/Testing/Temporary/CTestCostData.txt "$1/Testing/Temporary/" 2>/dev/null || true
}

built clang
costs build-clang
(cd build-clang && ctest -j"$jobs" --output-on-failure --timeout 600)

# The benchmark once, briefly, to show that it still runs; nothing is timed
# against a limit.
built bench
bash bench/run.sh --quick

built san
costs build-san
(cd build-san && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest -j"$jobs" --output-on-failure --timeout 600)

# A short fuzzing run from the seed inputs.
if [ $fuzz = 1 ]; then
  built fuzz
  bash scripts/fuzz.sh 15
else
  echo "test.sh: no clang fuzzer runtime here; fuzzing skipped"
fi
