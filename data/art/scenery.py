"""Landscape pieces for the backgrounds: skies, ridges, water, mist and the motifs of the six gardens."""
import math

import numpy as np

import artlib as A
from artlib import hexc


def sky(layer, stops):
    """Vertical gradient through (position 0..1, colour) stops."""
    _, ys = A.grid(layer)
    t = ys / layer.h
    out = np.zeros((layer.H, layer.W, 4), np.float32)
    out[..., 3] = 1
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        sel = (t >= p0) & (t <= p1)
        u = ((t - p0) / max(p1 - p0, 1e-6))[..., None]
        val = np.asarray(c0, np.float32) * (1 - u) + np.asarray(c1, np.float32) * u
        out[sel] = val[sel]
    layer.paint(np.ones((layer.H, layer.W), np.float32), out)


def sun(layer, cx, cy, r, color, halo=3.0, opacity=1.0):
    xs, ys = A.grid(layer)
    d = np.hypot(xs - cx, ys - cy)
    layer.paint(np.clip(1 - d / (r * halo * 2.5), 0, 1) ** 2.2, color, 0.55 * opacity)
    layer.paint(np.clip((r - d) * layer.ss / 2 + 0.5, 0, 1), A.mix(color, (1, 1, 1, 1), 0.55), opacity)


def ridge(layer, base_y, amp, color, seed, rough=0.5, scale=260.0, opacity=1.0, haze=None):
    """A mountain ridge filled downwards, its top from 1D fractal noise."""
    rng = np.random.RandomState(seed)
    xs = np.arange(layer.W, dtype=np.float32) / layer.ss
    h = np.zeros_like(xs)
    a, s = 1.0, scale
    for _ in range(6):
        phase = rng.rand() * 1000
        knots = rng.rand(int(layer.w / s) + 3)
        k = (xs + phase % s) / s
        i = np.floor(k).astype(int)
        f = k - i
        f = f * f * (3 - 2 * f)
        h += (knots[i] * (1 - f) + knots[i + 1] * f) * a
        a *= rough
        s /= 2.1
    h = (h - h.min()) / max(h.max() - h.min(), 1e-6)
    top = base_y - h * amp
    _, ys = A.grid(layer)
    m = np.clip((ys - top[None, :]) * layer.ss + 0.5, 0, 1)
    if haze is not None:
        fill = np.zeros((layer.H, layer.W, 4), np.float32)
        t = np.clip((ys - (base_y - amp * 0.6)) / (amp * 0.9 + 1), 0, 1)[..., None]
        fill[...] = np.asarray(color, np.float32) * (1 - t) + np.asarray(haze, np.float32) * t
        layer.paint(m, fill, opacity)
    else:
        layer.paint(m, color, opacity)
    return top


def mist(layer, y, height, color, opacity=0.6, seed=0):
    _, ys = A.grid(layer)
    band = np.exp(-((ys - y) / height) ** 2)
    n = A.noise((layer.H, layer.W), 120 * layer.ss, seed, 3)
    layer.paint(band * (0.5 + n * 0.8), color, opacity)


def water(layer, y_top, top_col, bottom_col, seed, streaks=0.25):
    xs, ys = A.grid(layer)
    m = np.clip((ys - y_top) * layer.ss + 0.5, 0, 1)
    t = np.clip((ys - y_top) / (layer.h - y_top), 0, 1)[..., None]
    fill = np.asarray(top_col, np.float32) * (1 - t) + np.asarray(bottom_col, np.float32) * t
    layer.paint(m, fill)
    n = A.noise((layer.H, layer.W), 4 * layer.ss, seed, 1)
    lines = np.clip((np.sin(ys * 1.4 + n * 8) - 0.8) * 5, 0, 1) * m
    layer.paint(lines, (1, 0.97, 0.9, 1), streaks)


def reflection(layer, cx, y_top, w, color, opacity=0.5, seed=3):
    """A broken vertical glitter path on water (sun or moon reflection)."""
    xs, ys = A.grid(layer)
    n = A.noise((layer.H, layer.W), 3 * layer.ss, seed, 1)
    below = ys > y_top
    spread = w * (1 + np.clip(ys - y_top, 0, None) / 300)
    fall = np.exp(-((xs - cx) / spread) ** 2) * below
    glints = np.clip((np.sin(ys * 2.2 + n * 10) - 0.3) * 2, 0, 1)
    layer.paint(fall * glints, color, opacity)


