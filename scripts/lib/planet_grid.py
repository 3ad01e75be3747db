"""The planet's cell grid as the game works it out, for the play scripts
that lay things into a save: cube faces, columns and layers, and the newest
save of a user folder."""
import json
import math
import pathlib

RADIUS, COLS, GROUND, CHUNK, LAYERS = 3000.0, 4352, 64, 16, 128
FACE_AXES = [  # (normal, i axis, j axis) of each cube face
    ((1, 0, 0), (0, 0, -1), (0, 1, 0)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
    ((0, 1, 0), (1, 0, 0), (0, 0, -1)), ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
    ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (-1, 0, 0), (0, 1, 0)),
]


def add(a, b): return tuple(x + y for x, y in zip(a, b))
def sub(a, b): return tuple(x - y for x, y in zip(a, b))
def mul(a, s): return tuple(x * s for x in a)
def dot(a, b): return sum(x * y for x, y in zip(a, b))
def norm(a): return mul(a, 1.0 / math.sqrt(dot(a, a)))
def cross(a, b): return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])
def layer_radius(y): return RADIUS - GROUND + y


def direction(face, i, j):
    n, ia, ja = FACE_AXES[face]
    u = math.tan((i / COLS * 2.0 - 1.0) * math.pi / 4.0)
    v = math.tan((j / COLS * 2.0 - 1.0) * math.pi / 4.0)
    return norm(add(add(n, mul(ia, u)), mul(ja, v)))


def locate(pos):
    d = norm(pos)
    ax = [abs(c) for c in d]
    if ax[0] >= ax[1] and ax[0] >= ax[2]: face = 0 if d[0] > 0 else 1
    elif ax[1] >= ax[2]: face = 2 if d[1] > 0 else 3
    else: face = 4 if d[2] > 0 else 5
    n, ia, ja = FACE_AXES[face]
    k = dot(d, n)
    i = (math.atan(dot(d, ia) / k) * 4.0 / math.pi + 1.0) * 0.5 * COLS
    j = (math.atan(dot(d, ja) / k) * 4.0 / math.pi + 1.0) * 0.5 * COLS
    return face, int(math.floor(i)), int(math.floor(j))


def centre(face, i, j, y): return mul(direction(face, i + 0.5, j + 0.5), layer_radius(y) + 0.5)


def newest_save(saves):
    """The newest world save in a saves folder, and its document."""
    slot = sorted(pathlib.Path(saves).glob("world_*.json"))[-1]
    return slot, json.loads(slot.read_text())


def hero_frame(hero):
    """Where a loaded hero stands and which way it faces, from the save's
    player record: its position, its column (face, i, j), the layer of the
    floor it stands on, its up, and the column step (di, dj) closest to its
    facing."""
    pos = tuple(float(v) for v in hero["pos"][:3])
    face, ci, cj = locate(pos)
    # The body's centre stands 0.91 m above the floor it is set on.
    top = int(math.floor(math.sqrt(dot(pos, pos)) - 1.91 - layer_radius(0) + 0.5))
    up = direction(face, ci + 0.5, cj + 0.5)
    # A loaded hero faces the world's y axis laid into its ground.
    seed = (0.0, 1.0, 0.0) if abs(up[1]) <= 0.95 else (1.0, 0.0, 0.0)
    fwd = norm(sub(seed, mul(up, dot(seed, up))))
    _, ia, ja = FACE_AXES[face]
    steps = [((1, 0), ia), ((-1, 0), mul(ia, -1)), ((0, 1), ja), ((0, -1), mul(ja, -1))]
    (ai, aj), _ = max(steps, key=lambda s: dot(s[1], fwd))
    return pos, face, ci, cj, top, up, (ai, aj)
