#!/usr/bin/env bash
# Builds the game and plays it headless. Arguments are passed to the program.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target pbdemo
exec ./build/dev/app/pbdemo "$@"
