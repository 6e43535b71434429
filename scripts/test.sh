#!/usr/bin/env bash
# Installs what the tests need (Debian packages, as root), builds the programs
# and the tests twice (plain, then with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test in both builds.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

need=()
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
[ -e /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
command -v tex >/dev/null || need+=(texlive-binaries texlive-base)
command -v mf >/dev/null || need+=(texlive-binaries texlive-base)
command -v latex >/dev/null || need+=(texlive-latex-base)
command -v dvitype >/dev/null || need+=(texlive-binaries)
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "test.sh: missing packages: ${need[*]} (run as root to install them)" >&2
    exit 1
  fi
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
fi

jobs=$(nproc)
data="$top/build/testdata"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRV_TESTDATA="$data" >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest -j"$jobs" --output-on-failure --timeout 600)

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
(cd build-san && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest -j"$jobs" --output-on-failure --timeout 600)