def stars(layer, n, seed, y_max):
    rng = np.random.RandomState(seed)
    p = layer.mask()
    for _ in range(n):
        p.ellipse(rng.uniform(0, layer.w), rng.uniform(0, y_max), rng.uniform(0.5, 1.4))
    layer.paint(p.get(), hexc("#fff8e0"), 0.8)


def vignette(layer, strength=0.5, color=(0.05, 0.02, 0.01, 1)):
    xs, ys = A.grid(layer)
    d = np.hypot((xs - layer.w / 2) / (layer.w * 0.62), (ys - layer.h / 2) / (layer.h * 0.62))
    layer.paint(np.clip(d - 0.45, 0, 1) ** 1.4, color, strength)


def grain(layer, amount=0.03, seed=9):
    n = A.noise((layer.H, layer.W), 1.2 * layer.ss, seed, 1) - 0.5
    rgb = layer.a[..., :3]
    rgb += n[..., None] * amount * layer.a[..., 3:4]


def cloud(p, cx, cy, s):
    """An auspicious cloud: overlapping puffs over a flat base."""
    for dx, dy, r in ((-0.55, 0.08, 0.32), (-0.2, -0.12, 0.42), (0.2, -0.05, 0.38), (0.55, 0.1, 0.28)):
        p.ellipse(cx + dx * s, cy + dy * s, r * s)
    p.rect(cx - 0.8 * s, cy + 0.05 * s, cx + 0.8 * s, cy + 0.3 * s, r=0.12 * s)


def cloud_layer(layer, cx, cy, s, fill, line, opacity=1.0):
    p = layer.mask()
    cloud(p, cx, cy, s)
    m = p.get()
    layer.paint(m, fill, opacity)
    edge = np.clip(m - A.erode(m, max(1.0, s * 0.04) * layer.ss), 0, 1)
    layer.paint(edge, line, 0.8 * opacity)
    curl = layer.mask()
    pts = [(cx - 0.55 * s + math.cos(a) * r * s, cy + 0.05 * s + math.sin(a) * r * s)
           for a, r in zip(np.linspace(math.pi, 3.6 * math.pi, 30), np.linspace(0.2, 0.04, 30))]
    curl.line(pts, max(1.0, s * 0.03))
    layer.paint(curl.get() * m, line, 0.6 * opacity)


# --- motifs ----------------------------------------------------------------------------------------

def lotus_leaf(layer, cx, cy, rx, ry, color, seed=0):
    p = layer.mask().ellipse(cx, cy, rx, ry)
    p.poly([(cx, cy), (cx + rx * 0.15, cy - ry * 1.05), (cx - rx * 0.15, cy - ry * 1.05)], fill=0)
    m = p.get()
    layer.paint(m, color)
    veins = layer.mask()
    for k in range(9):
        a = -math.pi / 2 + 0.35 + k * (2 * math.pi - 0.7) / 8
        veins.line([(cx, cy), (cx + math.cos(a) * rx * 0.9, cy + math.sin(a) * ry * 0.9)], max(0.8, rx * 0.02))
    layer.paint(veins.get() * m, A.mix(color, (1, 1, 0.8, 1), 0.25), 0.6)
    rim = np.clip(m - A.erode(m, max(1, rx * 0.03) * layer.ss), 0, 1)
    layer.paint(rim, A.mix(color, (0, 0, 0, 1), 0.35), 0.7)


