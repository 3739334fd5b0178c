"""Tile sets: 9 x 6 sheets (42 faces, three bodies, the shade), a preview per set, the selection frame.

Geometry follows tiles.xml: a cell is (sizeX + 2 ox) x (sizeY + 2 oy). The body cell holds the tile's
foot (W-3 x H-3, centred, so neighbours keep a small gap) and its top surface one layer step up and
right, with a transparent cell border; the face cell is drawn one layer step further, so face artwork is
centred in its cell on the same surface.
"""
import math

import numpy as np
from PIL import Image

import artlib as A
from artlib import PAL, hexc

SIZE_X, SIZE_Y, OFF_X, OFF_Y = 48, 64, 4, 4
CW, CH = SIZE_X + 2 * OFF_X, SIZE_Y + 2 * OFF_Y
SS = 4

# Top surface inside a face cell, and the art area inside it.
FX0, FY0 = (CW - (SIZE_X - 3)) / 2, (CH - (SIZE_Y - 3)) / 2
FX1, FY1 = FX0 + SIZE_X - 3, FY0 + SIZE_Y - 3
CX, CY = CW / 2, CH / 2

STD_INK = {
    "red": hexc("#b3261e"), "green": hexc("#1e7a4b"), "blue": hexc("#1f4683"), "ink": hexc("#2a1c16"),
    "gold": hexc("#c48a22"), "rose": hexc("#c24a6a"), "teal": hexc("#1f7d84"), "orange": hexc("#d8731f"),
    "violet": hexc("#6f3d8f"), "leaf": hexc("#4f8f2f"), "sky": hexc("#3f7fc0"),
}
PORCELAIN_INK = dict(STD_INK, red=hexc("#b8322a"), green=hexc("#1f5fa8"), blue=hexc("#173a7e"),
                     ink=hexc("#13285a"), leaf=hexc("#2f62a8"), teal=hexc("#2a55a0"), gold=hexc("#c48a22"))

# name, top surface, side, side dark, trim, face inks. Red sides mark the special tiles in every set (the
# tutorial says so), so no set gives them to its plain tiles.
SETS = [
    ("jade", hexc("#f7eedb"), PAL["jade"], PAL["jade_dark"], PAL["gold"], STD_INK),
    ("honey", hexc("#f6e9cc"), hexc("#c6843f"), hexc("#6e3d17"), PAL["gold"], STD_INK),
    ("indigo", hexc("#f6eedf"), PAL["indigo"], hexc("#0f1a36"), PAL["gold"], STD_INK),
    ("ebony", hexc("#eef0ea"), hexc("#3a2a22"), hexc("#150d0a"), PAL["gold"], PORCELAIN_INK),
]


def sheet_name(name):
    return "tileset_%s.png" % name


def preview_name(name):
    return "tileset_%s_btn.png" % name


def new_cell():
    return A.Layer(CW, CH, SS)


def paint_ink(layer, mask, color, carve=True):
    """Painted, slightly carved symbol: darker lower-right inner edge like engraving."""
    light = (0.6, 0.8) if carve else (-0.6, -0.8)
    A.emboss_paint(layer, mask, color, relief=0.7, light=light, strength=0.6)


# --- face motifs ---------------------------------------------------------------------------------

def face_digit(layer, n, ink):
    m = layer.mask().text(CX, 28, str(n), 33, A.SERIF_BOLD).get()
    shadow = A.shift(m, int(0.8 * SS), int(1.0 * SS))
    layer.paint(A.blur(shadow, 1.5), ink["ink"], 0.35)
    paint_ink(layer, m, ink["red"])
    # the suit mark: an ink knot of two loops under the numeral
    k = layer.mask()
    k.ring(CX - 5, 54, 5.2, 3.2).ring(CX + 5, 54, 5.2, 3.2)
    k.line([(CX - 11, 61), (CX - 4, 57)], 1.6).line([(CX + 11, 61), (CX + 4, 57)], 1.6)
    paint_ink(layer, k.get(), ink["ink"])
    dot = layer.mask().ellipse(CX, 54, 1.8).get()
    layer.paint(dot, ink["red"])


