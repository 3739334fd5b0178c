#!/usr/bin/python3
"""The game's 120 levels (six packs of twenty), drawn from a library of shapes.

Deterministic: every level is built from its own seeded random generator, so two runs give
identical files. Positions are in half-tile units: a tile covers posx-1..posx+1 and posy-1..posy+1,
same-layer neighbours stand 2 apart, and a tile one layer up covers a tile when both offsets are at
most 1. The board is 20 x 10 tiles; shapes are laid on posx 4..38 and posy 1..17, and every level is
then moved whole so that its tiles stand centred in the play area between the in-game panel's parts
(CENTRE_X, CENTRE_Y; tools/datacheck holds the same place and checks it).

Usage: levels.py OUT_DIR
"""
import math
import os
import random
import sys

from balance import BALANCE, MULTIPLIER

PACKS = 6
LEVELS = 20
COLS, ROWS = 18, 9            # whole-tile cells we lay out on
X0, Y0 = 4, 1                 # half-tile place of cell (0, 0)
# The middle of the play area in half-tile units. A tile's centre stands at (24 posx + 30, 32 posy + 83)
# on the 1024 x 768 screen; the area runs from the menu button and the skill slot on the left to the
# bonus slot on the right (centre x 512) and from the top to the panel at the bottom (centre y 371).
CENTRE_X, CENTRE_Y = 20, 9
# Tile counts: pack P runs from FIRST[P] at level 1 to LAST[P] at level 20.
FIRST = [32, 40, 52, 64, 76, 88]
LAST = [72, 92, 108, 120, 132, 144]
# Face groups per pack: digits, dots, bamboo, dragons, winds, flowers, seasons.
SUITS = ["digits", "dots", "bamboo", "dragons", "winds", "flowers", "seasons"]
PACK_SUITS = [
    ["digits", "dots", "bamboo", "dragons"],
    ["digits", "dots", "bamboo", "dragons", "winds"],
    ["digits", "dots", "bamboo", "dragons", "winds", "flowers"],
    SUITS, SUITS, SUITS,
]
DISTANCE = [0, 0, 48, 96, 120, 144]        # pixels a dealt pair should lie apart
# How deep a special tile may lie: tiles to take away before it is free.
DIG = [(0, 2), (1, 3), (1, 5), (2, 6), (2, 7), (3, 8)]
# Levels whose first layering the checker found too hard for a good player (tools/datacheck).
STYLE = {(6, 16): "shrink"}
# The tiles in the way of the special tiles (specials included) stay within this share of the board.
NEED_SHARE = 0.3
SPECIALS = [(2, 2), (2, 4), (4, 4), (4, 6), (4, 6), (6, 8)]   # (kept, marked)
PAIR_SCORE = [b[1] for b in BALANCE]
SPEC_PAIR_SCORE = [b[3] for b in BALANCE]
END_SCORE = [b[5] for b in BALANCE]
MULTI_PAIR, MULTI_STEP = MULTIPLIER["multi_pair"], MULTIPLIER["multi_incr_ap"]


def tile_count(pack, level):
    a, b = FIRST[pack - 1], LAST[pack - 1]
    n = a + (b - a) * (level - 1) / (LEVELS - 1)
    return int(round(n / 2.0)) * 2


# ---- shapes: each gives the cells of layer 0 for a size s (grows with s) -----------------------

def inside(c, r):
    return 0 <= c < COLS and 0 <= r < ROWS


def centred(fn):
    """Cells (c, r) where fn(dx, dy) holds, dx, dy measured from the board's middle."""
    cx, cy = (COLS - 1) / 2.0, (ROWS - 1) / 2.0
    return {(c, r) for c in range(COLS) for r in range(ROWS) if fn(c - cx, r - cy)}


