#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests, fuzzes and runs with,
# when missing. As root it runs apt-get itself; otherwise it prints the one line
# to run.
set -euo pipefail

packages=(
  build-essential cmake ninja-build clang
  googletest libgtest-dev libbenchmark-dev
  libsdl2-dev libfreetype-dev libfontconfig-dev fontconfig fonts-dejavu-core
  libcairo2-dev zlib1g-dev
  xvfb xdotool poppler-utils ghostscript
  python3-pil imagemagick
)

# The sanitizer and fuzzer runtime of the clang that is installed, or of the
# one the clang package will bring.
clang_major() {
  if command -v clang++ >/dev/null; then
    clang++ -dumpversion | cut -d. -f1
  else
    apt-cache depends clang 2>/dev/null | sed -n 's/^ *Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -n 1
  fi
}

missing_of() {
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      echo "$p"
    fi
  done
}

install() {
  [ $# -eq 0 ] && return 0
  echo "Installing: $*"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "$@"
}

if [ "$(id -u)" -eq 0 ]; then
  mapfile -t missing < <(missing_of "${packages[@]}")
  install "${missing[@]}"
  # Asked only now, so that it is the version of the clang just installed.
  major=$(clang_major)
  mapfile -t missing < <(missing_of "libclang-rt-$major-dev")
  install "${missing[@]}"
  exit 0
fi

major=$(clang_major)
runtime=()
[ -n "$major" ] && runtime=("libclang-rt-$major-dev")
mapfile -t missing < <(missing_of "${packages[@]}" "${runtime[@]}")
[ ${#missing[@]} -eq 0 ] && [ -n "$major" ] && exit 0
echo "Missing packages. Run as root:" >&2
if [ ${#missing[@]} -gt 0 ]; then
  echo "  apt-get install -y ${missing[*]}" >&2
fi
if [ -z "$major" ]; then
  echo "  then run $0 again for the clang runtime that matches the installed clang" >&2
fi
exit 1