def coin(layer, cx, cy, r, outer, inner, ink):
    m = layer.mask().ring(cx, cy, r, r * 0.72).get()
    paint_ink(layer, m, outer)
    c = layer.mask().ellipse(cx, cy, r * 0.5).get()
    paint_ink(layer, c, inner)
    layer.paint(layer.mask().ellipse(cx, cy, r * 0.18).get(), PAL["cream"])
    if r > 7:
        petals = layer.mask()
        for k in range(8):
            a = k * math.pi / 4
            petals.ellipse(cx + math.cos(a) * r * 0.61, cy + math.sin(a) * r * 0.61, r * 0.07)
        layer.paint(petals.get(), PAL["cream"], 0.9)


DOT_LAYOUTS = {
    1: [(0, 0)],
    2: [(0, -1), (0, 1)],
    3: [(-1, -1), (0, 0), (1, 1)],
    4: [(-1, -1), (1, -1), (-1, 1), (1, 1)],
    5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)],
    6: [(-1, -1.2), (1, -1.2), (-1, 0), (1, 0), (-1, 1.2), (1, 1.2)],
    7: [(-1, -1.45), (0, -1.05), (1, -0.65), (-1, 0.35), (1, 0.35), (-1, 1.35), (1, 1.35)],
    8: [(-1, -1.5), (1, -1.5), (-1, -0.5), (1, -0.5), (-1, 0.5), (1, 0.5), (-1, 1.5), (1, 1.5)],
    9: [(x, y) for y in (-1.2, 0, 1.2) for x in (-1, 0, 1)],
}


def face_dots(layer, n, ink):
    colours = {
        1: ["multi"], 2: ["green", "blue"], 3: ["blue", "red", "green"],
        4: ["blue", "green", "green", "blue"], 5: ["blue", "green", "red", "green", "blue"],
        6: ["green", "green", "red", "red", "red", "red"],
        7: ["green", "green", "green", "red", "red", "red", "red"],
        8: ["blue"] * 8, 9: ["blue"] * 3 + ["red"] * 3 + ["green"] * 3,
    }[n]
    if n == 1:
        coin(layer, CX, CY, 17, ink["green"], ink["red"], ink)
        ring = layer.mask().ring(CX, CY, 19.5, 18.3).get()
        paint_ink(layer, ring, ink["blue"])
        return
    sx, sy, r = {2: (0, 12, 9.5), 3: (11, 15, 8.0), 4: (9.5, 12, 8.0), 5: (10.5, 14, 7.2),
                 6: (9.5, 11, 6.6), 7: (11, 12, 5.6), 8: (10, 7.2, 5.3), 9: (12.5, 13, 5.6)}[n]
    for (gx, gy), col in zip(DOT_LAYOUTS[n], colours):
        inner = ink["red"] if col != "red" else ink["blue"]
        coin(layer, CX + gx * sx, CY + gy * sy, r, ink[col], inner, ink)


def stick(layer, cx, cy, h, w, color, ink):
    """A bamboo stick with two nodes."""
    m = layer.mask().rect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, r=w / 2).get()
    paint_ink(layer, m, color, carve=False)
    nodes = layer.mask()
    for t in (-0.2, 0.2):
        y = cy + t * h
        nodes.rect(cx - w / 2 - 0.6, y - 0.7, cx + w / 2 + 0.6, y + 0.7, r=0.6)
    layer.paint(nodes.get(), A.mix(color, ink["ink"], 0.55))
    hi = layer.mask().rect(cx - w * 0.22, cy - h / 2 + 1.5, cx - w * 0.02, cy + h / 2 - 1.5, r=w * 0.1).get()
    layer.paint(hi, (1, 1, 0.9, 1), 0.35)


BAMBOO_ROWS = {
    2: [[0], [0]], 3: [[0], [-1, 1]], 4: [[-1, 1], [-1, 1]], 5: [[-1, 1], "c", [-1, 1]],
    6: [[-1, 0, 1], [-1, 0, 1]], 7: [[0], [-1, 0, 1], [-1, 0, 1]], 8: [[-1.5, -0.5, 0.5, 1.5]] * 2,
    9: [[-1, 0, 1]] * 3,
}


