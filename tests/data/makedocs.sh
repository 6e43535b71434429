#!/usr/bin/env bash
# makedocs.sh SRCDIR OUTDIR: every SRCDIR/*.tex through plain TeX and every
# SRCDIR/*.ltx through LaTeX, DVI files into OUTDIR. Documents whose DVI file
# is newer than their source are not made again.
set -euo pipefail
src=$1
out=$2
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
made=0
for f in "$src"/*.tex "$src"/*.ltx; do
  [ -e "$f" ] || continue
  base=$(basename "$f"); base=${base%.*}
  if [ -e "$out/$base.dvi" ] && [ "$out/$base.dvi" -nt "$f" ]; then continue; fi
  case "$f" in
    *.tex) engine=tex ;;
    *) engine=latex ;;
  esac
  cp "$f" "$work/"
  (cd "$work" && $engine -interaction=nonstopmode -halt-on-error "$(basename "$f")" > "$base.out" 2>&1) || {
    echo "makedocs: $engine failed on $f" >&2; cat "$work/$base.out" >&2; exit 1; }
  # LaTeX documents with cross references are run twice.
  if [ $engine = latex ]; then
    (cd "$work" && latex -interaction=nonstopmode -halt-on-error "$(basename "$f")" > /dev/null 2>&1)
  fi
  cp "$work/$base.dvi" "$out/$base.dvi"
  made=$((made + 1))
done
echo "makedocs: $made made, in $out"
