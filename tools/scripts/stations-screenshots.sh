#!/usr/bin/env bash
# Plays the three whole levels of the level test (tests/app/LevelProgramTest.cpp: to an order as
# ordered, to an order with a wrong shape and no sprinkles, without an order with a burnt ring)
# headless at 1080 x 1920 and keeps their screenshots in build/screenshots/stations/<level>/:
# the press down (mold-press-down.png), the ring in the oil with the green light (fry-green.png),
# the burnt ring with the red light blinking and then lit (fry-red.png, fry-red-still.png;
# without an order), the ring with glaze and both toppings (decorate-done.png), the comparison
# mid-judging (compare-mid.png; to an order), the machine with two finished donuts at the end of
# the level (machine-level-end.png) and the two captured donuts (captured-donut-1.png,
# captured-donut-2.png). A station's shot is of the level's last donut that passed it. Usage:
#   tools/scripts/stations-screenshots.sh [PRESET]   (default: release; it must be built)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
root="$(pwd)"
preset="${1:-release}"
out="$root/build/screenshots/stations"
mkdir -p "$out"
SDL_AUDIODRIVER=dummy DONUT_SHOT_DIR="$out" \
  "$root/build/$preset/bin/app_tests" --gtest_filter='LevelProgram.*'
echo "stations-screenshots: screenshots in $out/"
