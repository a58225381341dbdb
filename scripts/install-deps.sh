#!/usr/bin/env bash
# Installs with apt-get whatever the build and the tests need and this machine
# lacks. Runs as root (or through sudo when it is there).
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-charts-dev qt6-svg-dev libqt6opengl6-dev libgl-dev
  qt6-translations-l10n
  libsqlite3-dev libjpeg-dev libxlsxwriter-dev libicu-dev
  fonts-ipafont-gothic fonts-ipafont-mincho
  libgtest-dev libgmock-dev
  poppler-utils
  python3 python3-openpyxl
  libreoffice-calc-nogui libreoffice-draw-nogui
  xvfb xdotool xdg-utils openbox
  fcitx5 fcitx5-mozc fcitx5-frontend-qt6 dbus dbus-bin
  clang libclang-rt-dev lld
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