def lotus_flower(layer, cx, cy, s, petal=hexc("#f2a3b8"), tip=hexc("#d94f7a")):
    for k, (ang, L, wd) in enumerate(((-90, 1.0, 0.3), (-60, 0.9, 0.28), (-120, 0.9, 0.28), (-30, 0.72, 0.26),
                                      (-150, 0.72, 0.26), (-75, 0.8, 0.22), (-105, 0.8, 0.22))):
        t = math.radians(ang)
        side = t + math.pi / 2
        base = (cx, cy)
        pts = [(base[0] + math.cos(side) * s * wd, base[1] + math.sin(side) * s * wd),
               (base[0] + math.cos(t) * s * L * 0.55 + math.cos(side) * s * wd * 0.9,
                base[1] + math.sin(t) * s * L * 0.55 + math.sin(side) * s * wd * 0.9),
               (base[0] + math.cos(t) * s * L, base[1] + math.sin(t) * s * L),
               (base[0] + math.cos(t) * s * L * 0.55 - math.cos(side) * s * wd * 0.9,
                base[1] + math.sin(t) * s * L * 0.55 - math.sin(side) * s * wd * 0.9),
               (base[0] - math.cos(side) * s * wd, base[1] - math.sin(side) * s * wd)]
        m = layer.mask().poly(pts).get()
        g = A.linear(layer, tip, petal, 90, cy - s, cy)
        layer.paint(m, g)
        rim = np.clip(m - A.erode(m, max(1, s * 0.03) * layer.ss), 0, 1)
        layer.paint(rim, tip, 0.6)
    layer.paint(layer.mask().ellipse(cx, cy - s * 0.05, s * 0.16, s * 0.1).get(), hexc("#f6d25a"))


def bamboo(layer, x, top, bottom, w, color, node_col, seed=0, leaves=True):
    rng = np.random.RandomState(seed)
    m = layer.mask().rect(x - w / 2, top, x + w / 2, bottom, r=w * 0.3).get()
    g = A.linear(layer, A.mix(color, (1, 1, 1, 1), 0.25), A.mix(color, (0, 0, 0, 1), 0.3), 0, x - w / 2, x + w / 2)
    layer.paint(m, g)
    nodes = layer.mask()
    y = bottom - rng.uniform(30, 60)
    while y > top + 10:
        nodes.rect(x - w / 2 - w * 0.08, y - w * 0.06, x + w / 2 + w * 0.08, y + w * 0.06, r=w * 0.05)
        y -= rng.uniform(w * 3.5, w * 5.5)
    layer.paint(nodes.get(), node_col)
    if leaves:
        lv = layer.mask()
        for _ in range(int((bottom - top) / 70)):
            yy = rng.uniform(top + 20, bottom - 80)
            d = rng.choice([-1, 1])
            L = rng.uniform(w * 2.5, w * 4.5)
            a = math.radians(rng.uniform(10, 40))
            tipx, tipy = x + d * math.cos(a) * L, yy + math.sin(a) * L
            lv.poly([(x, yy), (x + d * L * 0.45, yy + L * 0.05 - w * 0.35), (tipx, tipy),
                     (x + d * L * 0.45, yy + L * 0.2 + w * 0.2)])
        layer.paint(lv.get(), A.mix(color, hexc("#2f5a1a"), 0.4))


def branch(wood, x, y, angle, length, width, depth, rng, blossoms):
    """A recursive cherry branch drawn into the `wood` pen; blossoms are collected to draw afterwards."""
    x2 = x + math.cos(angle) * length
    y2 = y + math.sin(angle) * length
    mid = ((x + x2) / 2 + rng.uniform(-0.12, 0.12) * length, (y + y2) / 2 + rng.uniform(-0.12, 0.12) * length)
    wood.line([(x, y), mid, (x2, y2)], width)
    if depth == 0 or width < 1.2:
        for _ in range(3):
            blossoms.append((x2 + rng.uniform(-14, 14), y2 + rng.uniform(-12, 12), rng.uniform(4, 8)))
        return
    for _ in range(2 if depth > 1 else 3):
        branch(wood, x2, y2, angle + rng.uniform(-0.7, 0.7), length * rng.uniform(0.55, 0.78), width * 0.62,
               depth - 1, rng, blossoms)
    if depth <= 2:
        blossoms.append((mid[0], mid[1], rng.uniform(4, 7)))


def blossom(pen, x, y, r):
    for k in range(5):
        a = k * 2 * math.pi / 5
        pen.ellipse(x + math.cos(a) * r * 0.55, y + math.sin(a) * r * 0.55, r * 0.5)


def cherry_tree(layer, x, y, angle, length, width, seed, wood_col=hexc("#3a2216"), col=hexc("#f7c3d2")):
    rng = np.random.RandomState(seed)
    blossoms = []
    wood = layer.mask()
    branch(wood, x, y, angle, length, width, 5, rng, blossoms)
    layer.paint(wood.get(), wood_col)
    pens = [layer.mask() for _ in range(3)]
    centres = layer.mask()
    for bx, by, r in blossoms:
        blossom(pens[rng.randint(3)], bx, by, r)
        centres.ellipse(bx, by, r * 0.22)
    for k, pen in enumerate(pens):
        layer.paint(pen.get(), A.mix(col, (1, 1, 1, 1), k * 0.18))
    layer.paint(centres.get(), hexc("#c23b62"))


