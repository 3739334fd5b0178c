"""Backgrounds: title, packs screen, the six rooms and their pack pictures, comics, loading, logo, splash."""
import math

import numpy as np
from PIL import Image

import artlib as A
import scenery as S
from artlib import PAL, hexc

W, H = 1024, 768
SS = 1.5
PACK_PIC = (320, 186)
ROOMS = ["Lotus_room.jpg", "Crane_room2.jpg", "Bamboo_room3.jpg", "Phoenix_room.jpg", "CherryTree_room.jpg",
         "Dragon_room6.jpg"]


def canvas(w=W, h=H):
    return A.Layer(w, h, SS, fill=(0, 0, 0, 1))


def finish(layer, vig=0.45, grain=0.025):
    S.vignette(layer, vig)
    S.grain(layer, grain)
    return layer.to_image()


# --- the six rooms --------------------------------------------------------------------------------

def room_lotus():
    L = canvas()
    S.sky(L, [(0, hexc("#f6c9b8")), (0.45, hexc("#fbe6cf")), (0.62, hexc("#f3d6c0")), (1, hexc("#e9c6b2"))])
    S.sun(L, 700, 250, 46, hexc("#fff2d8"), 3, 0.9)
    S.ridge(L, 420, 120, hexc("#c9a7b4"), 3, 0.55, 300, haze=hexc("#e8cfc6"))
    S.ridge(L, 455, 80, hexc("#a88c9e"), 4, 0.5, 200, haze=hexc("#d9bdb8"))
    S.water(L, 455, hexc("#e7cfc6"), hexc("#8fa8a0"), 5, 0.2)
    S.reflection(L, 700, 455, 40, hexc("#fff2d8"), 0.4)
    S.mist(L, 450, 30, hexc("#fff4ea"), 0.55, 6)
    rng = np.random.RandomState(7)
    for cx, cy, rx in ((90, 690, 120), (250, 735, 95), (960, 700, 130), (800, 745, 90), (40, 560, 60),
                       (990, 560, 70), (520, 760, 80), (160, 600, 50), (880, 600, 55)):
        S.lotus_leaf(L, cx, cy, rx, rx * 0.38, A.mix(hexc("#3f7f4a"), hexc("#6fa65a"), rng.rand() * 0.5))
    for cx, cy, s in ((150, 640, 60), (900, 650, 70), (60, 520, 34), (975, 520, 38), (360, 720, 40)):
        L.paint(L.mask().line([(cx, cy), (cx + 4, cy + 90)], 4).get(), hexc("#3d6b3a"))
        S.lotus_flower(L, cx, cy, s)
    return L


def room_crane():
    L = canvas()
    S.sky(L, [(0, hexc("#f1b86a")), (0.35, hexc("#f8d58f")), (0.58, hexc("#fbe7b8")), (1, hexc("#d99a4e"))])
    S.sun(L, 540, 420, 70, hexc("#fff0b0"), 3, 1.0)
    S.ridge(L, 470, 90, hexc("#d69a5a"), 11, 0.5, 320, haze=hexc("#efc58a"))
    S.water(L, 480, hexc("#f3cf8a"), hexc("#a8652e"), 12, 0.3)
    S.reflection(L, 540, 480, 60, hexc("#fff3c0"), 0.6)
    S.ridge(L, 560, 40, hexc("#7a4a22"), 13, 0.4, 220)
    for k, y in enumerate((600, 640, 690, 750)):      # terraced fields catching the light
        top = S.ridge(L, y, 22, A.mix(hexc("#c98a3a"), hexc("#6a3a18"), k / 3), 17 + k, 0.35, 260)
        xs = np.arange(len(top)) / L.ss
        edge = L.mask().line(list(zip(xs[::8], top[::8])), 1.4).get()
        L.paint(edge, hexc("#ffd98a"), 0.6)
    S.reeds(L, 0, 300, 768, 160, hexc("#4a2a12"), 14)
    S.reeds(L, 760, 1024, 768, 140, hexc("#4a2a12"), 15)
    S.shadoof(L, 150, 640, 330, hexc("#3a200e"), gold=hexc("#f2c66a"))
    for cx, cy, s, f in ((760, 180, 46, 1), (840, 230, 34, 1), (690, 250, 28, 1), (300, 130, 30, -1)):
        S.crane(L, cx, cy, s, hexc("#4a2a12"), f)
    S.mist(L, 520, 40, hexc("#fff1d0"), 0.35, 16)
    return L


