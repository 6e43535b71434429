#!/usr/bin/env bash
# fuzz.sh [--build] [SECONDS]: builds the libFuzzer targets with clang (only
# that with --build) and runs each
# (DVI files, font files, VF files, and command-line words with a font
# substitution file, in each program; printer streams in
# dotpreview) for SECONDS (default 60) from
# the seed inputs in fuzz/corpus, with a fixed
# seed; an input that takes over a minute counts as a hang. The targets run
# side by side. New inputs go to build-fuzz/corpus; a crash leaves its input
# in build-fuzz/ (named after the target) and makes the script fail.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
buildonly=0
if [ "${1:-}" = --build ]; then buildonly=1; shift; fi
secs=${1:-60}
command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is needed" >&2; exit 1; }
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRV_FUZZ=ON -DDRV_TESTS=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzztargets
[ $buildonly = 1 ] && exit 0
# Every target runs at once, each for SECS on a core of its own (a machine
# with fewer cores than targets shares them); each one's artifacts carry its
# name, and its transcript is shown when all have ended, in order.
logs=build-fuzz/logs
mkdir -p "$logs"
start() {   # start NAME KIND FDMASK
  mkdir -p "build-fuzz/corpus/$2"
  (cd build-fuzz && ./fuzz/$1 -close_fd_mask=$3 -seed=1 -timeout=60 -max_total_time="$secs" \
     -artifact_prefix="./$1-" "corpus/$2" "$top/fuzz/corpus/$2" >"logs/$1.txt" 2>&1 || true) &
}
targets=()
for prog in tsh eps nec; do
  for t in dvi font vf arg; do
    start ${t}fuzz_$prog $t 3
    targets+=(${t}fuzz_$prog)
  done
done
# dotpreview's decoders and views on printer streams.
start streamfuzz stream 2
targets+=(streamfuzz)
wait
failed=0
for name in "${targets[@]}"; do
  echo "fuzz.sh: $name"
  grep -E '^(Done|==|SUMMARY)' "$logs/$name.txt" || true
  kinds="crash leak timeout"
  [ "$name" = streamfuzz ] && kinds="$kinds oom"
  for k in $kinds; do
    if ls build-fuzz/$name-$k-* >/dev/null 2>&1; then
      echo "fuzz.sh: $name found a failing input" >&2
      failed=1
    fi
  done
done
exit $failed
