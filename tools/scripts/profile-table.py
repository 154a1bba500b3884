#!/usr/bin/env python3
"""Prints a `--profile` report as a table: per screen, its frames, the p50 and p99 of update,
and where the slow frames' update time went (milliseconds, summed over the run). With --worst,
each screen's slowest frames follow its line: the frame's number, its update and where it went
(microseconds).

    tools/scripts/profile-table.py [--worst] profile.json
"""
import json
import sys


def kinds(costs, scale, least):
    """The kinds of work in `costs` worth naming, scaled, as "kind N" parts."""
    parts = []
    for key, value in costs.items():
        if key in ("frames", "frame", "update_us") or value < least:
            continue
        parts.append("%s %.0f" % (key, value / scale))
    return parts


def main(path, worst):
    with open(path) as f:
        report = json.load(f)
    print("%-30s %6s %8s %8s %5s  %s" % ("screen", "frames", "p50 us", "p99 us", "slow",
                                        "slow frames' update, ms"))
    for screen in report["screens"]:
        update = screen["update_us"]
        slow = screen.get("slow_us") or {}
        parts = []
        if slow.get("update_us", 0) >= 500:
            parts.append("total %.0f" % (slow["update_us"] / 1000))
        parts += kinds(slow, 1000, 500)
        print("%-30s %6d %8.1f %8.1f %5d  %s" % (screen["screen"], screen["frames"],
                                               update["p50"], update["p99"],
                                               slow.get("frames", 0), ", ".join(parts)))
        if worst:
            for frame in screen.get("worst") or []:
                print("    frame %-8d %8.0f us  %s" % (frame["frame"], frame["update_us"],
                                                       ", ".join(kinds(frame, 1, 1))))


if __name__ == "__main__":
    args = sys.argv[1:]
    worst = "--worst" in args
    args = [a for a in args if a != "--worst"]
    if len(args) != 1:
        sys.exit(__doc__)
    main(args[0], worst)