def room_bamboo():
    L = canvas()
    S.sky(L, [(0, hexc("#d8ecd0")), (0.5, hexc("#eef6df")), (1, hexc("#b9d6a8"))])
    rng = np.random.RandomState(21)
    for depth, (col, node, w, n) in enumerate(((hexc("#b5d3a4"), hexc("#9fc08d"), 10, 26),
                                              (hexc("#8db87a"), hexc("#6f9a5c"), 16, 16),
                                              (hexc("#5f9a4f"), hexc("#3f6f34"), 26, 9))):
        for k in range(n):
            x = rng.uniform(-20, 1044)
            if depth == 2 and 200 < x < 824:
                x = rng.choice([rng.uniform(-20, 200), rng.uniform(824, 1044)])
            S.bamboo(L, x, -20, 800, w, col, node, seed=100 * depth + k, leaves=depth > 0)
        S.mist(L, 300 + depth * 160, 90, hexc("#f4fbea"), 0.45 - depth * 0.1, 22 + depth)
    xs, ys = A.grid(L)
    for x0 in (380, 620):
        shaft = np.clip(1 - np.abs((xs - x0 - (ys * 0.35)) / 60), 0, 1) ** 2 * np.clip(1 - ys / 768, 0, 1)
        L.paint(shaft, hexc("#fffbe0"), 0.35)
    return L


def room_phoenix():
    L = canvas()
    S.sky(L, [(0, hexc("#5a1420")), (0.3, hexc("#b8402a")), (0.55, hexc("#f08a3c")), (0.7, hexc("#f8c070")),
              (1, hexc("#6a2a1a"))])
    S.sun(L, 512, 520, 90, hexc("#ffd98a"), 3, 0.9)
    for cx, cy, s in ((150, 160, 90), (880, 120, 110), (620, 60, 70), (330, 300, 60), (930, 330, 70)):
        S.cloud_layer(L, cx, cy, s, hexc("#f4a05a", 0.85), hexc("#ffe0a0"))
    S.ridge(L, 560, 140, hexc("#7a2a22"), 31, 0.55, 300, haze=hexc("#c4553a"))
    S.ridge(L, 640, 110, hexc("#3a1014"), 32, 0.5, 240, haze=hexc("#6a1e1c"))
    S.phoenix(L, 620, 250, 150, hexc("#ffd070"), hexc("#e8462a"), hexc("#ffb33a"), seed=33)
    S.mist(L, 600, 50, hexc("#ffcf90"), 0.3, 34)
    return L


def room_cherry():
    L = canvas()
    S.sky(L, [(0, hexc("#a9cde6")), (0.5, hexc("#e4eef0")), (0.7, hexc("#f6e3e4")), (1, hexc("#c9b8a8"))])
    S.ridge(L, 520, 160, hexc("#b9c4d4"), 41, 0.55, 340, haze=hexc("#dfe3ea"))
    L.paint(L.mask().poly([(430, 360), (512, 270), (594, 360)]).get(), hexc("#f4f6fa"), 0.9)
    S.pagoda(L, 820, 560, 170, hexc("#6b5a6a"))
    S.ridge(L, 600, 60, hexc("#8a9a7a"), 42, 0.4, 200, haze=hexc("#b4bca4"))
    S.ridge(L, 700, 50, hexc("#5a6a4a"), 43, 0.4, 160)
    S.cherry_tree(L, -20, 80, 0.25, 260, 30, 44)
    S.cherry_tree(L, 1050, 720, -2.7, 230, 26, 45)
    S.petals(L, 140, 46)
    return L