def face_bamboo(layer, n, ink):
    if n == 1:
        m = layer.mask().rect(CX - 4, 12, CX + 4, 62, r=4).get()
        paint_ink(layer, m, ink["green"], carve=False)
        nodes = layer.mask()
        for y in (24, 37, 50):
            nodes.rect(CX - 5, y - 1, CX + 5, y + 1, r=1)
        layer.paint(nodes.get(), A.mix(ink["green"], ink["ink"], 0.5))
        leaves = layer.mask()
        leaves.poly([(CX + 3, 24), (CX + 19, 14), (CX + 13, 22)])
        leaves.poly([(CX + 3, 25), (CX + 20, 21), (CX + 12, 27)])
        leaves.poly([(CX - 3, 38), (CX - 19, 29), (CX - 13, 37)])
        leaves.poly([(CX - 3, 39), (CX - 18, 43), (CX - 10, 45)])
        paint_ink(layer, leaves.get(), ink["leaf"], carve=False)
        layer.paint(layer.mask().ellipse(CX, 12, 3).get(), ink["red"])
        return
    rows = BAMBOO_ROWS[n]
    count = len(rows)
    h = {2: 24, 3: 16.5}[count]
    y_positions = [CY - 12.5, CY + 12.5] if count == 2 else [CY - 18, CY, CY + 18]
    for ri, (row, y) in enumerate(zip(rows, y_positions)):
        if row == "c":
            stick(layer, CX, y, 13, 5.5, ink["red"], ink)
            continue
        spacing = 10.5 if n != 8 else 9
        w = 7.2 if n != 8 else 6
        for k, gx in enumerate(row):
            red = (n == 7 and ri == 0) or (n == 9 and gx == 0) or (n == 6 and ri == 0 and gx == 0)
            stick(layer, CX + gx * spacing, y, h, w, ink["red"] if red else ink["green"], ink)


def face_dragon(layer, k, ink):
    if k == 0:  # crimson: a flame pearl
        disc = layer.mask().ellipse(CX, CY, 17).get()
        paint_ink(layer, disc, ink["red"], carve=False)
        f = layer.mask()
        f.poly([(CX, CY - 13), (CX + 8, CY - 1), (CX + 6, CY + 9), (CX, CY + 12), (CX - 6, CY + 9),
                (CX - 8, CY - 1)])
        f.poly([(CX - 10, CY - 6), (CX - 5, CY + 2), (CX - 11, CY + 6)])
        f.poly([(CX + 10, CY - 6), (CX + 5, CY + 2), (CX + 11, CY + 6)])
        layer.paint(f.get(), PAL["gold_light"])
        layer.paint(layer.mask().ellipse(CX, CY + 4, 4).get(), ink["red"])
        layer.paint(layer.mask().ring(CX, CY, 20, 18.8).get(), ink["red"])
    elif k == 1:  # jade: three peaks
        disc = layer.mask().ellipse(CX, CY, 17).get()
        paint_ink(layer, disc, ink["green"], carve=False)
        p = layer.mask()
        p.poly([(CX - 13, CY + 9), (CX - 6, CY - 4), (CX - 1, CY + 9)])
        p.poly([(CX - 6, CY + 9), (CX, CY - 12), (CX + 6, CY + 9)])
        p.poly([(CX + 1, CY + 9), (CX + 6, CY - 4), (CX + 13, CY + 9)])
        layer.paint(p.get(), PAL["cream"])
        layer.paint(layer.mask().rect(CX - 13, CY + 10, CX + 13, CY + 12).get(), PAL["cream"])
        layer.paint(layer.mask().ring(CX, CY, 20, 18.8).get(), ink["green"])
    else:  # white: a double frame with a diamond
        fr = layer.mask().rect(FX0 + 5, FY0 + 6, FX1 - 5, FY1 - 6, r=3)
        fr.rect(FX0 + 7.2, FY0 + 8.2, FX1 - 7.2, FY1 - 8.2, r=2, fill=0)
        fr.rect(FX0 + 9.5, FY0 + 10.5, FX1 - 9.5, FY1 - 10.5, r=2)
        fr.rect(FX0 + 10.7, FY0 + 11.7, FX1 - 10.7, FY1 - 11.7, r=1.5, fill=0)
        paint_ink(layer, fr.get(), ink["blue"])
        d = layer.mask().poly([(CX, CY - 8), (CX + 6, CY), (CX, CY + 8), (CX - 6, CY)]).get()
        paint_ink(layer, d, ink["blue"])
        layer.paint(layer.mask().ellipse(CX, CY, 1.8).get(), PAL["cream"])


