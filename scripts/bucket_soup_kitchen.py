#!/usr/bin/env python3
"""Lays a small kitchen out in the newest save of a user folder, around the
hero: a stone floor 7 x 7 columns wide with air above it, one pond cell in
the floor ahead of the hero (the way a loaded hero faces), a stove with a
pot two columns ahead, a grid controller and a charged battery beside the
stove, and a bag of an empty bucket, a raw chicken and two potatoes.
The planet's cell grid is worked out here as the game does it."""
import json
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "lib"))
from planet_grid import *  # noqa: E402,F403

STONE, WATER, AIR = 3, 7, 0
STOVE, POT, BUCKET, RAW_CHICKEN, POTATO, BATTERY, CONTROLLER = 172, 173, 174, 141, 177, 185, 186


def main():
    slot, doc = newest_save(sys.argv[1])
    hero = doc["player"]
    pos, face, ci, cj, top, up, (ai, aj) = hero_frame(hero)
    n, ia, ja = FACE_AXES[face]
    si, sj = -aj, ai  # a side step across the facing

    edits = {}
    def put(i, j, y, blk):
        ch = (face, i // CHUNK, j // CHUNK)
        idx = ((i % CHUNK) + (j % CHUNK) * CHUNK) * LAYERS + y
        edits[(ch, idx)] = blk
    for di in range(-3, 4):
        for dj in range(-3, 4):
            for y in range(top - 2, top + 1): put(ci + di, cj + dj, y, STONE)
            for y in range(top + 1, top + 7): put(ci + di, cj + dj, y, AIR)
    for k in (-1, 0, 1):  # three cells wide, for a view a little off the grid
        put(ci + ai + k * si, cj + aj + k * sj, top, WATER)
    planet = next(iter(doc.get("edits") or {}), "Терра")
    flat = list((doc.get("edits") or {}).get(planet, []))
    for ((f, a, b), idx), blk in sorted(edits.items()):
        flat += [f, a, b, idx, blk]
    doc.setdefault("edits", {})[planet] = flat

    def prop(item, i, j, lift=0.0, sink=0.5, **extra):
        c = centre(face, i, j, top + 1)
        u = norm(c)
        x = norm(sub(ia, mul(u, dot(ia, u))))
        z = cross(x, u)
        p = add(sub(c, mul(u, sink)), mul(u, lift))
        rec = {"item": item, "pos": list(p), "bx": list(x), "by": list(u), "bz": list(z), "open": False,
               "mount": [0.0, 0.0, 0.0], "bio": {}, "support": {}, "charge": 0.0, "smelt": [],
               "cell": {"face": face, "i": i, "j": j, "y": top + 1}}
        rec.update(extra)
        return rec
    si2, sj2 = ci + 2 * ai, cj + 2 * aj
    doc["props"] = list(doc.get("props") or []) + [
        prop(STOVE, si2, sj2),
        prop(POT, si2, sj2, lift=1.0),
        prop(BATTERY, si2 + si, sj2 + sj, sink=0.45),
        prop(CONTROLLER, si2 - si, sj2 - sj, sink=0.45, charge=400.0),
    ]
    hero["inventory"] = {str(BUCKET): 1, str(RAW_CHICKEN): 1, str(POTATO): 2}
    pins = list(hero.get("hotbar_pinned") or [])
    hero["hotbar_pinned"] = [BUCKET] + [-1] * max(len(pins) - 1, 0)
    hero["pos"] = list(mul(up, layer_radius(top) + 1.91))
    doc["time_of_day"] = 0.3  # morning: a bright kitchen
    slot.write_text(json.dumps(doc, ensure_ascii=False))
    print(f"kitchen at face {face} column {ci},{cj} floor {top}, pond {ci + ai},{cj + aj}")


main()