def room_dragon():
    L = canvas()
    S.sky(L, [(0, hexc("#0d1a3a")), (0.45, hexc("#24487a")), (0.75, hexc("#5a86b0")), (1, hexc("#1a2c50"))])
    S.stars(L, 160, 51, 380)
    S.sun(L, 820, 150, 55, hexc("#f6f1da"), 2.5, 0.95)
    S.ridge(L, 560, 200, hexc("#1e3560"), 52, 0.55, 280, haze=hexc("#3e6a9a"))
    for cx, cy, s in ((120, 520, 140), (420, 600, 170), (780, 560, 150), (1000, 640, 120), (250, 700, 160),
                      (650, 720, 190)):
        S.cloud_layer(L, cx, cy, s, hexc("#d6e6f2", 0.92), hexc("#6a8ab0"))
    pts = []
    for i in range(90):
        t = i / 89
        pts.append((180 + t * 720 + math.sin(t * 7) * 40, 260 + math.sin(t * 5.5 + 0.6) * 120 + t * 150))
    S.dragon(L, pts, 46, hexc("#2f7fc0"), hexc("#cfe6f0"), hexc("#e0b84a"), 53)
    for cx, cy, s in ((60, 330, 100), (960, 420, 110)):
        S.cloud_layer(L, cx, cy, s, hexc("#c6d8ea", 0.9), hexc("#5a7aa8"))
    return L


ROOM_PAINTERS = [room_lotus, room_crane, room_bamboo, room_phoenix, room_cherry, room_dragon]


def make_room(stage, i):
    layer = ROOM_PAINTERS[i]()
    img = finish(layer)
    A.save(img, "%s/%s" % (stage, ROOMS[i]), 88)
    # the pack picture is the same garden, framed tighter and brighter
    crop = img.crop((112, 60, 912, 525)).resize(PACK_PIC, Image.LANCZOS)
    A.save(A.adjust(crop.convert("RGBA"), 1.06, 1.1), "%s/%d_back.png" % (stage, i + 1))


# --- menu backgrounds -----------------------------------------------------------------------------

def title_screen():
    L = canvas()
    S.sky(L, [(0, hexc("#2a1840")), (0.3, hexc("#8a3a52")), (0.5, hexc("#f08a5a")), (0.62, hexc("#fcd08a")),
              (1, hexc("#5a2a2a"))])
    S.sun(L, 700, 420, 60, hexc("#ffe3a0"), 3, 1.0)
    S.ridge(L, 470, 220, hexc("#8a4a6a"), 61, 0.55, 360, haze=hexc("#e49a7a"))
    S.ridge(L, 520, 150, hexc("#5a2a4a"), 62, 0.5, 260, haze=hexc("#b8606a"))
    S.mist(L, 500, 40, hexc("#ffd8b0"), 0.5, 63)
    S.water(L, 540, hexc("#e8a07a"), hexc("#3a1a2a"), 64, 0.25)
    S.reflection(L, 700, 540, 50, hexc("#ffe3a0"), 0.6)
    S.ridge(L, 620, 60, hexc("#2a1020"), 65, 0.45, 200)
    S.pagoda(L, 860, 600, 260, hexc("#2a1020"), lights=hexc("#ffc060"))
    for x, y, s in ((120, 140, 30), (200, 190, 24), (60, 230, 22), (960, 90, 26)):
        L.paint(L.mask().line([(x, 0), (x, y - s * 0.7)], 1.5).get(), hexc("#2a1020"))
        S.lantern(L, x, y, s)
    S.cherry_tree(L, 1040, -10, 2.4, 200, 22, 66, col=hexc("#f6b8c8"))
    S.petals(L, 60, 67, area=(500, 0, 1024, 500))
    return L