def face_wind(layer, k, ink):
    letter = "ESWN"[k]
    m = layer.mask().text(CX, 27, letter, 30, A.SERIF_BOLD).get()
    layer.paint(A.blur(A.shift(m, int(0.8 * SS), int(1.0 * SS)), 1.5), ink["ink"], 0.3)
    paint_ink(layer, m, ink["ink"])
    # a compass needle pointing the wind's way
    dx, dy = [(1, 0), (0, 1), (-1, 0), (0, -1)][k]
    cx, cy, L = CX, 52, 9
    tip = (cx + dx * L, cy + dy * L)
    tail = (cx - dx * L, cy - dy * L)
    px, py = -dy, dx
    arrow = layer.mask().poly([tip, (cx + px * 4, cy + py * 4), tail, (cx - px * 4, cy - py * 4)]).get()
    half = layer.mask().poly([tip, (cx + px * 4, cy + py * 4), (cx, cy)]).get()
    layer.paint(layer.mask().ring(cx, cy, 10.5, 9.4).get(), ink["gold"])
    paint_ink(layer, arrow, ink["blue"], carve=False)
    layer.paint(half, ink["red"])


def flower_frame(layer, num, ink):
    r = layer.mask().ring(CX, CY + 2, 19.5, 18.2).get()
    paint_ink(layer, r, ink["rose"])
    leaves = layer.mask()
    for s in (-1, 1):
        leaves.poly([(CX + s * 4, CY + 21), (CX + s * 13, CY + 19), (CX + s * 6, CY + 24)])
    layer.paint(leaves.get(), ink["leaf"])
    layer.paint(layer.mask().text(FX0 + 6.5, FY0 + 7.5, str(num), 8.5, A.SERIF_BOLD).get(), ink["rose"])


def face_flower(layer, k, ink):
    flower_frame(layer, k + 1, ink)
    cx, cy = CX, CY + 2
    if k == 0:  # plum blossom
        p = layer.mask()
        for i in range(5):
            a = -math.pi / 2 + i * 2 * math.pi / 5
            p.ellipse(cx + math.cos(a) * 7, cy + math.sin(a) * 7, 6)
        paint_ink(layer, p.get(), hexc("#e887a6"), carve=False)
        layer.paint(layer.mask().ellipse(cx, cy, 3.2).get(), ink["gold"])
        st = layer.mask()
        for i in range(5):
            a = -math.pi / 2 + (i + 0.5) * 2 * math.pi / 5
            st.line([(cx, cy), (cx + math.cos(a) * 5, cy + math.sin(a) * 5)], 0.7)
        layer.paint(st.get(), ink["red"])
    elif k == 1:  # orchid
        p = layer.mask()
        for a in (-90, 30, 150):
            t = math.radians(a)
            tip = (cx + math.cos(t) * 14, cy + math.sin(t) * 14)
            side = math.radians(a + 90)
            p.poly([(cx + math.cos(side) * 4.5, cy + math.sin(side) * 4.5), tip,
                    (cx - math.cos(side) * 4.5, cy - math.sin(side) * 4.5)])
            p.ellipse(cx + math.cos(t) * 7, cy + math.sin(t) * 7, 4.2)
        paint_ink(layer, p.get(), ink["violet"], carve=False)
        lip = layer.mask().ellipse(cx, cy + 3, 4, 3).get()
        layer.paint(lip, hexc("#f2d36b"))
        layer.paint(layer.mask().ellipse(cx, cy + 2, 1.4).get(), ink["red"])
    elif k == 2:  # chrysanthemum
        p = layer.mask()
        for i in range(16):
            a = i * math.pi / 8
            p.line([(cx + math.cos(a) * 3, cy + math.sin(a) * 3), (cx + math.cos(a) * 13, cy + math.sin(a) * 13)],
                   3.2)
        paint_ink(layer, p.get(), hexc("#e79a24"), carve=False)
        q = layer.mask()
        for i in range(12):
            a = i * math.pi / 6 + 0.26
            q.line([(cx, cy), (cx + math.cos(a) * 8, cy + math.sin(a) * 8)], 2.2)
        layer.paint(q.get(), hexc("#f6c94a"))
        layer.paint(layer.mask().ellipse(cx, cy, 3).get(), ink["orange"])
    else:  # lotus
        p = layer.mask()
        for a, L in ((-90, 15), (-55, 13), (-125, 13), (-20, 11), (-160, 11)):
            t = math.radians(a)
            side = t + math.pi / 2
            base = (cx, cy + 6)
            p.poly([(base[0] + math.cos(side) * 5, base[1] + math.sin(side) * 5),
                    (base[0] + math.cos(t) * L, base[1] + math.sin(t) * L),
                    (base[0] - math.cos(side) * 5, base[1] - math.sin(side) * 5)])
        paint_ink(layer, p.get(), hexc("#ea7d9c"), carve=False)
        inner = layer.mask().poly([(cx - 3, cy + 6), (cx, cy - 6), (cx + 3, cy + 6)]).get()
        layer.paint(inner, hexc("#fbd3dc"))
        layer.paint(layer.mask().rect(cx - 12, cy + 7, cx + 12, cy + 9.5, r=1.2).get(), ink["leaf"])


