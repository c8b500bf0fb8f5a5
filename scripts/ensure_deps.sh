# Sourced by ./run, ./test, ./bench and ./fuzz: installs the Debian packages
# named as arguments to ensure_packages, but only those that are missing.
ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}" >&2
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq || true
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

ZEL_BASE_PACKAGES=(cmake make g++ libncurses-dev)
# Cairo (found through pkg-config) draws PDF pages in a monospace font and
# pictures as PNG and PDF files.
ZEL_BASE_PACKAGES+=(pkgconf libcairo2-dev fonts-dejavu-core)
