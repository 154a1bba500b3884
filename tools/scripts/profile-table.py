#!/usr/bin/env python3
"""Prints a `--profile` report as a table: per screen, its frames, the p50 and p99 of update,
and where the slow frames' update time went (milliseconds, summed over the run).

    tools/scripts/profile-table.py profile.json
"""
import json
import sys


def main(path):
    with open(path) as f:
        report = json.load(f)
    print("%-30s %6s %8s %8s %5s  %s" % ("screen", "frames", "p50 us", "p99 us", "slow",
                                        "slow frames' update, ms"))
    for screen in report["screens"]:
        update = screen["update_us"]
        slow = screen.get("slow_us") or {}
        parts = []
        for key, value in slow.items():
            if key in ("frames",) or value < 500:
                continue
            parts.append("%s %.0f" % ("total" if key == "update_us" else key, value / 1000))
        print("%-30s %6d %8.1f %8.1f %5d  %s" % (screen["screen"], screen["frames"],
                                               update["p50"], update["p99"],
                                               slow.get("frames", 0), ", ".join(parts)))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
