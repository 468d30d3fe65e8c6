#!/usr/bin/env bash
# Installs what Tavix needs to build and test on Debian 12, only what is missing.
set -euo pipefail
# mariadb-server-core and mariadb-client: the server binaries and tools the tests start a private
# server with; unlike mariadb-server they install no system service that would keep running.
# sqlite3: the shell the import benchmark measures itself against; libsqlite3-dev: SQLite's C
# interface, for that benchmark and the tests' full disk.
# xvfb, openbox, xdotool: the real program's test on an X display, with a window manager and
# without one.
packages=(g++ cmake ninja-build qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libgl1-mesa-dev
          libmariadb-dev mariadb-server-core mariadb-client poppler-utils fonts-liberation2
          sqlite3 libsqlite3-dev xvfb openbox xdotool)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