def petals(layer, n, seed, col=hexc("#f7c3d2"), area=None):
    rng = np.random.RandomState(seed)
    x0, y0, x1, y1 = area or (0, 0, layer.w, layer.h)
    p = layer.mask()
    for _ in range(n):
        x, y, r = rng.uniform(x0, x1), rng.uniform(y0, y1), rng.uniform(2, 4.5)
        a = rng.uniform(0, math.pi)
        ca, sa = math.cos(a) * r, math.sin(a) * r
        p.poly([(x + ca * 1.4, y + sa * 1.4), (x - sa * 0.6, y + ca * 0.6), (x - ca * 1.4, y - sa * 1.4),
                (x + sa * 0.6, y - ca * 0.6)])
    layer.paint(p.get(), col, 0.85)


def crane(layer, cx, cy, s, color, flip=1):
    """A flying crane silhouette (wings up)."""
    p = layer.mask()
    f = flip
    p.poly([(cx - f * s * 0.9, cy + s * 0.05), (cx - f * s * 0.2, cy - s * 0.05), (cx + f * s * 0.5, cy - s * 0.02),
            (cx + f * s * 0.95, cy - s * 0.1), (cx + f * s * 0.5, cy + s * 0.08), (cx - f * s * 0.2, cy + s * 0.12)])
    p.poly([(cx - f * s * 0.1, cy - s * 0.02), (cx + f * s * 0.15, cy - s * 0.02), (cx + f * s * 0.35, cy - s * 0.7),
            (cx + f * s * 0.05, cy - s * 0.45)])
    p.poly([(cx - f * s * 0.05, cy + s * 0.02), (cx + f * s * 0.2, cy + s * 0.02), (cx - f * s * 0.2, cy - s * 0.55),
            (cx - f * s * 0.3, cy - s * 0.4)])
    layer.paint(p.get(), color)


def shadoof(layer, x, ground, s, color, gold=None):
    """A well sweep: upright post, long beam with counterweight, rope and bucket."""
    p = layer.mask()
    p.rect(x - s * 0.03, ground - s * 0.55, x + s * 0.03, ground)
    p.poly([(x - s * 0.12, ground - s * 0.55), (x + s * 0.12, ground - s * 0.55), (x + s * 0.05, ground - s * 0.6),
            (x - s * 0.05, ground - s * 0.6)])
    bx0, by0, bx1, by1 = x - s * 0.45, ground - s * 0.32, x + s * 0.8, ground - s * 0.95
    p.line([(bx0, by0), (bx1, by1)], s * 0.025)
    p.ellipse(bx0 - s * 0.02, by0 + s * 0.02, s * 0.08)
    p.line([(bx1, by1), (bx1, ground - s * 0.25)], s * 0.008)
    p.poly([(bx1 - s * 0.05, ground - s * 0.25), (bx1 + s * 0.05, ground - s * 0.25),
            (bx1 + s * 0.035, ground - s * 0.15),
            (bx1 - s * 0.035, ground - s * 0.15)])
    layer.paint(p.get(), color)
    if gold is not None:
        edge = layer.mask().line([(bx0, by0 - s * 0.012), (bx1, by1 - s * 0.012)], s * 0.008).get()
        layer.paint(edge, gold, 0.8)


def reeds(layer, x0, x1, ground, h, color, seed):
    rng = np.random.RandomState(seed)
    p = layer.mask()
    for _ in range(int((x1 - x0) / 6)):
        x = rng.uniform(x0, x1)
        hh = h * rng.uniform(0.5, 1.0)
        lean = rng.uniform(-0.25, 0.25) * hh
        p.line([(x, ground), (x + lean * 0.5, ground - hh * 0.5), (x + lean, ground - hh)], rng.uniform(1, 2.2))
        if rng.rand() < 0.3:
            p.ellipse(x + lean, ground - hh - 6, 2.5, 8)
    layer.paint(p.get(), color)


