#!/usr/bin/env bash
# Checks that no folder includes a header of a folder above it. The order of
# the layers is the one line of the README's layout section that starts with
# "Layers:": folders of one layer stand together, layers are separated by
# ">", the highest first. A file belongs to the longest folder of that line
# that its path starts with; a project include ("...") is looked for from
# the top of the tree, then beside the including file.
#   bash scripts/layers.sh [TOP]     (TOP: the tree, by default this one)
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top"

order=$(sed -n 's/^Layers: *//p' README.md | head -n 1 | tr -d '`')
if [ -z "$order" ]; then
  echo "layers.sh: README.md has no line starting with \"Layers:\"" >&2
  exit 1
fi

# folder -> layer number, 0 the highest
declare -A rank
n=0
IFS='>' read -ra groups <<< "$order"
for g in "${groups[@]}"; do
  for folder in $g; do rank[$folder]=$n; done
  n=$((n + 1))
done

# The layer of a path: its longest folder in the order, or -1.
layerof() {
  local p=$1 best="" f
  for f in "${!rank[@]}"; do
    case "$p" in
      "$f"/*) [ ${#f} -gt ${#best} ] && best=$f ;;
    esac
  done
  if [ -n "$best" ]; then echo "${rank[$best]} $best"; else echo "-1 -"; fi
}

bad=0
while IFS= read -r -d '' file; do
  read -r from fromdir < <(layerof "$file")
  while IFS= read -r inc; do
    if [ -f "$inc" ]; then target=$inc
    elif [ -f "$(dirname "$file")/$inc" ]; then target=$(dirname "$file")/$inc
    else continue
    fi
    target=$(realpath -m --relative-to=. "$target")
    read -r to todir < <(layerof "$target")
    if [ "$from" -lt 0 ]; then
      echo "layers.sh: $file is in no folder of the README's layer order" >&2
      bad=1
      break
    fi
    if [ "$to" -lt 0 ]; then
      echo "layers.sh: $file includes $target, which is in no folder of the README's layer order" >&2
      bad=1
    elif [ "$to" -lt "$from" ]; then
      echo "layers.sh: $file ($fromdir) includes $target ($todir), a higher layer" >&2
      bad=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -path ./build\* -prune -o -path ./.git -prune -o \
           \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -type f -printf '%P\0')
if [ $bad -ne 0 ]; then
  echo "layers.sh: the order is: $order" >&2
  exit 1
fi
echo "layers.sh: every include keeps the order $order"