def rect(s, rng):
    w, h = s + 2, max(2, min(ROWS, s // 2 + 2))
    return centred(lambda x, y: abs(x) < w / 2.0 and abs(y) < h / 2.0)


def diamond(s, rng):
    return centred(lambda x, y: abs(x) / 2.0 + abs(y) <= s / 2.0)


def ellipse(s, rng):
    a, b = s * 0.8 + 1, s * 0.42 + 0.8
    return centred(lambda x, y: (x / a) ** 2 + (y / b) ** 2 <= 1.0)


def ring(s, rng):
    a, b = s * 0.9 + 2, s * 0.45 + 1.2
    t = 1.0 - min(0.8, 2.4 / max(a, 1))
    return centred(lambda x, y: t ** 2 < (x / a) ** 2 + (y / b) ** 2 <= 1.0)


def cross(s, rng):
    arm, half = s * 0.9 + 1, 1.0 + (s > 6)
    return centred(lambda x, y: (abs(x) <= arm and abs(y) < half) or (abs(y) <= arm / 2.2 and abs(x) < half + 0.5))


def saltire(s, rng):
    k = s * 0.45 + 1
    return centred(lambda x, y: abs(y) <= k and (abs(abs(x) / 2.0 - abs(y)) < 0.8))


def pyramid(s, rng):
    h = min(ROWS, s // 2 + 2)
    top = (ROWS - h) // 2
    return {(c, r) for r in range(top, top + h) for c in range(COLS)
            if abs(c - (COLS - 1) / 2.0) <= (r - top) * 1.1 + 1}


def hourglass(s, rng):
    k = s * 0.35 + 1
    return centred(lambda x, y: abs(y) <= min(4, k) and abs(x) <= abs(y) * 1.8 + 1.2)


def twin(s, rng):
    w, h = s // 3 + 2, min(ROWS, s // 3 + 3)
    return centred(lambda x, y: 1.5 < abs(x) < 1.5 + w and abs(y) < h / 2.0)


def islands(s, rng):
    r = s * 0.22 + 1.2
    spots = [(-5.5, -2), (5.5, -2), (0, 2)]
    return centred(lambda x, y: any((x - a) ** 2 / 2.2 + (y - b) ** 2 <= r * r for a, b in spots))


def arrow(s, rng):
    k = s * 0.4 + 1
    return centred(lambda x, y: (x > 0 and abs(y) <= k - x * 0.6 and x < k * 1.6)
                   or (x <= 0 and x > -k * 1.6 and abs(y) < k * 0.45))


def heart(s, rng):
    k = s * 0.42 + 1.5
    def h(x, y):
        u, v = x / (k * 1.15), -y / k
        return (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0
    return centred(h)


def stairs(s, rng):
    h = min(ROWS, s // 3 + 3)
    top = (ROWS - h) // 2
    return {(c, r) for r in range(top, top + h) for c in range(COLS)
            if (r - top) * 2 <= c + 1 <= (r - top) * 2 + s // 2 + 3}


def zigzag(s, rng):
    w = s // 4 + 2
    return {(c, r) for c in range(COLS) for r in range(ROWS)
            if abs(r - (4 + 3 * math.sin(c * 0.7))) < w / 2.0 and c < s + 4}


def spiral(s, rng):
    cells = set()
    c, r, d, n = COLS // 2, ROWS // 2, 0, 1
    steps = [(1, 0), (0, 1), (-1, 0), (0, -1)]
    while len(cells) < s * 3 + 6:
        for _ in range(2):
            for _ in range(n):
                if inside(c, r):
                    cells.add((c, r))
                c, r = c + steps[d][0], r + steps[d][1]
            d = (d + 1) % 4
        n += 2
        if n > 40:
            break
    return cells


def letter_h(s, rng):
    w, h = s // 3 + 1, min(ROWS, s // 2 + 3)
    return centred(lambda x, y: abs(y) < h / 2.0 and (abs(x) >= w or abs(y) < 1))


def comb(s, rng):
    h = min(ROWS, s // 2 + 3)
    top = (ROWS - h) // 2
    w = min(COLS, s + 4)
    left = (COLS - w) // 2
    return {(c, r) for c in range(left, left + w) for r in range(top, top + h)
            if r == top or (c - left) % 3 != 1}


def towers(s, rng):
    k = s // 4 + 2
    return centred(lambda x, y: (round(x + 8.5) % 3 != 2) and (round(y + 4) % 3 != 1) and abs(x) <= k * 1.6 and abs(y) <= k)


def blob(s, rng, symmetric=True):
    """A grown patch: cells added next to cells, mirrored left to right when symmetric."""
    cells = {(COLS // 2, ROWS // 2), (COLS // 2 - 1, ROWS // 2)}
    target = s * 3 + 6
    while len(cells) < target:
        c, r = rng.choice(sorted(cells))
        dc, dr = rng.choice([(1, 0), (-1, 0), (0, 1), (0, -1), (1, 0), (-1, 0)])
        p = (c + dc, r + dr)
        if inside(*p):
            cells.add(p)
            if symmetric:
                cells.add((COLS - 1 - p[0], p[1]))
    return cells


SHAPES = [
    ("rect", rect, True), ("diamond", diamond, True), ("ellipse", ellipse, True), ("ring", ring, True),
    ("cross", cross, True), ("saltire", saltire, True), ("pyramid", pyramid, True),
    ("hourglass", hourglass, True), ("twin", twin, True), ("islands", islands, True),
    ("arrow", arrow, False), ("heart", heart, True), ("stairs", stairs, False), ("zigzag", zigzag, False),
    ("spiral", spiral, False), ("letter_h", letter_h, True), ("comb", comb, True), ("towers", towers, True),
    ("blob", lambda s, rng: blob(s, rng, True), True), ("drift", lambda s, rng: blob(s, rng, False), False),
]


# ---- layers ------------------------------------------------------------------------------------

def stack(base, style, layers, rng):
    """Tiles (posx, posy, layer) of a shape: layer 0 on the cells, upper layers by the style."""
    tiles = [(X0 + 2 * c, Y0 + 2 * r, 0) for c, r in sorted(base)]
    cur = set(base)
    offset = (0, 0)
    for layer in range(1, layers):
        if style == "shrink":
            nxt = {(c, r) for c, r in cur if all(p in cur for p in ((c - 1, r), (c + 1, r), (c, r - 1), (c, r + 1)))}
        elif style == "rows":
            nxt = {(c, r) for c, r in cur if (c - 1, r) in cur and (c + 1, r) in cur}
        else:  # "bridge": tiles centred over four below, half a tile off
            nxt = {(c, r) for c, r in cur if all(p in cur for p in ((c + 1, r), (c, r + 1), (c + 1, r + 1)))}
        if not nxt:
            break
        if style == "bridge":
            offset = (offset[0] + 1, offset[1] + 1)
            if offset[0] == 2:  # two half steps make a whole one: back on the grid
                offset = (0, 0)
                nxt = {(c + 1, r + 1) for c, r in nxt}
        tiles += [(X0 + 2 * c + offset[0], Y0 + 2 * r + offset[1], layer) for c, r in sorted(nxt)]
        cur = nxt
    return tiles


def covers(a, b):
    """Tile a lies one layer on b and over it."""
    return a[2] == b[2] + 1 and abs(a[0] - b[0]) <= 1 and abs(a[1] - b[1]) <= 1


def mirror(t):
    return (2 * X0 + 2 * (COLS - 1) - t[0], t[1], t[2])


def trim(tiles, target, symmetric, rng):
    """Takes tiles off the top (nothing resting on them), outermost first, mirrored pairs together."""
    tiles = set(tiles)
    cx = X0 + COLS - 1
    cy = Y0 + ROWS - 1
    while len(tiles) > target:
        free = [t for t in tiles if not any(covers(u, t) for u in tiles)]
        free.sort(key=lambda t: (-t[2], -((t[0] - cx) ** 2 / 4.0 + (t[1] - cy) ** 2), t))
        t = free[0]
        m = mirror(t)
        if symmetric and m != t and m in tiles and len(tiles) - target >= 2 and m in free:
            tiles.discard(m)
        tiles.discard(t)
    return sorted(tiles, key=lambda t: (t[2], t[1], t[0]))


def build_layout(shape, style, layers, target, rng):
    name, fn, symmetric = shape
    for s in range(1, 60):
        base = fn(s, random.Random(rng.random()))
        tiles = stack(base, style, layers, rng)
        if len(tiles) >= target:
            return trim(tiles, target, symmetric, rng), symmetric
    return None, symmetric


# ---- reaching the special tiles --------------------------------------------------------------

def neighbours(t, tiles, side):
    return [u for u in tiles if u[2] == t[2] and u[0] - t[0] == 2 * side and abs(u[1] - t[1]) <= 1]


def dig(t, tiles, memo=None, seen=None):
    """Tiles to take away before t is free: what lies on it, and the shorter side of its row."""
    memo = {} if memo is None else memo
    if t in memo:
        return memo[t]
    seen = set() if seen is None else seen
    if t in seen:
        return set()
    seen = seen | {t}
    need = set()
    for u in tiles:
        if covers(u, t):
            need |= {u} | dig(u, tiles, memo, seen)
    best = None
    for side in (-1, 1):
        chain, frontier = set(), neighbours(t, tiles, side)
        while frontier:
            u = frontier.pop()
            if u in chain:
                continue
            chain.add(u)
            frontier += neighbours(u, tiles, side)
        for u in list(chain):
            chain |= dig_cover(u, tiles)
        if best is None or len(chain) < len(best):
            best = chain
    need |= best
    memo[t] = need
    return need


def dig_cover(t, tiles):
    out = set()
    for u in tiles:
        if covers(u, t):
            out |= {u} | dig_cover(u, tiles)
    return out


def choose_specials(tiles, count, low, high, symmetric, rng, avoid=()):
    memo = {}
    cost = {t: len(dig(t, tiles, memo)) for t in tiles}
    pool = [t for t in tiles if low <= cost[t] <= high and t not in avoid]
    if len(pool) < count:
        pool = sorted((t for t in tiles if t not in avoid), key=lambda t: (abs(cost[t] - (low + high) / 2.0), t))
        pool = pool[:max(count * 3, count)]
    rng.shuffle(pool)
    chosen = []
    for t in pool:
        if len(chosen) >= count:
            break
        if t in chosen:
            continue
        # spread them: not right beside one already chosen
        if any(abs(t[0] - u[0]) <= 2 and abs(t[1] - u[1]) <= 2 for u in chosen) and len(pool) > count * 2:
            continue
        chosen.append(t)
        m = mirror(t)
        if symmetric and m in pool and m not in chosen and len(chosen) < count:
            chosen.append(m)
    for t in pool:
        if len(chosen) >= count:
            break
        if t not in chosen:
            chosen.append(t)
    return chosen, cost


# ---- tasks ---------------------------------------------------------------------------------

def money_of(pairs, pack, special_pairs, left):
    total, progress = 0, 0
    for k in range(pairs):
        m = 1 + progress // (MULTI_STEP * 10)
        score = SPEC_PAIR_SCORE[pack - 1] if k < special_pairs else PAIR_SCORE[pack - 1]
        total += score * m
        progress += MULTI_PAIR * 10
    return total + END_SCORE[pack - 1] * left


def minutes(seconds):
    """A "time" value as the game reads it: minutes, then seconds as two decimals (2.301 is 2:30)."""
    m, s = divmod(int(seconds), 60)
    return "%d" % m if s == 0 else "%d.%02d1" % (m, s)


def tasks(pack, level, count, need, rng):
    """Two extra tasks of different kinds with values a good player meets.

    `need` counts the tiles in the way of the special tiles, specials included; a good player takes out
    about one pair for each of them (their partners lie elsewhere), sometimes half as many again."""
    pairs = min(count // 2, int(math.ceil(need * 1.5)) + [5, 4, 4, 3, 3, 3][pack - 1])
    kinds = [("moves", "money"), ("time", "money"), ("moves", "time")][(pack + level) % 3]
    out = []
    for kind in kinds:
        if kind == "moves":
            out.append(("moves", "%d" % pairs))
        elif kind == "time":
            per_pair = [9, 8, 7, 6, 6, 6][pack - 1]
            seconds = int(math.ceil((30 + per_pair * pairs) / 10.0)) * 10
            out.append(("time", minutes(seconds)))
        else:
            # the coins of taking the specials out in `need` pairs, about 60 % of it, in round tens
            value = money_of(need, pack, 1, max(0, count - 2 * need)) * 0.6
            out.append(("money", "%d" % max(10, int(value // 10) * 10)))
    return out


# ---- the levels ----------------------------------------------------------------------------

def fmt(v):
    return ("%d" % v) if v == int(v) else ("%g" % v)


def centring_shift(tiles):
    """Whole half-tile steps that bring the middle of the tiles' extent nearest the play area's middle."""
    def step(low, high, centre):
        return int(math.floor(centre - (low + high) / 2.0 + 0.5))
    return (step(min(t[0] for t in tiles), max(t[0] for t in tiles), CENTRE_X),
            step(min(t[1] for t in tiles), max(t[1] for t in tiles), CENTRE_Y))


def write_level(path, tiles, specials, bonus, fixed, suits, specs_total, distance, task_list):
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             '<tiles specsTotal="%d" tilesDistance="%d">' % (specs_total, distance)]
    dx, dy = centring_shift(tiles)
    for t in tiles:
        attrs = 'posx="%s" posy="%s" level="%d" type="%d"' % (fmt(t[0] + dx), fmt(t[1] + dy), t[2], fixed.get(t, 0))
        if t in fixed:
            attrs += ' fixed="true"'
        if t in bonus:
            attrs += ' isbonus="true"'
        if t in specials:
            attrs += ' isspecial="true"'
        lines.append('\t<tile %s/>' % attrs)
    lines.append('</tiles>')
    lines.append('<suits %s/>' % " ".join('%s="true"' % s for s in suits))
    for n, (kind, value) in enumerate(task_list, 1):
        lines.append('<extratask%d type="%s" val="%s"/>' % (n, kind, value))
    data = "\n".join(lines) + "\n"
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(data)
    os.replace(tmp, path)


def group_types(suits):
    types = []
    ranges = {"digits": range(0, 9), "dots": range(9, 18), "bamboo": range(18, 27), "dragons": range(27, 30),
              "winds": range(30, 34)}
    for s in suits:
        types += list(ranges.get(s, []))
    return types


# What the tutorial takes, pair by pair: its messages highlight a plain pair twice, then (after a pair of
# the player's own each time) a pair of 38-41 (the fifth message's group), a pair of 34-37, the bonus pair
# and a special pair; the last special pair ends the level after the tenth message.
TUTORIAL = ["plain", "plain", "plain", "seasons", "plain", "flowers", "plain", "bonus", "plain", "special",
            "plain", "plain", "last"]
TUTORIAL_FACES = {"flowers": (34, 35), "seasons": (38, 39), "bonus": (28, 28), "special": (27, 27),
                  "last": (29, 29)}
TUTORIAL_PLAIN = [0, 10, 20, 4, 14, 24, 7, 17]


def free_tiles(tiles, alive):
    out = set()
    for t in alive:
        if any(covers(u, t) for u in alive):
            continue
        if neighbours(t, alive, -1) and neighbours(t, alive, 1):
            continue
        out.add(t)
    return out


def tutorial_order(tiles, rng):
    """An order of pairs that clears the board with exactly one pair free at each turn: every pair's two
    tiles are free together for the first time on its own turn. Depth-first, seeded."""
    def search(alive, seen_free, order):
        if not alive:
            return order
        free = sorted(free_tiles(tiles, alive))
        options = [(a, b) for i, a in enumerate(free) for b in free[i + 1:]
                   if not any(a in f and b in f for f in seen_free)]
        rng.shuffle(options)
        for a, b in options:
            found = search(alive - {a, b}, seen_free + [set(free)], order + [(a, b)])
            if found:
                return found
        return None
    return search(frozenset(tiles), [], [])


def tutorial_level():
    """Pack 1, level 1: three rows and two tiles lying across them, every face fixed so that the pairs
    come one at a time in the order the tutorial's ten messages need."""
    tiles = [(X0 + 2 * c, Y0 + 2 * r, 0) for r in (2, 3, 4) for c in range(5, 13)]
    tiles += [(X0 + 2 * 7 + 1, Y0 + 2 * 2 + 1, 1), (X0 + 2 * 9 + 1, Y0 + 2 * 3 + 1, 1)]
    order = tutorial_order(tiles, random.Random("tutorial"))
    if not order or len(order) != len(TUTORIAL):
        raise SystemExit("tutorial level: no order of single free pairs")
    fixed, bonus, specials = {}, set(), set()
    plain = iter(TUTORIAL_PLAIN)
    for (a, b), kind in zip(order, TUTORIAL):
        face = next(plain) if kind == "plain" else None
        fa, fb = TUTORIAL_FACES.get(kind, (face, face))
        fixed[a], fixed[b] = fa, fb
        if kind == "bonus":
            bonus |= {a, b}
        if kind in ("special", "last"):
            specials |= {a, b}
    return sorted(tiles, key=lambda t: (t[2], t[1], t[0])), specials, bonus, fixed


def make(out):
    os.makedirs(out, exist_ok=True)
    for pack in range(1, PACKS + 1):
        for level in range(1, LEVELS + 1):
            rng = random.Random("level %d-%d" % (pack, level))
            path = os.path.join(out, "pk%dlv%d.xml" % (pack, level))
            suits = PACK_SUITS[pack - 1]
            if pack == 1 and level == 1:
                tiles, specials, bonus, fixed = tutorial_level()
                suits = ["digits", "dots", "bamboo", "dragons", "flowers", "seasons"]
                write_level(path, tiles, specials, bonus, fixed, suits, 0, 0,
                            [("moves", "%d" % (len(tiles) // 2)), ("time", "4")])
                continue
            target = tile_count(pack, level)
            # each pack walks the shape library in its own order, so neighbours differ
            order = list(range(len(SHAPES)))
            random.Random("pack %d" % pack).shuffle(order)
            style = STYLE.get((pack, level), ["shrink", "rows", "bridge"][(level + pack) % 3])
            layers = 2 + min(4, (level - 1) // 5 + pack // 2)
            if style == "rows":
                layers = min(layers, 3)  # long walls of rows get too tall to dig through
            tiles = None
            # a shape too small for the count takes more layers, then the next shape
            for k in range(len(SHAPES)):
                shape = SHAPES[order[(level - 1 + k) % len(SHAPES)]]
                for extra in range(0, 4):
                    tiles, symmetric = build_layout(shape, style, layers + extra, target, rng)
                    if tiles is not None:
                        break
                if tiles is not None:
                    break
            if tiles is None or len(tiles) != target:
                raise SystemExit("pk%dlv%d: shape %s gives no %d tiles" % (pack, level, shape[0], target))
            kept, marked = SPECIALS[pack - 1]
            low, high = DIG[pack - 1]
            specials, cost = choose_specials(tiles, marked, low, high, symmetric, rng)
            # a bonus pair of one fixed face, in easy reach
            bonus = []
            if level % 2 == 0 or pack == 1:
                easy = sorted((t for t in tiles if t not in specials), key=lambda t: (cost[t], rng.random()))
                bonus = easy[:2]
            face = rng.choice(group_types(suits))
            fixed = {t: face for t in bonus}
            specs_total = 0 if kept == marked else kept
            # keep the digging within a share of the board: swap the deepest special for the shallowest
            # tile left until it fits
            memo = {}
            while True:
                ordered = sorted(specials, key=lambda t: (len(dig(t, tiles, memo)), t))
                hardest = ordered[-kept:] if specs_total else ordered
                need = len(set().union(*(dig(t, tiles, memo) | {t} for t in hardest)))
                if need <= NEED_SHARE * target:
                    break
                spare = sorted((t for t in tiles if t not in specials and t not in bonus),
                               key=lambda t: (len(dig(t, tiles, memo)), t))
                if not spare or len(dig(spare[0], tiles, memo)) >= len(dig(ordered[-1], tiles, memo)):
                    break
                specials[specials.index(ordered[-1])] = spare[0]
            task_list = tasks(pack, level, target, need, rng)
            write_level(path, tiles, specials, bonus, fixed, suits, specs_total, DISTANCE[pack - 1], task_list)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    make(sys.argv[1])