def pagoda(layer, x, ground, s, color, roof=None, lights=None):
    p = layer.mask()
    tiers = 5
    for i in range(tiers):
        w = s * (0.5 - i * 0.07)
        y = ground - i * s * 0.24
        p.rect(x - w * 0.7, y - s * 0.2, x + w * 0.7, y)
        p.poly([(x - w * 1.15, y - s * 0.17), (x + w * 1.15, y - s * 0.17), (x + w * 0.8, y - s * 0.26),
                (x - w * 0.8, y - s * 0.26)])
        p.poly([(x - w * 1.15, y - s * 0.17), (x - w * 1.3, y - s * 0.22), (x - w * 1.0, y - s * 0.2)])
        p.poly([(x + w * 1.15, y - s * 0.17), (x + w * 1.3, y - s * 0.22), (x + w * 1.0, y - s * 0.2)])
    top = ground - tiers * s * 0.24
    p.line([(x, top), (x, top - s * 0.3)], s * 0.02)
    layer.paint(p.get(), color)
    if lights is not None:
        lp = layer.mask()
        for i in range(tiers - 1):
            y = ground - i * s * 0.24 - s * 0.1
            for dx in (-0.12, 0.12):
                lp.rect(x + dx * s - s * 0.025, y - s * 0.04, x + dx * s + s * 0.025, y + s * 0.02)
        lm = lp.get()
        A.glow(layer, lm, s * 0.03, lights, 0.7)
        layer.paint(lm, lights)


def lantern(layer, x, y, s, col=hexc("#e0452a"), glow=hexc("#ffb347")):
    body = layer.mask().ellipse(x, y, s * 0.5, s * 0.6).get()
    A.glow(layer, body, s * 0.5, glow, 0.55)
    layer.paint(body, A.radial(layer, x - s * 0.1, y - s * 0.1, s * 0.7, hexc("#ffd27a"), col))
    caps = layer.mask().rect(x - s * 0.22, y - s * 0.68, x + s * 0.22, y - s * 0.52)
    caps.rect(x - s * 0.22, y + s * 0.52, x + s * 0.22, y + s * 0.68)
    layer.paint(caps.get(), hexc("#2a160c"))
    layer.paint(layer.mask().line([(x, y + s * 0.68), (x, y + s * 1.0)], s * 0.05).get(), hexc("#c43a22"))


def feather(p, x, y, angle, length, width):
    ca, sa = math.cos(angle), math.sin(angle)
    pts = []
    for t, w in ((0, 0.0), (0.25, 0.8), (0.6, 1.0), (0.9, 0.6), (1.0, 0.0)):
        pts.append((t, w))
    poly = [(x + ca * t * length - sa * w * width, y + sa * t * length + ca * w * width) for t, w in pts]
    poly += [(x + ca * t * length + sa * w * width, y + sa * t * length - ca * w * width) for t, w in reversed(pts)]
    p.poly(poly)


