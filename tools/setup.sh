#!/usr/bin/env bash
# Installs what building, running and testing Quilvern needs on Debian, when it is missing.
set -euo pipefail
packages=(g++-mingw-w64-x86-64 mingw-w64-tools wine wine64 libz-mingw-w64-dev libboost1.81-dev
          googletest cmake ninja-build xvfb imagemagick xdotool fonts-wine fonts-liberation
          python3-pyftpdlib curl cups printer-driver-cups-pdf poppler-utils enscript)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=""
    [ "$(id -u)" = 0 ] || sudo_cmd="sudo"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
