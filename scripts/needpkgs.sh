# Sourced by scripts/test.sh, scripts/sample.sh and bench/run.sh.
# needpkgs WHO PKG...: installs those of the Debian packages PKG that are not
# installed yet (which takes root); WHO names the caller in the message that
# says what is missing when it cannot.
needpkgs() {
  local who=$1 p
  shift
  local need=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
  done
  [ ${#need[@]} -gt 0 ] || return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "$who: missing packages: ${need[*]} (run as root to install them)" >&2
    exit 1
  fi
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
}