def phoenix(layer, cx, cy, s, body_col, wing_col, tail_col, seed=0):
    """A stylised phoenix: fanned wings of long feathers, a curved neck and crest, ribbon tail plumes."""
    tails = layer.mask()
    for k in range(5):
        pts = []
        spread = (k - 2) * 0.2
        for i in range(30):
            t = i / 29
            x = cx - s * 0.25 - t * s * 1.9
            y = cy + s * 0.1 + math.sin(t * 3.2 + k * 0.6) * s * 0.16 * t + spread * t * s + t * t * s * 0.4
            pts.append((x, y))
        tails.line(pts, s * 0.045 * (1.1 - abs(spread)))
        ex, ey = pts[-1]
        tails.ellipse(ex, ey, s * 0.08, s * 0.05)
        tails.ring(ex, ey, s * 0.12, s * 0.09)
    tm = tails.get()
    A.glow(layer, tm, s * 0.05, tail_col, 0.5)
    layer.paint(tm, A.linear(layer, A.mix(tail_col, (1, 0.9, 0.5, 1), 0.5), tail_col, 0, cx - s * 2.1, cx))
    for side, base_ang, span, scale in ((-1, -2.35, 1.25, 0.85), (1, -1.95, 1.2, 1.0)):
        wing = layer.mask()
        sx, sy = cx + s * 0.05 * side, cy - s * 0.05
        for i in range(9):
            a = base_ang + span * i / 8 * (1 if side > 0 else -1) * 0.7
            L = s * scale * (0.75 + 0.35 * math.sin(i / 8 * math.pi))
            feather(wing, sx, sy, a, L, s * 0.09)
        wm = wing.get()
        A.glow(layer, wm, s * 0.05, wing_col, 0.35)
        layer.paint(wm, A.radial(layer, sx, sy, s * scale, A.mix(wing_col, (1, 0.95, 0.6, 1), 0.55), wing_col))
        edges = np.clip(wm - A.erode(wm, max(1, s * 0.012) * layer.ss), 0, 1)
        layer.paint(edges, A.mix(wing_col, (0.3, 0, 0, 1), 0.5), 0.7)
    bd = layer.mask().ellipse(cx, cy, s * 0.3, s * 0.13)
    bd.line([(cx + s * 0.22, cy - s * 0.02), (cx + s * 0.4, cy - s * 0.12), (cx + s * 0.42, cy - s * 0.28),
             (cx + s * 0.5, cy - s * 0.38)], s * 0.075)
    bd.ellipse(cx + s * 0.53, cy - s * 0.4, s * 0.075)
    bd.poly([(cx + s * 0.58, cy - s * 0.43), (cx + s * 0.72, cy - s * 0.39), (cx + s * 0.58, cy - s * 0.36)])
    layer.paint(bd.get(), body_col)
    crest = layer.mask()
    for k in range(3):
        tip = (cx + s * (0.44 - k * 0.07), cy - s * (0.64 + k * 0.03))
        crest.line([(cx + s * 0.52, cy - s * 0.46), tip], s * 0.018)
        crest.ellipse(cx + s * (0.44 - k * 0.07), cy - s * (0.64 + k * 0.03), s * 0.025)
    layer.paint(crest.get(), tail_col)
    layer.paint(layer.mask().ellipse(cx + s * 0.55, cy - s * 0.41, s * 0.014).get(), (0.1, 0.05, 0, 1))


def dragon(layer, pts, width, body_col, belly_col, spine_col, seed=0):
    """A serpentine dragon along a polyline: tapered body, belly stripe, spines, head at the first point."""
    n = len(pts)
    body = layer.mask()
    belly = layer.mask()
    spines = layer.mask()
    for i in range(n - 1):
        t = i / (n - 1)
        w = width * (1.0 - 0.8 * t) + 2
        (x0, y0), (x1, y1) = pts[i], pts[i + 1]
        body.line([(x0, y0), (x1, y1)], w)
        belly.line([(x0, y0 + w * 0.18), (x1, y1 + w * 0.18)], w * 0.35)
        if i % 3 == 0:
            dx, dy = x1 - x0, y1 - y0
            L = math.hypot(dx, dy) or 1
            nx, ny = dy / L, -dx / L
            if ny > 0:
                nx, ny = -nx, -ny
            bx, by = x0 + nx * w * 0.45, y0 + ny * w * 0.45
            spines.poly([(bx - dx / L * w * 0.25, by - dy / L * w * 0.25), (bx + nx * w * 0.45, by + ny * w * 0.45),
                         (bx + dx / L * w * 0.3, by + dy / L * w * 0.3)])
    bm = body.get()
    layer.paint(spines.get(), spine_col)
    A.glow(layer, bm, width * 0.15, A.mix(body_col, (1, 1, 1, 1), 0.4), 0.35)
    layer.paint(bm, body_col)
    scales = layer.mask()
    rng = np.random.RandomState(seed)
    for i in range(0, n - 1):
        t = i / (n - 1)
        w = width * (1.0 - 0.8 * t)
        x, y = pts[i]
        for _ in range(2):
            scales.ring(x + rng.uniform(-w * 0.3, w * 0.3), y + rng.uniform(-w * 0.3, w * 0.1), w * 0.14,
                        w * 0.14 - max(0.8, w * 0.03))
    layer.paint(scales.get() * bm, A.mix(body_col, (0, 0, 0.1, 1), 0.35), 0.6)
    layer.paint(belly.get() * bm, belly_col, 0.85)
    hx, hy = pts[0]
    (nx2, ny2) = pts[1]
    ang = math.atan2(hy - ny2, hx - nx2)
    ca, sa = math.cos(ang), math.sin(ang)

    def rot(px, py):
        return hx + px * ca - py * sa, hy + px * sa + py * ca

    head = layer.mask()
    head.poly([rot(-width * 0.3, -width * 0.55), rot(width * 0.6, -width * 0.4), rot(width * 1.2, -width * 0.1),
               rot(width * 1.2, width * 0.2), rot(width * 0.5, width * 0.45), rot(-width * 0.3, width * 0.55)])
    layer.paint(head.get(), body_col)
    horns = layer.mask()
    for s_ in (-1, 1):
        horns.line([rot(width * 0.2, s_ * width * 0.3), rot(-width * 0.5, s_ * width * 0.9),
                    rot(-width * 0.9, s_ * width * 1.0)], width * 0.1)
    layer.paint(horns.get(), spine_col)
    whisk = layer.mask()
    for s_ in (-1, 1):
        whisk.line([rot(width * 1.1, s_ * width * 0.15), rot(width * 1.6, s_ * width * 0.6),
                    rot(width * 1.7, s_ * width * 1.2)], width * 0.04)
    layer.paint(whisk.get(), belly_col)
    ex, ey = rot(width * 0.55, -width * 0.18)
    layer.paint(layer.mask().ellipse(ex, ey, width * 0.1).get(), hexc("#ffe27a"))


