#!/usr/bin/env bash
# bench/run.sh [--quick] [--build] [bench.py options]: builds the programs and the
# micro-benchmarks in Release (build-bench), makes the documents and fonts,
# times tshdrv, epsdrv and necdrv against dvips + Ghostscript, dvipng and the
# floor, and prints the table (also build-bench/benchdata/bench-results.md
# and .json), then each program's micro-benchmarks (build-bench/bench/
# tshbench, epsbench, necbench; results also in benchdata/micro-*.json).
# --quick: one run on the 30-page document, no pipelines, the
# micro-benchmarks briefly; what the test command runs to show it works.
# --build: only the build, which the test command makes ahead of the run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

pkgs=(cmake g++ libbenchmark-dev texlive-binaries texlive-base texlive-latex-base
  texlive-fonts-recommended ghostscript dvipng strace python3)
source "$top/scripts/needpkgs.sh"
needpkgs run.sh "${pkgs[@]}"

quick=0
buildonly=0
args=()
for a in "$@"; do
  case "$a" in
    --quick) quick=1 ;;
    --build) buildonly=1 ;;
    *) args+=("$a") ;;
  esac
done

build=$top/build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DDRV_BENCH=ON -DDRV_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
[ $buildonly = 1 ] && exit 0

if [ $quick = 1 ]; then
  python3 bench/bench.py "$build" --runs 1 --docs plain30 --no-competitors "${args[@]}"
  for p in tsh eps nec; do "$build/bench/${p}bench" --benchmark_min_time=0.01 >/dev/null; done
  echo "run.sh: micro-benchmarks ran"
else
  python3 bench/bench.py "$build" "${args[@]}"
  for p in tsh eps nec; do
    "$build/bench/${p}bench" --benchmark_out="$build/benchdata/micro-$p.json" --benchmark_out_format=json
  done
fi
