# shellcheck shell=bash
# What the scripts share; sourced, never run:  . "$(dirname "$0")/lib.sh"

# The parallel jobs a build or run uses by default: BRIMFUL_JOBS when set, else one per processor
# (2 when that is unknown), at most CAP when one is given.
#   jobs=$(brimful_jobs [CAP])
brimful_jobs() {
  local jobs=${BRIMFUL_JOBS:-$(nproc 2>/dev/null || echo 2)}
  if [ -n "${1:-}" ] && [ "$jobs" -gt "$1" ]; then jobs=$1; fi
  echo "$jobs"
}

# The Debian packages of those named that are not installed, one a line.
#   mapfile -t missing < <(brimful_missing_packages PACKAGE...)
brimful_missing_packages() {
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || echo "$pkg"
  done
}

# What runs a command as root: nothing for root, else sudo. Fails (printing nothing) without sudo.
#   sudo=$(brimful_root_command) || { echo "...needs root" >&2; exit 1; }
brimful_root_command() {
  [ "$(id -u)" -eq 0 ] && return 0
  command -v sudo >/dev/null 2>&1 || return 1
  echo sudo
}

# Refreshes the package lists, quietly. SUDO is brimful_root_command's answer.
#   brimful_apt_update SUDO
brimful_apt_update() {
  export DEBIAN_FRONTEND=noninteractive
  $1 apt-get update -qq >/dev/null
}

# Installs the packages quietly, without their recommendations, saying "WHO: installing ..." first.
# The package lists are refreshed first only when they are missing or too old to know the packages.
#   brimful_apt_install WHO SUDO PACKAGE...
brimful_apt_install() {
  local who=$1 sudo=$2
  shift 2
  if [ -z "$(find /var/lib/apt/lists -mindepth 1 -maxdepth 1 ! -name lock ! -name partial 2>/dev/null)" ] ||
    ! apt-cache show "$1" >/dev/null 2>&1; then
    brimful_apt_update "$sudo"
  fi
  echo "$who: installing $*"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get install -y -qq --no-install-recommends "$@" >/dev/null
}
