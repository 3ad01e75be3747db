#!/usr/bin/env python3
"""Digs an old tunnel into the newest save of a user folder, under the hero:
solid stone eight layers down, a corridor two cells high running the way a
loaded hero faces, with two-high pockets on both sides every other step, and
the hero standing at its start with the flashlight on. The world's clock is
set three days on, and the cave age file holds no record of the cells, so
they count as long dug. The planet's cell grid is worked out here as the
game does it."""
import json
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "lib"))
from planet_grid import *  # noqa: E402,F403

STONE, AIR = 3, 0
FLASHLIGHT = 220
DEPTH = 8


def main():
    slot, doc = newest_save(sys.argv[1])
    hero = doc["player"]
    pos, face, ci, cj, top, up, (ai, aj) = hero_frame(hero)
    n, ia, ja = FACE_AXES[face]
    si, sj = -aj, ai

    floor = top - DEPTH
    edits = {}
    def put(i, j, y, blk):
        ch = (face, i // CHUNK, j // CHUNK)
        idx = ((i % CHUNK) + (j % CHUNK) * CHUNK) * LAYERS + y
        edits[(ch, idx)] = blk
    for a in range(-3, 16):
        for s in range(-3, 4):
            for y in range(floor - 2, floor + 4):
                put(ci + a * ai + s * si, cj + a * aj + s * sj, y, STONE)
    for a in range(-1, 14):
        for s in (-1, 0, 1):
            if s != 0 and a % 2 != 0: continue
            for y in (floor, floor + 1):
                put(ci + a * ai + s * si, cj + a * aj + s * sj, y, AIR)
    planet = next(iter(doc.get("edits") or {}), "Терра")
    flat = list((doc.get("edits") or {}).get(planet, []))
    for ((f, a, b), idx), blk in sorted(edits.items()):
        flat += [f, a, b, idx, blk]
    doc.setdefault("edits", {})[planet] = flat

    inv = dict(hero.get("inventory") or {})
    inv[str(FLASHLIGHT)] = 1
    hero["inventory"] = inv
    equip = list(hero.get("equip") or [-1, -1, False])
    hero["equip"] = [equip[0], FLASHLIGHT, True]
    hero["pos"] = list(mul(up, layer_radius(floor) + 1.91))
    doc["night_day"] = int(doc.get("night_day") or 0) + 3
    slot.write_text(json.dumps(doc, ensure_ascii=False))
    print(f"tunnel at face {face} column {ci},{cj} floor {floor} (surface {top}), along {ai},{aj}")


main()
