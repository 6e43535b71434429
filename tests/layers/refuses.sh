#!/usr/bin/env bash
# scripts/layers.sh on small trees made here: it passes a tree whose includes
# go down or stay in their layer, and fails each tree with an include that
# goes up or leaves the order.
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

# tree NAME WANT FILE:INCLUDE...: a tree with one line of layers, each FILE
# holding one include; WANT is pass or fail.
tree() {
  local name=$1 want=$2 t="$work/$1"
  shift 2
  mkdir -p "$t/core/base" "$t/core/fonts" "$t/tools" "$t/stray"
  printf 'Layers: `tools` > `core/fonts` > `core/base`\n' > "$t/README.md"
  touch "$t/core/base/b.h" "$t/core/fonts/f.h" "$t/tools/t.h" "$t/stray/s.h"
  for pair in "$@"; do printf '#include "%s"\n' "${pair#*:}" >> "$t/${pair%%:*}"; done
  local got=pass
  bash "$check" "$t" >/dev/null 2>"$t.err" || got=fail
  if [ "$got" != "$want" ]; then
    echo "$name: layers.sh should $want, it did $got" >&2
    cat "$t.err" >&2
    fail=1
  fi
}

tree downward pass core/fonts/f.h:core/base/b.h tools/t.h:core/fonts/f.h core/base/x.cpp:b.h
tree upward fail core/base/b.h:core/fonts/f.h
tree upwardfromtop fail core/fonts/f.h:tools/t.h
tree besidefile fail core/base/b.h:../fonts/f.h
tree intostray fail core/base/b.h:stray/s.h
tree fromstray fail stray/s.h:core/base/b.h
exit $fail
