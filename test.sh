#!/usr/bin/env bash
# Builds the game and runs every test: the unit and scene tests, the game played from the menu,
# Level_1 won by the bot, the window's tests under Xvfb, bounded fuzz runs of the content loader
# with input recordings and of scenes with every gameplay component, the soak run, and the unit
# tests, the game from the menu, the window's tests and a shorter soak again under
# AddressSanitizer + UBSan.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

jobs=$(nproc)
start=$(date +%s)

echo "== dev build ($(( $(date +%s) - start )) s)"
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs"
echo "== tests (dev) ($(( $(date +%s) - start )) s)"
ctest --test-dir build/dev -L 'unit|e2e|level' -j "$jobs" --output-on-failure
# The window's tests draw with Mesa's software GL on a virtual X display.
echo "== window tests (dev, under Xvfb) ($(( $(date +%s) - start )) s)"
xvfb-run -a -s "-screen 0 1280x720x24" ctest --test-dir build/dev -L window -j "$jobs" --output-on-failure
if ctest --test-dir build/dev -N -L soak | grep -q 'Total Tests: [1-9]'; then
  echo "== soak (dev) ($(( $(date +%s) - start )) s)"
  ctest --test-dir build/dev -L soak --output-on-failure
fi

if command -v clang++-14 >/dev/null; then
  # clang builds the engine with sanitizers here: its tests run once more under clang's ASan
  # (coroutines behave differently across compilers), then each fuzz target runs for 30 s: the
  # loader with input recordings, and scenes with every gameplay component.
  echo "== clang: engine tests under ASan, then bounded fuzz runs of the loader, recordings and gameplay scenes ($(( $(date +%s) - start )) s)"
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs" --target engine_tests scene_loader_fuzz game_scene_fuzz
  ASAN_OPTIONS=detect_leaks=1 ./build/fuzz/tests/engine_tests --gtest_brief=1
  ctest --test-dir build/fuzz -L fuzz --output-on-failure
fi

echo "== asan build ($(( $(date +%s) - start )) s)"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
echo "== tests (asan) ($(( $(date +%s) - start )) s)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan -L 'unit|e2e' -j "$jobs" --output-on-failure
# The GL and dbus libraries leave leak reports at exit that no suppression by library name
# matches: the window's tests run with the leak check off (every other error still stops them).
echo "== window tests (asan, under Xvfb, leak check off) ($(( $(date +%s) - start )) s)"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  xvfb-run -a -s "-screen 0 1280x720x24" ctest --test-dir build/asan -L window -j "$jobs" --output-on-failure
echo "== soak (asan, shorter; the leak check at exit judges) ($(( $(date +%s) - start )) s)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan -L soak --output-on-failure

echo "== all tests passed in $(( $(date +%s) - start )) s"