def screen_back():
    """The packs and trophies screen: a warm lacquered wall with one wide paper panel. The trophy cards
    stand on it in two columns, cups at 415 and 741 with their titles and descriptions right of them, on
    both pages alike: no post or frame crosses the paper between the columns. The carved lattice keeps
    to a frieze above and below; the page caption is written in a light colour on the frame at the foot."""
    L = canvas()
    wood = A.wood(L, hexc("#6a3418"), hexc("#2e140a"), 71, vertical=True, rings=40)
    L.paint(np.ones((L.H, L.W), np.float32), wood)
    xs, ys = A.grid(L)
    x0, x1 = 250, 1018
    frame = L.mask().rect(x0, 40, x1, 728, r=10).get()
    inner = L.mask().rect(x0 + 14, 54, x1 - 14, 714, r=6).get()
    L.paint(frame, A.lacquer(L, frame, hexc("#4a1a0c"), relief=4))
    L.paint(inner, A.paper(L, hexc("#e8c98e"), 72, 0.08))
    lat = L.mask()
    # (top, bottom, the rail on the side facing the paper)
    for y0, y1, rail in ((54, 94, 90), (686, 714, 686)):
        for y in range(y0, y1, 14):
            lat.rect(x0 + 14, y, x1 - 14, y + 3)
        for x in range(x0 + 14, x1 - 14, 36):
            lat.rect(x, y0, x + 3, y1)
        lat.rect(x0 + 14, rail, x1 - 14, rail + 4)
    L.paint(lat.get() * inner, hexc("#3a160a"), 0.85)
    edge = frame - A.erode(frame, 2 * L.ss)
    L.paint(np.clip(edge, 0, 1), PAL["gold"], 0.7)
    glow = np.exp(-(((xs - 620) / 420) ** 2 + ((ys - 330) / 330) ** 2))
    L.paint(glow, hexc("#ffcf80"), 0.35)
    return L


