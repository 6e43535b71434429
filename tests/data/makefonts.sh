#!/usr/bin/env bash
# makefonts.sh OUTDIR [JOBFILE]: Computer Modern fonts made by METAFONT, as GF files and
# as the PK files gftopk makes from them, in the layout the programs search:
# OUTDIR/<dpi>/<name>.gf and OUTDIR/<dpi>/<name>.pk, where <dpi> is the
# integer nearest to the magnification number / 5.
#
#   167  tshdrv's base (magnification number 833: 166.6 dpi, square pixels)
#   240  epsdrv's base (1200: mode epson, 240 x 216)
#   360  necdrv's base (1800: mode nechi)
#   200, 288, 432: cmr10 at magstep 1 for each (1000, 1440, 2160)
#
# A JOBFILE replaces the list below with its own lines "dpi mode mag font"
# (mode tshdrv, epson or nechi; mag a METAFONT expression such as 1.2).
# Fonts already present (both files) are not made again. METAFONT runs from
# plain.mf and modes.mf found by kpsewhich, so no preloaded base is needed.
set -euo pipefail
out=${1:?usage: makefonts.sh OUTDIR [JOBFILE]}
joblist=${2:-}
[ -z "$joblist" ] || joblist=$(cd "$(dirname "$joblist")" && pwd)/$(basename "$joblist")
mkdir -p "$out"
out=$(cd "$out" && pwd)

for f in plain.mf modes.mf cmr10.mf; do
  kpsewhich "$f" > /dev/null || { echo "makefonts: $f not found by kpsewhich" >&2; exit 1; }
done
command -v mf > /dev/null && command -v gftopk > /dev/null ||
  { echo "makefonts: mf and gftopk are needed" >&2; exit 1; }

# A square-pixel mode at 166.6 dpi: tshdrv's fonts.
tshmode='mode_def tshdrv = mode_param(pixels_per_inch, 166.6); mode_param(aspect_ratio, 1); mode_param(blacker, 0); mode_param(fillin, 0); mode_param(o_correction, .2); mode_common_setup_; enddef;'

base="cmr10 cmmi10 cmsy10 cmex10 cmbx10 cmti10 cmr7 cmmi7 cmsy7 cmr5 cmmi5 cmsy5 cmtt10 cmr12"

# One job a line: dpi mode mag font
jobs() {
  if [ -n "$joblist" ]; then cat "$joblist"; return; fi
  for f in $base; do
    echo "167 tshdrv 1 $f"
    echo "240 epson 1 $f"
    echo "360 nechi 1 $f"
  done
  echo "200 tshdrv magstep(1) cmr10"
  echo "288 epson magstep(1) cmr10"
  echo "432 nechi magstep(1) cmr10"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# makeone DPI MODE MAG FONT: one font in its own directory (METAFONT writes the
# TFM and log files into the current one), moved into place only when whole.
makeone() {
  local dpi=$1 mode=$2 mag=$3 font=$4
  local dest=$out/$dpi
  [ -s "$dest/$font.gf" ] && [ -s "$dest/$font.pk" ] && return 0
  local dir=$work/$dpi-$font
  mkdir -p "$dir" "$dest"
  cd "$dir"
  local defs=""
  [ "$mode" = tshdrv ] && defs=$tshmode
  if ! mf -ini -jobname="$font" \
      "\\input plain; input modes; $defs mode=$mode; mag=$mag; batchmode; input $font" \
      < /dev/null > mf.out 2>&1; then
    echo "makefonts: mf failed on $font at $dpi" >&2; cat "$font.log" >&2 2>/dev/null; return 1
  fi
  local gf=$font.${dpi}gf
  [ -s "$gf" ] || { echo "makefonts: mf made no $gf" >&2; ls >&2; return 1; }
  gftopk "$gf" "$font.pk" > /dev/null || { echo "makefonts: gftopk failed on $gf" >&2; return 1; }
  mv -f "$gf" "$dest/$font.gf.tmp" && mv -f "$dest/$font.gf.tmp" "$dest/$font.gf"
  mv -f "$font.pk" "$dest/$font.pk.tmp" && mv -f "$dest/$font.pk.tmp" "$dest/$font.pk"
}
export -f makeone
export out work tshmode

par=$(nproc 2>/dev/null || echo 2)
jobs | xargs -P "$par" -L 1 bash -c 'makeone "$@"' _
n=$(find "$out" -name '*.pk' | wc -l)
echo "makefonts: $n fonts in $out"
