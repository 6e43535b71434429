#!/usr/bin/env bash
# Pictures against the dvips | gs pipeline: a 200-page LaTeX document, each
# page with text and an EPS figure of its own size, printed by epsdrv and by
# dvips | gs -sDEVICE=pbmraw at 240 x 216 dpi; and a 300-page document
# without pictures, whose run must cost what it cost before (its pages' quick
# scan for specials is the only new work). Each is run RUNS times (default
# 5); the median, minimum and maximum wall time and the peak memory (GNU
# time's maximum resident size) are printed.
#   bash bench/pictures.sh [BUILDDIR] [RUNS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$top/build-bench}")
runs=${2:-5}
if [ ! -x "$build/programs/epsdrv" ]; then
  cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DDRV_TESTS=OFF > /dev/null
  cmake --build "$build" -j"$(nproc)" --target epsdrv > /dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cat > plot.eps <<'EPS'
%!PS-Adobe-3.0 EPSF-3.0
%%BoundingBox: 0 0 144 72
newpath 0 0 moveto 144 72 lineto 2 setlinewidth stroke
newpath 36 36 20 0 360 arc fill
0.5 setgray 80 10 50 40 rectfill
0 setgray 0 0 144 72 rectstroke
EPS
{
  echo '\documentclass{article}\usepackage{graphicx}\pagestyle{empty}\begin{document}'
  for i in $(seq 0 199); do
    printf 'Page %d: some words of text above the figure.\\par\\includegraphics[width=%d.%din]{plot.eps}\\par Text below.\\newpage\n' \
      "$i" $((1 + i % 20 / 5)) $((i % 5 * 2))
  done
  echo '\end{document}'
} > figs.ltx
{
  echo '\documentclass{article}\begin{document}'
  for i in $(seq 1 300); do echo "Page $i of plain text with no pictures at all.\\newpage"; done
  echo '\end{document}'
} > plain.ltx
latex -interaction=nonstopmode figs.ltx > /dev/null
latex -interaction=nonstopmode plain.ltx > /dev/null
# Fonts made once, before anything is timed.
"$build/programs/epsdrv" -q figs > /dev/null 2>&1 || true

timed() {   # label command...: median, min, max seconds and peak KB
  local label=$1; shift
  local t=() m=()
  for _ in $(seq "$runs"); do
    sync
    /usr/bin/time -f "%e %M" -o time.out "$@" > /dev/null 2>&1 || true
    read -r s k < <(tail -n 1 time.out)
    t+=("$s"); m+=("$k")
  done
  printf '%s\n' "${t[@]}" | sort -n | awk -v l="$label" -v mk="$(printf '%s\n' "${m[@]}" | sort -n | tail -1)" \
    '{a[NR]=$1} END {printf "%-34s median %.3f s (%.3f-%.3f), peak %d KB\n", l, a[int((NR+1)/2)], a[1], a[NR], mk}'
}

timed "epsdrv, 200 pages with figures" "$build/programs/epsdrv" -q figs
timed "dvips | gs, 200 pages with figures" sh -c \
  'dvips -q -u /dev/null -t letter -mode epson -X 240 -Y 216 figs.dvi -o - |
   gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pbmraw -r240x216 -sPAPERSIZE=letter -sOutputFile=figs.pbm -'
timed "epsdrv, 300 pages without pictures" "$build/programs/epsdrv" -q plain
