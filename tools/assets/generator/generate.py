#!/usr/bin/env python3
"""Writes the placeholder asset pack of the game.

    generate.py --table asset-table.json --out build/<preset>/assets [--jobs N]

Beside OUT it writes OUT-words.json: for every picture its size, the box of what it draws and
the boxes of the words drawn into it.

The table (exported from tools/assets/AssetTable.cpp by donut-assets-table) says what the game
needs; this program writes exactly that: every studio file with the node paths and tags of the
table, every picture, particle, font, language file and sound, plus the pictures and particles
that its own studio files, particles and font name. An entry it cannot make stops it with an
error. The pack is written to OUT.tmp and then moved to OUT, so a failed run leaves no half pack.
Output is the same, byte for byte, on every run.
"""
import argparse
import json
import multiprocessing
import os
import re
import shutil
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

try:
    import cairo  # noqa: F401
except ImportError:
    sys.exit("generate.py: python3-cairo is missing (tools/install-deps.sh installs it)")

import draw  # noqa: E402
import font  # noqa: E402
import languages  # noqa: E402
import particles  # noqa: E402
import pictures  # noqa: E402
import sounds  # noqa: E402
import studio  # noqa: E402


def pack_path(name, kind):
    """Where a name lives in the pack: as it stands with a folder, else in its search folder."""
    if "/" in name:
        return name
    return {"sound": "sound/", "particle": "particle/"}.get(kind, "common/") + name


def find(root, path):
    current = root
    if path == "":
        return current
    for step in path.split("/"):
        name, _, tag = step.partition("#")
        found = None
        for child in current.get("children", []):
            if child.get("name", "") == name and (tag == "" or child.get("tag", -1) == int(tag)):
                found = child
                break
        if found is None:
            return None
        current = found
    return current


def check_studio(need, document):
    faults = []
    for want in need["nodes"]:
        n = find(document["root"], want["path"])
        if n is None:
            faults.append("no node %s" % want["path"])
        elif want["type"] != "any" and n.get("type", "node") != want["type"]:
            faults.append("%s is not a %s" % (want["path"], want["type"]))
        elif len(n.get("children", [])) < want["minChildren"]:
            faults.append("%s has too few children" % want["path"])
    tracks = document.get("timeline", {}).get("tracks", [])
    if need["timeline"] and not tracks:
        faults.append("no timeline")
    for want in need["tracks"]:
        if not any(t["path"] == want["path"] and t["property"] == want["property"] for t in tracks):
            faults.append("timeline does not animate %s" % want["path"])
    return faults


