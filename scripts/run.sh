#!/usr/bin/env bash
# Installs what is missing, builds the program alone (no tests or benchmarks) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh tavix
exec build/tavix