def loading_back(path):
    """The title scene, dimmed, with the logo; the loading screen prints its percentage below."""
    L = title_screen()
    L.paint(np.ones((L.H, L.W), np.float32), (0.05, 0.02, 0.03, 1), 0.45)
    img = finish(L)
    mark = logo()
    img.alpha_composite(mark, ((W - mark.width) // 2, 250))
    A.save(img, path, 88)


def logo():
    w, h = 520, 200
    L = A.Layer(w, h, 3)
    t = L.mask().text(w / 2, 82, "MAHJONG", 82, A.SERIF_BOLD).get()
    A.drop_shadow(L, t, 0, 4, 5, 0.7)
    A.glow(L, t, 8, hexc("#ffcf70"), 0.35)
    o = A.outline(t, 3 * L.ss)
    L.paint(o, hexc("#4a1208"))
    L.paint(t, A.gold(L, t, relief=2.5))
    band = L.mask().rect(70, 132, w - 70, 176, r=20).get()
    A.drop_shadow(L, band, 0, 3, 3, 0.6)
    L.paint(band, A.lacquer(L, band, PAL["lacquer"], relief=3))
    edge = band - A.erode(band, 1.8 * L.ss)
    L.paint(np.clip(edge, 0, 1), A.gold(L, band, relief=1))
    sub = L.mask().text(w / 2, 154, "Journey of the Six Gardens", 22, A.SERIF_BOLD).get()
    L.paint(sub, hexc("#fff0c8"))
    for sx in (-1, 1):
        p = L.mask()
        x = w / 2 + sx * 238
        p.poly([(x, 154 - 10), (x + sx * 12, 154), (x, 154 + 10), (x - sx * 12, 154)])
        L.paint(p.get(), A.gold(L, p.get(), relief=1))
    return L.to_image()


def splash():
    L = canvas()
    L.paint(np.ones((L.H, L.W), np.float32), A.radial(L, 512, 384, 640, hexc("#3a1a10"), hexc("#0c0604")))
    seal = L.mask().rect(432, 250, 592, 410, r=18).get()
    A.glow(L, seal, 18, hexc("#ff8a5a"), 0.35)
    L.paint(seal, A.lacquer(L, seal, PAL["lacquer"], relief=5))
    q = L.mask().text(512, 328, "QEL", 64, A.SERIF_BOLD).get()
    L.paint(q, hexc("#fff0d0"))
    cap = L.mask().text(512, 470, "a little engine for warm games", 24, A.SERIF).get()
    L.paint(cap, hexc("#e8c890"))
    return L


# --- comics ---------------------------------------------------------------------------------------

PAPER_COL = hexc("#f3e4c4")
INK = hexc("#2a140c")


def turned_rect(cx, cy, w, h, angle, r=12, steps=6):
    """The corners of a w x h rectangle with rounded corners of radius r, centred on (cx, cy) and turned
    by `angle` radians (negative: counter-clockwise on the screen, whose y grows downwards)."""
    pts = []
    for qx, qy, start in ((1, 1, 0.0), (-1, 1, 0.5), (-1, -1, 1.0), (1, -1, 1.5)):
        ox, oy = qx * (w / 2 - r), qy * (h / 2 - r)
        for k in range(steps + 1):
            a = math.pi * (start + 0.5 * k / steps)
            pts.append((ox + r * math.cos(a), oy + r * math.sin(a)))
    c, s = math.cos(angle), math.sin(angle)
    return [(cx + x * c - y * s, cy + x * s + y * c) for x, y in pts]


def comic_panel(w, h, seed, draw, border=8):
    """A panel on warm paper: paper margin, an inked frame, the picture inside."""
    L = A.Layer(w, h, SS, fill=(0, 0, 0, 1))
    L.paint(np.ones((L.H, L.W), np.float32), A.paper(L, PAPER_COL, seed, 0.05))
    inner = A.Layer(w - 2 * border, h - 2 * border, SS, fill=(0, 0, 0, 1))
    draw(inner)
    S.grain(inner, 0.03, seed)
    L.paste(inner, border, border)
    fr = L.mask().rect(border - 2, border - 2, w - border + 2, h - border + 2)
    fr.rect(border, border, w - border, h - border, fill=0)
    L.paint(fr.get(), INK)
    return L.to_image()


def comic1(L):
    """Dusk by the river: a traveller arrives at the old tea house."""
    w, h = L.w, L.h
    S.sky(L, [(0, hexc("#3a2a5a")), (0.5, hexc("#e0806a")), (0.75, hexc("#f6c48a")), (1, hexc("#d08a5a"))])
    S.sun(L, w * 0.75, h * 0.62, 36, hexc("#ffe0a0"), 3, 0.9)
    S.ridge(L, h * 0.7, 120, hexc("#7a4a6a"), 81, 0.5, 220, haze=hexc("#d08080"))
    S.water(L, h * 0.72, hexc("#e8a07a"), hexc("#4a2a3a"), 82, 0.25)
    house = L.mask()
    house.rect(40, h * 0.42, 250, h * 0.8)
    house.poly([(10, h * 0.44), (280, h * 0.44), (230, h * 0.3), (60, h * 0.3)])
    house.poly([(10, h * 0.44), (-5, h * 0.4), (30, h * 0.42)])
    house.poly([(280, h * 0.44), (295, h * 0.4), (260, h * 0.42)])
    L.paint(house.get(), INK)
    win = L.mask().rect(80, h * 0.5, 130, h * 0.62).rect(160, h * 0.5, 210, h * 0.62).get()
    A.glow(L, win, 8, hexc("#ffb050"), 0.7)
    L.paint(win, hexc("#ffcf70"))
    S.lantern(L, 265, h * 0.5, 16)
    L.paint(L.mask().rect(0, h * 0.8, w, h).get(), INK)
    S.figure(L, w * 0.62, h * 0.8, 150, INK, hat=True, bundle=True, staff=True)
    S.crane(L, w * 0.8, h * 0.2, 26, INK, -1)


def comic2(L):
    """The old master holds out a glowing jade tile; the paper band above waits for the greeting."""
    w, h = L.w, L.h
    tx, ty = w * 0.66, h * 0.84
    L.paint(np.ones((L.H, L.W), np.float32), A.radial(L, tx, ty, w * 1.1, hexc("#f8d89a"), hexc("#7a3a22")))
    xs, ys = A.grid(L)
    rays = (np.cos(np.arctan2(ys - ty, xs - tx) * 14) * 0.5 + 0.5) ** 4
    L.paint(rays * np.clip(1 - np.hypot(xs - tx, ys - ty) / 380, 0, 1), hexc("#fff4c8"), 0.45)
    S.figure(L, w * 0.3, h + 10, 230, INK, hat=False, staff=False, beard=True)
    L.paint(L.mask().line([(w * 0.33, h - 125), (w * 0.5, h - 140), (tx - 18, ty + 6)], 13).get(), INK)
    L.paint(L.mask().line([(w * 0.13, h + 10), (w * 0.11, h - 220)], 6).get(), INK)
    S.jade_tile(L, tx, ty - 10, 60)
    # Where the game draws the greeting: five short lines, the player's name alone on the first, turned
    # by -0.235 radians about their middle, which stands at (155, 266) here; the game makes the greeting
    # smaller where a line would be wider than 236 pixels. The card is turned with them.
    band = L.mask().poly(turned_rect(155, 266, 272, 170, -0.235)).get()
    A.drop_shadow(L, band, 0, 4, 5, 0.5)
    L.paint(band, A.paper(L, hexc("#fbf0d6"), 83, 0.05), 0.95)
    edge = band - A.erode(band, 1.5 * L.ss)
    L.paint(np.clip(edge, 0, 1), INK, 0.8)
    S.crane(L, w * 0.22, 60, 26, INK, 1)
    S.crane(L, w * 0.75, 80, 20, INK, -1)


def comic3(L):
    """The map: six garden emblems along a winding road towards the sleeping dragon's mountain."""
    w, h = L.w, L.h
    L.paint(np.ones((L.H, L.W), np.float32), A.paper(L, hexc("#e8cf9c"), 84, 0.1))
    S.ridge(L, h * 0.45, 90, hexc("#b88a5a", 0.6), 85, 0.5, 160)
    pts = [(40 + t * (w - 200), h * 0.72 - math.sin(t * 9) * h * 0.18 - t * h * 0.25) for t in np.linspace(0, 1, 80)]
    road = L.mask().line(pts, 10).get()
    L.paint(road, hexc("#8a5a2a"), 0.8)
    dots = L.mask()
    for x, y in pts[::4]:
        dots.ellipse(x, y, 2)
    L.paint(dots.get(), hexc("#fff0d0"))
    colours = [hexc("#e87a9a"), hexc("#e0a83a"), hexc("#4f9a4a"), hexc("#d8442a"), hexc("#f2a8c0"), hexc("#2f7fc0")]
    for k, c in enumerate(colours):
        x, y = pts[int(k * 13 + 4)]
        m = L.mask().ellipse(x, y, 24).get()
        A.drop_shadow(L, m, 0, 3, 3, 0.5)
        L.paint(m, A.gold(L, m, relief=2))
        L.paint(L.mask().ellipse(x, y, 18).get(), c)
    mx = w - 120
    peak = [(mx - 130, h * 0.78), (mx - 60, h * 0.36), (mx - 35, h * 0.42), (mx, h * 0.12), (mx + 30, h * 0.3),
            (mx + 55, h * 0.26), (mx + 130, h * 0.78)]
    L.paint(L.mask().poly(peak).get(), A.linear(L, hexc("#7a5a48"), hexc("#4a3026"), 0, mx - 130, mx + 130))
    snow = [(mx - 32, h * 0.25), (mx, h * 0.12), (mx + 24, h * 0.27), (mx + 8, h * 0.24), (mx - 6, h * 0.3),
            (mx - 18, h * 0.24)]
    L.paint(L.mask().poly(snow).get(), hexc("#fbf3e0"))
    dp = [(mx - 60 + math.cos(t) * 70, h * 0.35 + math.sin(t * 1.5) * 40 - t * 6) for t in np.linspace(0, 5, 40)]
    S.dragon(L, dp, 16, hexc("#3a6a9a"), hexc("#cfe0ea"), hexc("#d8b04a"), 86)
    frame = L.mask().rect(6, 6, w - 6, h - 6, r=6).rect(10, 10, w - 10, h - 10, r=4, fill=0).get()
    L.paint(frame, hexc("#8a5a2a"))


def comic_page2():
    """Sunrise: the traveller sets off towards the first garden; tiles drift up like lanterns."""
    L = canvas()
    S.sky(L, [(0, hexc("#f6b89a")), (0.5, hexc("#fde8c8")), (0.7, hexc("#f8d8b0")), (1, hexc("#b88a6a"))])
    S.sun(L, 512, 470, 80, hexc("#fff4d0"), 3, 1.0)
    S.ridge(L, 480, 160, hexc("#d8a8a0"), 91, 0.55, 300, haze=hexc("#f0d0c0"))
    S.ridge(L, 540, 90, hexc("#a87a7a"), 92, 0.5, 220, haze=hexc("#d8b0a0"))
    S.water(L, 540, hexc("#f0d0b8"), hexc("#8aa09a"), 93, 0.2)
    S.reflection(L, 512, 540, 60, hexc("#fff4d0"), 0.5)
    pts = [(512 + math.sin(t * 2.2) * (1 - t) * 180, 768 - t * 240) for t in np.linspace(0, 1, 50)]
    road = L.mask()
    for i, (x, y) in enumerate(pts):
        road.ellipse(x, y, 70 * (1 - i / 50) + 6, 14 * (1 - i / 50) + 2)
    L.paint(road.get(), hexc("#7a5a3a"))
    S.figure(L, 470, 735, 170, INK, hat=True, bundle=True, staff=True)
    for x, y, s in ((300, 160, 40), (700, 120, 46), (840, 260, 34), (180, 300, 30), (560, 230, 28)):
        S.jade_tile(L, x, y, s)
    for cx, cy, rx in ((80, 720, 110), (950, 710, 120)):
        S.lotus_leaf(L, cx, cy, rx, rx * 0.35, hexc("#4f8a4a"))
    S.lotus_flower(L, 120, 660, 50)
    return L


def comic_finish():
    """The azure dragon rises over the mountains; the traveller greets it from the cliff."""
    L = canvas()
    S.sky(L, [(0, hexc("#0a1430")), (0.5, hexc("#2a4a80")), (0.8, hexc("#e0906a")), (1, hexc("#f6c080"))])
    S.stars(L, 120, 95, 300)
    S.ridge(L, 600, 220, hexc("#3a4a7a"), 96, 0.55, 320, haze=hexc("#c0787a"))
    pts = [(760 - t * 560 + math.sin(t * 8) * 50, 140 + t * 300 + math.sin(t * 6 + 1) * 60)
           for t in np.linspace(0, 1, 100)]
    S.dragon(L, pts, 56, hexc("#2f86c8"), hexc("#dff0f6"), hexc("#f0c04a"), 97)
    for cx, cy, s in ((150, 560, 150), (520, 620, 180), (880, 580, 160)):
        S.cloud_layer(L, cx, cy, s, hexc("#f6d6c0", 0.9), hexc("#a0606a"))
    cliff = L.mask().poly([(700, 768), (760, 600), (860, 580), (1024, 560), (1024, 768)]).get()
    L.paint(cliff, INK)
    S.figure(L, 850, 585, 120, INK, hat=True, arms_up=True)
    colours = [hexc("#e87a9a"), hexc("#e0a83a"), hexc("#4f9a4a"), hexc("#d8442a"), hexc("#f2a8c0"), hexc("#6ab0e8")]
    for k, c in enumerate(colours):
        a = math.pi * (0.15 + k * 0.14)
        x, y = 512 - math.cos(a) * 400, 380 - math.sin(a) * 260
        m = L.mask().ellipse(x, y, 20).get()
        A.glow(L, m, 12, c, 0.7)
        L.paint(m, A.gold(L, m, relief=2))
        L.paint(L.mask().ellipse(x, y, 14).get(), c)
    return L


# --- jobs -----------------------------------------------------------------------------------------

def jobs(res_dir, stage):
    logos = res_dir + "/data/logos"
    out = [("room %d" % i, make_room, (stage, i)) for i in range(6)]
    out += [
        ("title", save_layer, (title_screen, stage + "/title_screen.jpg")),
        ("screen_back", save_layer, (screen_back, stage + "/screen_back.jpg")),
        ("loading", loading_back, (logos + "/loading_back.jpg",)),
        ("splash", save_layer, (splash, logos + "/splash.png")),
        ("logo", save_image, (logo, logos + "/logo.png")),
        ("comic1", save_image, (lambda: comic_panel(607, 485, 87, comic1), stage + "/Comic1.png")),
        ("comic2", save_image, (lambda: comic_panel(419, 485, 88, comic2), stage + "/Comic2.png")),
        ("comic3", save_image, (lambda: comic_panel(1025, 285, 89, comic3), stage + "/Comic3.png")),
        ("comic page 2", save_layer, (comic_page2, stage + "/Comic1-2.jpg")),
        ("comic finish", save_layer, (comic_finish, stage + "/Comic_finish.jpg")),
    ]
    return out


def save_layer(paint, path):
    A.save(finish(paint()), path, 88)


def save_image(make, path):
    A.save(make(), path, 90)
