#!/usr/bin/env bash
# Plays the three whole levels of the level test (tests/app/LevelProgramTest.cpp: to an order as
# ordered, to an order with a wrong shape and no sprinkles, without an order with a burnt ring)
# headless at 1080 x 1920 and keeps their screenshots in build/screenshots/stations/<level>/:
# the press down (mold-press-down.png), the ring in the oil with the green light (fry-green.png),
# the burnt ring with the red light blinking and then lit (fry-red.png, fry-red-still.png;
# without an order), the ring with glaze and both toppings (decorate-done.png), the comparison
# mid-judging (compare-mid.png; to an order), the machine with two finished donuts at the end of
# the level (machine-level-end.png) and the two captured donuts (captured-donut-1.png,
# captured-donut-2.png). A station's shot is of the level's last donut that passed it. The first
# level is played again at 1080 x 2340 (tall/) and below a 100-pixel notch (notch/). Usage:
#   tools/scripts/stations-screenshots.sh [PRESET]   (default: asan, whose tests ./test builds)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
root="$(pwd)"
preset="${1:-asan}"
out="$root/build/screenshots/stations"
tests="$root/build/$preset/bin/app_tests"
if [[ ! -x "$tests" ]]; then
  echo "stations-screenshots: $tests is not built (./test builds the tests in the asan preset:" \
    "tools/scripts/stations-screenshots.sh asan)" >&2
  exit 1
fi
mkdir -p "$out"
SDL_AUDIODRIVER=dummy DONUT_SHOT_DIR="$out" \
  "$tests" --gtest_filter='LevelProgram.*'
# The first level again on a tall screen and below a notch, where the stations must still miss
# the button bar's corner column.
level='LevelProgram.ToAnOrderBothDonutsMadeExactlyAsOrderedEarnFortyPointsEach'
SDL_AUDIODRIVER=dummy DONUT_SHOT_DIR="$out/tall" DONUT_WINDOW_HEIGHT=2340 \
  "$tests" --gtest_filter="$level"
SDL_AUDIODRIVER=dummy DONUT_SHOT_DIR="$out/notch" DONUT_SAFE_TOP=100 \
  "$tests" --gtest_filter="$level"
echo "stations-screenshots: screenshots in $out/"
