#!/usr/bin/env bash
# Builds the game and plays it headless. With no arguments the bot fights the arena; options are
# added to that run ("./run.sh --seed 3 --record run.json"); a command replaces it
# ("./run.sh play --scene Sandbox --seconds 5", "./run.sh scenes").
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target pocketbrawl
if [ "$#" -eq 0 ] || [ "${1#-}" != "$1" ]; then
  set -- play --scene Arena --bot "$@"
fi
exec ./build/dev/app/pocketbrawl "$@"
