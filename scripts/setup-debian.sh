#!/bin/sh
# Installs the Debian 12 packages that building, running and testing Pelagor
# need, when any is missing (clang with its sanitizer and libFuzzer runtimes
# and llvm-symbolizer for the fuzz build). Runs apt-get as root (through sudo otherwise).
set -eu
PKGS="build-essential cmake ninja-build pkg-config git python3 strace
qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-svg-dev
qt6-serialport-dev qt6-multimedia-dev libgl-dev
libjpeg62-turbo-dev zlib1g-dev fonts-liberation2
googletest libgtest-dev libgmock-dev libbenchmark-dev osmium-tool
xvfb xauth xdotool xclip x11-utils libxcb1-dev imagemagick socat poppler-utils gdal-bin
geographiclib-tools libxml2-utils
openbox qt6-translations-l10n
libimage-exiftool-perl ffmpeg gstreamer1.0-plugins-base gstreamer1.0-plugins-good
gstreamer1.0-libav
clang libclang-rt-dev llvm"
missing=""
for p in $PKGS; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  SUDO=""
  if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi
