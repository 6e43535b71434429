#!/usr/bin/env bash
# Pictures against the dvips | gs pipeline: a 200-page LaTeX document, each
# page with text and an EPS figure of its own size, and one with a TikZ
# picture on each of its 200 pages, printed by epsdrv and by
# dvips | gs -sDEVICE=pbmraw at 240 x 216 dpi; and a 300-page document
# without pictures, whose run must cost what it cost before (its pages' quick
# scan for specials is the only new work). Each is run RUNS times (default
# 5); the median, minimum and maximum wall time are printed, and so are the
# peak memory (largest resident size) of each process apart and of the
# processes of a run together, median, minimum and maximum over the runs: epsdrv and its Ghostscript (as the
# pictures' trace, -d1, reports them from the kernel's accounts), dvips and
# the gs it feeds (GNU time's maximum resident size of each).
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
  echo '\documentclass{article}\usepackage{tikz}\pagestyle{empty}\begin{document}'
  for i in $(seq 0 199); do
    printf 'Page %d: some words of text above the picture.\\par\\begin{tikzpicture}\\draw[thick] (0,0) -- (%d,2) -- (4,0) -- cycle; \\fill[gray] (1,1) circle (0.5); \\node at (2,3) {node %d};\\end{tikzpicture}\\par Text below.\\newpage\n' \
      "$i" $((1 + i % 5)) "$i"
  done
  echo '\end{document}'
} > tikz.ltx
{
  echo '\documentclass{article}\begin{document}'
  for i in $(seq 1 300); do echo "Page $i of plain text with no pictures at all.\\newpage"; done
  echo '\end{document}'
} > plain.ltx
latex -interaction=nonstopmode figs.ltx > /dev/null
latex -interaction=nonstopmode plain.ltx > /dev/null
latex -interaction=nonstopmode tikz.ltx > /dev/null
# Fonts made once, before anything is timed.
"$build/programs/epsdrv" -q figs > /dev/null 2>&1 || true
"$build/programs/epsdrv" -q tikz > /dev/null 2>&1 || true

timed() {   # label command...: median, min and max seconds
  local label=$1; shift
  local t=()
  for _ in $(seq "$runs"); do
    sync
    /usr/bin/time -f "%e" -o time.out "$@" > /dev/null 2>&1 || true
    t+=("$(tail -n 1 time.out)")
  done
  printf '%s\n' "${t[@]}" | sort -n | awk -v l="$label" \
    '{a[NR]=$1} END {printf "%-38s median %.3f s (%.3f-%.3f)\n", l, a[int((NR+1)/2)], a[1], a[NR]}'
}

megabytes() {   # KB, one a line on stdin: median (min-max) in MB
  sort -n | awk '{a[NR]=$1} END {printf "%.1f MB (%.1f-%.1f)", a[int((NR+1)/2)]/1024, a[1]/1024, a[NR]/1024}'
}

peaks() {   # label name1 [name2]: RUNS lines "kb1 [kb2]" on stdin; median (min-max)
  local f; f=$(mktemp)
  cat > "$f"
  local one two sum
  one=$(cut -d' ' -f1 "$f" | megabytes)
  if [ -z "${3:-}" ]; then
    printf '%-38s peak %s %s\n' "$1" "$2" "$one"
  else
    two=$(cut -d' ' -f2 "$f" | megabytes)
    sum=$(awk '{print $1 + $2}' "$f" | megabytes)
    printf '%-38s peak %s %s, %s %s, together %s\n' "$1" "$2" "$one" "$3" "$two" "$sum"
  fi
  rm -f "$f"
}

pipe() {   # dvips | gs of DOC (default figs), each under GNU time
  /usr/bin/time -f "%M" -o dvips.mem dvips -q -u /dev/null -t letter -mode epson -X 240 -Y 216 "${1:-figs}.dvi" -o - |
    /usr/bin/time -f "%M" -o gs.mem gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pbmraw -r240x216 \
      -sPAPERSIZE=letter -sOutputFile=figs.pbm -
}

timed "epsdrv, 200 pages with figures" "$build/programs/epsdrv" -q figs
timed "dvips | gs, 200 pages with figures" bash -c "$(declare -f pipe); pipe"
timed "epsdrv, 300 pages without pictures" "$build/programs/epsdrv" -q plain
timed "epsdrv, 200 pages with TikZ" "$build/programs/epsdrv" -q tikz
timed "dvips | gs, 200 pages with TikZ" bash -c "$(declare -f pipe); pipe tikz"

drvmem() {   # DOC: RUNS lines "epsdrv gs" in KB, from the pictures' trace
  for _ in $(seq "$runs"); do
    "$build/programs/epsdrv" -q -d1 "$1" 2>&1 > /dev/null | tr -d '\r' |
      sed -n 's/^.*gfx(): peak memory \([0-9]*\) KB, Ghostscript.s \([0-9]*\) KB$/\1 \2/p'
  done
}

pipemem() {   # DOC: RUNS lines "dvips gs" in KB
  for _ in $(seq "$runs"); do
    pipe "$1" > /dev/null 2>&1 || true
    echo "$(tail -n 1 dvips.mem) $(tail -n 1 gs.mem)"
  done
}

drvmem figs | peaks "epsdrv, 200 pages with figures" epsdrv gs
pipemem figs | peaks "dvips | gs, 200 pages with figures" dvips gs
for _ in $(seq "$runs"); do
  /usr/bin/time -f "%M" -o plain.mem "$build/programs/epsdrv" -q plain > /dev/null 2>&1 || true
  tail -n 1 plain.mem
done | peaks "epsdrv, 300 pages without pictures" epsdrv
drvmem tikz | peaks "epsdrv, 200 pages with TikZ" epsdrv gs
pipemem tikz | peaks "dvips | gs, 200 pages with TikZ" dvips gs