def season_frame(layer, num, ink):
    fr = layer.mask().rect(CX - 18.5, CY - 16.5, CX + 18.5, CY + 20.5, r=6)
    fr.rect(CX - 17.2, CY - 15.2, CX + 17.2, CY + 19.2, r=5, fill=0)
    paint_ink(layer, fr.get(), ink["teal"])
    corners = layer.mask()
    for sx in (-1, 1):
        for sy, yy in ((-1, CY - 16.5), (1, CY + 20.5)):
            corners.poly([(CX + sx * 18.5, yy - sy * 4), (CX + sx * 14.5, yy), (CX + sx * 18.5, yy)])
    layer.paint(corners.get(), ink["teal"])
    layer.paint(layer.mask().text(FX0 + 6.5, FY0 + 7.5, str(num), 8.5, A.SERIF_BOLD).get(), ink["teal"])


def face_season(layer, k, ink):
    season_frame(layer, k + 1, ink)
    cx, cy = CX, CY + 2
    if k == 0:  # spring: a sprout
        s = layer.mask().line([(cx, cy + 13), (cx, cy - 2)], 2.2).get()
        layer.paint(s, ink["leaf"])
        lv = layer.mask()
        lv.poly([(cx, cy - 1), (cx - 13, cy - 9), (cx - 5, cy + 3)])
        lv.poly([(cx, cy - 3), (cx + 12, cy - 13), (cx + 6, cy + 1)])
        paint_ink(layer, lv.get(), hexc("#5fae3a"), carve=False)
        layer.paint(layer.mask().ellipse(cx, cy - 6, 2.6).get(), hexc("#f29bb4"))
        layer.paint(layer.mask().rect(cx - 9, cy + 12, cx + 9, cy + 15, r=1.5).get(), hexc("#8a5a2b"))
    elif k == 1:  # summer: the sun
        rays = layer.mask()
        for i in range(12):
            a = i * math.pi / 6
            rays.poly([(cx + math.cos(a - 0.16) * 9, cy + math.sin(a - 0.16) * 9),
                       (cx + math.cos(a) * 15, cy + math.sin(a) * 15),
                       (cx + math.cos(a + 0.16) * 9, cy + math.sin(a + 0.16) * 9)])
        layer.paint(rays.get(), ink["orange"])
        disc = layer.mask().ellipse(cx, cy, 8.5).get()
        paint_ink(layer, disc, hexc("#e9a21e"), carve=False)
        layer.paint(layer.mask().ellipse(cx - 2.5, cy - 2.5, 3).get(), hexc("#fbe08a"), 0.8)
    elif k == 2:  # autumn: a maple leaf
        pts = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            r = 14 if i % 2 == 0 else 6.5
            if i in (4, 6):
                r = 10
            pts.append((cx + math.cos(a) * r, cy - 1 + math.sin(a) * r))
        leaf = layer.mask().poly(pts).get()
        paint_ink(layer, leaf, hexc("#d2512a"), carve=False)
        veins = layer.mask()
        for i in (0, 2, 8):
            a = -math.pi / 2 + i * math.pi / 5
            veins.line([(cx, cy + 1), (cx + math.cos(a) * 10, cy - 1 + math.sin(a) * 10)], 0.8)
        veins.line([(cx, cy), (cx, cy + 14)], 1.2)
        layer.paint(veins.get(), hexc("#7a2412"))
    else:  # winter: a snowflake
        sn = layer.mask()
        for i in range(6):
            a = i * math.pi / 3
            ex, ey = cx + math.cos(a) * 14, cy + math.sin(a) * 14
            sn.line([(cx, cy), (ex, ey)], 2.0)
            for t in (0.55,):
                bx, by = cx + math.cos(a) * 14 * t, cy + math.sin(a) * 14 * t
                for s in (-1, 1):
                    b = a + s * 0.7
                    sn.line([(bx, by), (bx + math.cos(b) * 5, by + math.sin(b) * 5)], 1.4)
        paint_ink(layer, sn.get(), ink["sky"], carve=False)
        layer.paint(layer.mask().ellipse(cx, cy, 2.5).get(), ink["blue"])


