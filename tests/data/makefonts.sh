echo "makefonts: not yet written" >&2; exit 1