def write(out, rel, data):
    path = os.path.join(out, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    mode = "w" if isinstance(data, str) else "wb"
    with open(path, mode, **({"encoding": "utf-8", "newline": "\n"} if mode == "w" else {})) as f:
        f.write(data)


def ink_box(surface):
    """The box [x, y, w, h] (pixels, y down) of what a picture draws (alpha above a quarter),
    or None for a picture that draws nothing."""
    surface.flush()
    w, h, stride = surface.get_width(), surface.get_height(), surface.get_stride()
    data = bytes(surface.get_data())
    faint = bytes(range(64))
    rows = []
    left, right = w, -1
    for y in range(h):
        # ARGB32 in native (little-endian) order: the alpha is every fourth byte from the third.
        alpha = data[y * stride + 3:y * stride + 4 * w:4]
        core = alpha.lstrip(faint)
        if not core:
            continue
        rows.append(y)
        left = min(left, w - len(core))
        right = max(right, len(alpha.rstrip(faint)) - 1)
    if not rows:
        return None
    return [left, rows[0], right - left + 1, rows[-1] - rows[0] + 1]


def render_picture(job):
    """Writes one picture; answers its name with its size, its ink box and the words on it."""
    name, rel, out = job
    path = os.path.join(out, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    draw.WORDS.clear()
    surface = pictures.render(name)
    surface.write_to_png(path)
    entry = {"size": [surface.get_width(), surface.get_height()], "ink": ink_box(surface)}
    words = draw.words_on(surface)
    if words:
        entry["words"] = words
    return name, entry


def render_sound(job):
    name, rel, out, scratch = job
    path = os.path.join(out, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    sounds.build(name, path, scratch)
    return rel


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--table", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    parser.add_argument("--same-as", metavar="DIR",
                        help="after writing OUT, fail unless it equals the pack in DIR byte for byte")
    args = parser.parse_args()
    started = time.monotonic()

    with open(args.table, encoding="utf-8") as f:
        table = json.load(f)
    out = os.path.abspath(args.out)
    tmp = out + ".tmp"
    shutil.rmtree(tmp, ignore_errors=True)
    os.makedirs(tmp)
    scratch = os.path.join(tmp, ".wav")
    os.makedirs(scratch)

    errors = []
    picture_jobs = {}   # name -> pack path
    particle_names = {}
    font_names = {}

    for need in table["studioFiles"]:
        name = need["name"]
        try:
            document = studio.build(name)
        except KeyError:
            errors.append("%s: no layout for this studio file" % name)
            continue
        for fault in check_studio(need, document):
            errors.append("%s: %s" % (name, fault))
        write(tmp, need["packPath"], json.dumps(document, ensure_ascii=False, indent=1) + "\n")
        pics, parts, fnts = studio.referenced(document)
        for p in pics:
            picture_jobs.setdefault(p, pack_path(p, "picture"))
        for p in parts:
            particle_names.setdefault(p, pack_path(p, "particle"))
        for p in fnts:
            font_names.setdefault(p, pack_path(p, "font"))

    for entry in table["pictures"]:
        picture_jobs[entry["name"]] = entry["packPath"]
    for entry in table["particles"]:
        particle_names[entry["name"]] = entry["packPath"]
    for entry in table["fonts"]:
        font_names[entry["name"]] = entry["packPath"]

    for name, rel in sorted(particle_names.items()):
        try:
            text, texture = particles.build(name)
        except KeyError:
            errors.append("%s: no particle definition" % name)
            continue
        write(tmp, rel, text)
        picture_jobs.setdefault(texture, pack_path(texture, "picture"))

    for name, rel in sorted(font_names.items()):
        text, page, surface = font.build(name)
        write(tmp, rel, text)
        surface.write_to_png(os.path.join(tmp, os.path.dirname(rel), page))

    for entry in table["languages"]:
        try:
            write(tmp, entry["packPath"], languages.build(entry["name"]))
        except KeyError:
            errors.append("%s: no texts for this language" % entry["name"])

    unknown = [name for name in picture_jobs if not pictures.known(name)]
    errors += ["%s: no drawing for this picture" % name for name in sorted(unknown)]
    missing_sounds = [e["name"] for e in table["sounds"]
                      if e["name"].rsplit("/", 1)[-1][:-4] not in sounds.RECIPES]
    errors += ["%s: no recipe for this sound" % name for name in missing_sounds]
    if errors:
        shutil.rmtree(tmp, ignore_errors=True)
        sys.exit("generate.py: the pack does not match the asset table:\n  " + "\n  ".join(errors))

    jobs = [(name, rel, tmp) for name, rel in sorted(picture_jobs.items())]
    sound_jobs = [(e["name"], e["packPath"], tmp, scratch) for e in table["sounds"]]
    # The music loop takes longest: start it first.
    sound_jobs.sort(key=lambda job: not job[0].endswith("bg.mp3"))
    with multiprocessing.get_context("fork").Pool(max(1, args.jobs)) as pool:
        sound_result = pool.map_async(render_sound, sound_jobs, chunksize=1)
        drawn = dict(pool.map(render_picture, jobs, chunksize=4))
        sound_result.get()
    os.rmdir(scratch)

    shutil.rmtree(out, ignore_errors=True)
    os.rename(tmp, out)
    # Beside the pack, not in it: where each picture draws and the words drawn into it, for the
    # layout check (tests/app/layout).
    write(os.path.dirname(out), os.path.basename(out) + "-words.json",
          json.dumps({"pictures": drawn}, sort_keys=True, separators=(",", ":")) + "\n")
    count = sum(len(files) for _, _, files in os.walk(out))
    print("generate.py: %d files in %s (%.1f s, %d jobs)" % (count, out,
                                                              time.monotonic() - started, args.jobs))
    if args.same_as:
        differences = compare(out, os.path.abspath(args.same_as))
        if differences:
            sys.exit("generate.py: the pack differs from %s:\n  %s" %
                     (args.same_as, "\n  ".join(differences[:20])))
        print("generate.py: identical to %s" % args.same_as)


def listing(root):
    return sorted(os.path.relpath(os.path.join(d, f), root)
                  for d, _, files in os.walk(root) for f in files)


def compare(a, b):
    names_a, names_b = listing(a), listing(b)
    differences = ["only in one pack: " + n for n in sorted(set(names_a) ^ set(names_b))]
    for name in sorted(set(names_a) & set(names_b)):
        with open(os.path.join(a, name), "rb") as fa, open(os.path.join(b, name), "rb") as fb:
            if fa.read() != fb.read():
                differences.append("different bytes: " + name)
    return differences


if __name__ == "__main__":
    main()