def figure(layer, x, ground, s, color, hat=True, staff=False, beard=False, bundle=False, arms_up=False):
    """A robed figure cut from paper, standing at (x, ground), about s tall."""
    p = layer.mask()
    sh = ground - s * 0.6                    # shoulders
    p.poly([(x - s * 0.23, ground), (x - s * 0.15, ground - s * 0.04), (x - s * 0.14, sh + s * 0.05),
            (x - s * 0.1, sh), (x + s * 0.1, sh), (x + s * 0.14, sh + s * 0.05), (x + s * 0.15, ground - s * 0.04),
            (x + s * 0.23, ground)])
    for d in (-1, 1):
        p.ellipse(x + d * s * 0.07, ground, s * 0.06, s * 0.025)
        if not arms_up:
            p.poly([(x + d * s * 0.1, sh), (x + d * s * 0.16, sh + s * 0.04), (x + d * s * 0.25, sh + s * 0.27),
                    (x + d * s * 0.13, sh + s * 0.3)])
    p.rect(x - s * 0.035, sh - s * 0.05, x + s * 0.035, sh + s * 0.01)
    p.ellipse(x, ground - s * 0.72, s * 0.075, s * 0.085)
    if hat:
        p.ellipse(x, ground - s * 0.76, s * 0.2, s * 0.03)
        p.poly([(x - s * 0.17, ground - s * 0.765), (x + s * 0.17, ground - s * 0.765), (x, ground - s * 0.9)])
    else:
        p.ellipse(x, ground - s * 0.81, s * 0.04)
    if beard:
        chin = ground - s * 0.67
        p.poly([(x - s * 0.05, chin), (x + s * 0.06, chin), (x + s * 0.02, ground - s * 0.45)])
    if staff:
        p.line([(x + s * 0.26, ground), (x + s * 0.3, ground - s * 0.95)], s * 0.025)
        p.ellipse(x + s * 0.305, ground - s * 0.97, s * 0.035)
    if bundle:
        p.ellipse(x - s * 0.17, sh + s * 0.06, s * 0.11, s * 0.09)
        p.line([(x - s * 0.05, sh - s * 0.02), (x - s * 0.26, sh + s * 0.2)], s * 0.02)
    if arms_up:
        for d in (-1, 1):
            p.line([(x + d * s * 0.08, sh + s * 0.02), (x + d * s * 0.22, sh - s * 0.2),
                    (x + d * s * 0.26, sh - s * 0.35)], s * 0.06)
    layer.paint(p.get(), color)


def jade_tile(layer, cx, cy, s, glow_col=hexc("#9effc8")):
    m = layer.mask().rect(cx - s * 0.36, cy - s * 0.5, cx + s * 0.36, cy + s * 0.5, r=s * 0.1).get()
    A.glow(layer, m, s * 0.4, glow_col, 0.8, gain=1.5)
    layer.paint(m, A.linear(layer, hexc("#bff5d6"), hexc("#2f8f64"), 90, cy - s * 0.5, cy + s * 0.5))
    face = layer.mask().ellipse(cx, cy, s * 0.16).get()
    layer.paint(face, hexc("#fff4d0"), 0.9)
