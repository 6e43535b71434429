#!/usr/bin/env bash
# fuzz.sh [SECONDS]: builds the libFuzzer targets with clang and runs each
# (DVI files, font files, VF files, and command-line words with a font
# substitution file, in each program; printer streams in
# dotpreview) for SECONDS (default 60) from
# the seed inputs in fuzz/corpus, with a fixed
# seed; an input that takes over a minute counts as a hang. New inputs go
# to build-fuzz/corpus; a crash leaves its input in
# build-fuzz/ and makes the script fail.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
secs=${1:-60}
command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is needed" >&2; exit 1; }
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRV_FUZZ=ON -DDRV_TESTS=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)"
for prog in tsh eps nec; do
  for t in dvi font vf arg; do
    mkdir -p build-fuzz/corpus/$t
    echo "fuzz.sh: ${t}fuzz_$prog"
    (cd build-fuzz && ./fuzz/${t}fuzz_$prog -close_fd_mask=3 -seed=1 -timeout=60 -max_total_time="$secs" \
       -artifact_prefix=./ corpus/$t "$top/fuzz/corpus/$t" 2>&1 | grep -E '^(Done|==|SUMMARY)' || true)
    if ls build-fuzz/crash-* build-fuzz/leak-* build-fuzz/timeout-* >/dev/null 2>&1; then
      echo "fuzz.sh: ${t}fuzz_$prog found a failing input" >&2; exit 1
    fi
  done
done
# dotpreview's decoders and views on printer streams.
mkdir -p build-fuzz/corpus/stream
echo "fuzz.sh: streamfuzz"
(cd build-fuzz && ./fuzz/streamfuzz -close_fd_mask=2 -seed=1 -timeout=60 -max_total_time="$secs" \
   -artifact_prefix=./ corpus/stream "$top/fuzz/corpus/stream" 2>&1 | grep -E '^(Done|==|SUMMARY)' || true)
if ls build-fuzz/crash-* build-fuzz/leak-* build-fuzz/timeout-* build-fuzz/oom-* >/dev/null 2>&1; then
  echo "fuzz.sh: streamfuzz found a failing input" >&2; exit 1
fi