def make_face(t, ink):
    layer = new_cell()
    if t < 9:
        face_digit(layer, t + 1, ink)
    elif t < 18:
        face_dots(layer, t - 8, ink)
    elif t < 27:
        face_bamboo(layer, t - 17, ink)
    elif t < 30:
        face_dragon(layer, t - 27, ink)
    elif t < 34:
        face_wind(layer, t - 30, ink)
    elif t < 38:
        face_flower(layer, t - 34, ink)
    else:
        face_season(layer, t - 38, ink)
    return layer


# --- bodies --------------------------------------------------------------------------------------

def body_masks(layer):
    """Masks of the tile's top surface and its whole silhouette (top, sides and foot)."""
    bx0, by0, bx1, by1 = FX0, FY0, FX1, FY1              # foot, centred in the body cell
    tx0, ty0, tx1, ty1 = bx0 + OFF_X, by0 - OFF_Y, bx1 + OFF_X, by1 - OFF_Y
    top = layer.mask().rect(tx0, ty0, tx1, ty1, r=5).get()
    hull = layer.mask().rect(tx0, ty0, tx1, ty1, r=5).rect(bx0, by0, bx1, by1, r=5)
    for k in range(1, 4):
        t = k / 4.0
        hull.rect(bx0 + OFF_X * t, by0 - OFF_Y * t, bx1 + OFF_X * t, by1 - OFF_Y * t, r=5)
    return top, hull.get(), (tx0, ty0, tx1, ty1)


def make_body(kind, top_col, side, side_dark, trim, seed):
    layer = new_cell()
    top, hull, (tx0, ty0, tx1, ty1) = body_masks(layer)
    A.drop_shadow(layer, hull, dx=-1.2, dy=1.5, radius=1.4, opacity=0.45)
    if kind == "bonus":
        side, side_dark = A.mix(trim, PAL["gold_light"], 0.1), PAL["gold_dark"]
    elif kind == "special":
        side, side_dark = hexc("#b8303a"), hexc("#5a0d17")
    # sides: lighter on the left wall, darker along the bottom
    xs, ys = A.grid(layer)
    t = np.clip((ys - ty0) / (CH - ty0), 0, 1)[..., None]
    fill = np.asarray(side, np.float32) * (1 - t * 0.6) + np.asarray(side_dark, np.float32) * (t * 0.6)
    layer.paint(hull, fill)
    seam = np.clip(A.shift(top, int(-0.7 * SS), int(0.7 * SS)) - top, 0, 1) * hull
    layer.paint(seam, A.mix(top_col, side, 0.35), 0.7)
    # top surface with a soft bevel and warm gradient
    grad = A.linear(layer, A.mix(top_col, (1, 1, 1, 1), 0.35), A.mix(top_col, side_dark, 0.08), 100)
    if kind == "bonus":
        grad = A.linear(layer, hexc("#fff7da"), hexc("#f0d68e"), 100)
    elif kind == "special":
        grad = A.linear(layer, hexc("#fff3ec"), hexc("#f3cfc8"), 100)
    grad[..., :3] = np.clip(A.shade(grad[..., :3], A.bevel(top, 1.6 * SS) * 0.55), 0, 1)
    layer.paint(top, grad)
    rim = layer.mask().rect(tx0 + 1.3, ty0 + 1.3, tx1 - 1.3, ty1 - 1.3, r=4)
    rim.rect(tx0 + 2.3, ty0 + 2.3, tx1 - 2.3, ty1 - 2.3, r=3.2, fill=0)
    if kind == "bonus":
        layer.paint(rim.get(), PAL["gold"], 0.95)
    elif kind == "special":
        layer.paint(rim.get(), hexc("#c8323f"), 0.95)
    else:
        layer.paint(rim.get(), A.mix(top_col, side_dark, 0.25), 0.25)
    return layer


