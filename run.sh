#!/usr/bin/env bash
# Builds the game and plays it. With no arguments: the arena in a window for you to play where a
# display is present, else the bot fighting it headless. Options are added to that run
# ("./run.sh --bot", "./run.sh --seed 3 --record run.json", "./run.sh --replay run.json"); a command replaces it
# ("./run.sh play --scene Sandbox --seconds 5", "./run.sh scenes").
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target pocketbrawl
if [ "$#" -eq 0 ] || [ "${1#-}" != "$1" ]; then
  # A replay brings its own scene and input: the bot and the arena give way to it.
  replay=0
  for a in "$@"; do [ "$a" = "--replay" ] && replay=1; done
  if [ "$replay" -eq 1 ]; then
    set -- play "$@"
  elif [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    set -- play --scene Arena "$@"
  else
    set -- play --scene Arena --bot "$@"
  fi
fi
exec ./build/dev/app/pocketbrawl "$@"
