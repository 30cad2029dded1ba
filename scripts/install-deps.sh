#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the program need; with --run,
# only those that building and running the program need.
# Idempotent: does nothing when all of them are present.
set -euo pipefail

# What ./run.sh needs to build and start the program.
packages=(
  # the build
  build-essential cmake ninja-build pkg-config lld
  qt6-base-dev libzip-dev libtiff-dev zlib1g-dev libsane-dev libvterm-dev
  # the tests (configuring the tree looks for it, so ./run.sh needs it too)
  libgtest-dev
  # the program at run time: scanning, Zmodem, the print fonts, the VIN service over HTTPS
  libsane1 lrzsz fonts-liberation2 fonts-liberation fonts-dancingscript ca-certificates
)
# The rest only the tests, the benchmarks and the checks use: --run leaves them out.
if [ "${1:-}" != --run ]; then
  packages+=(
    # the tests' independent readers of tables, indexes and PDF files, and their print queue
    libdbd-xbase-perl python3-dbf poppler-utils cups printer-driver-cups-pdf
    # the tests of real windows under a virtual X server, some with a window manager
    xvfb xdotool x11-utils openbox
    # the benchmark that times the backup against zip and unzip
    zip unzip
    # the sanitizer and fuzz builds, and the source format check
    clang-14 libclang-rt-14-dev clang-format-14
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