def make_shade():
    layer = new_cell()
    _, hull, _ = body_masks(layer)
    layer.paint(A.erode(hull, 0.6 * SS), (0.06, 0.03, 0.02, 1), 0.5)
    return layer


def clear_border(img):
    """Empties the outermost pixel ring of a cell so scaled draws never pick up a neighbouring cell."""
    out = Image.new("RGBA", img.size, (0, 0, 0, 0))
    out.paste(img.crop((1, 1, img.width - 1, img.height - 1)), (1, 1))
    return out


def compose_tile(body, face):
    """A whole tile (body with its face one layer step up) for previews and the palette."""
    t = A.Layer(CW + OFF_X, CH + OFF_Y, SS)
    t.paste(body, 0, OFF_Y)
    t.paste(face, OFF_X, 0)
    return t


def make_set(out_dir, index):
    name, top_col, side, side_dark, trim, ink = SETS[index]
    faces = [make_face(t, ink) for t in range(42)]
    bodies = [make_body(k, top_col, side, side_dark, trim, index) for k in ("normal", "bonus", "special")]
    cells = [clear_border(c.to_image()) for c in faces + bodies + [make_shade()]]
    cells += [A.Layer(CW, CH, 1).to_image()] * (54 - len(cells))
    A.save(A.sheet(cells, 9, 6), "%s/%s" % (out_dir, sheet_name(name)))
    tile = compose_tile(bodies[0], faces[27])
    prev = A.Layer(64, 84, SS)
    prev.paste(tile, (64 - tile.w) / 2, (84 - tile.h) / 2)
    A.save(prev.to_image(), "%s/%s" % (out_dir, preview_name(name)))
    return faces, bodies


def make_selection_frame(out_dir):
    """Board.png: drawn (sizeX + 2 ox) x sizeY over the selected tile's face."""
    w, h = SIZE_X + 2 * OFF_X, SIZE_Y
    layer = A.Layer(w, h, SS)
    x0, y0 = (w - (SIZE_X - 2)) / 2, (h - (SIZE_Y - 2)) / 2
    band = layer.mask().rect(x0 - 1.5, y0 - 1.5, x0 + SIZE_X - 2 + 1.5, y0 + SIZE_Y - 2 + 1.5, r=6)
    band.rect(x0 + 1.8, y0 + 1.8, x0 + SIZE_X - 2 - 1.8, y0 + SIZE_Y - 2 - 1.8, r=4, fill=0)
    m = band.get()
    A.glow(layer, m, 2.0, hexc("#ffd76a"), 0.9)
    layer.paint(m, A.gold(layer, m, relief=1))
    inner = layer.mask().rect(x0 + 1.8, y0 + 1.8, x0 + SIZE_X - 2 - 1.8, y0 + SIZE_Y - 2 - 1.8, r=4).get()
    layer.paint(inner - A.erode(inner, 3 * SS), hexc("#ffe9a0"), 0.35)
    A.save(layer.to_image(), "%s/Board.png" % out_dir)


def jobs(res_dir, stage):
    out = res_dir + "/data/tiles"
    todo = [(SETS[i][0], make_set, (out, i)) for i in range(len(SETS))]
    return todo + [("Board.png", make_selection_frame, (out,))]
