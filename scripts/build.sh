#!/usr/bin/env bash
# Configures and builds Tavix into ./build: everything, or only the named target (e.g. tavix).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ $# -gt 0 ]; then
    cmake --build build -j "$(nproc)" --target "$1"
else
    cmake --build build -j "$(nproc)"
fi
