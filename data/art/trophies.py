"""Trophy cards (stand on the shelf by their bottom centre), the concealed card and the shelf."""
import numpy as np

import artlib as A
import icons as I
from artlib import PAL, hexc

CW, CH = 130, 150
SS = 3
TIERS = [hexc("#c07a42"), hexc("#cfd6de"), hexc("#e8b84a")]
GARDENS = [hexc("#e87a9a"), hexc("#e0a83a"), hexc("#4f9a4a"), hexc("#d8442a"), hexc("#f2a8c0"), hexc("#2f7fc0")]


def card_name(n):
    return "trophy%02d.png" % n


def metal(layer, mask, tone, relief=2.0):
    """Gold-like shading in any metal tone."""
    g = A.gold(layer, mask, relief=relief)
    lum = g[..., :3].mean(axis=2, keepdims=True) / 0.72
    g[..., :3] = np.clip(lum * np.asarray(tone[:3], np.float32), 0, 1)
    return g


def pedestal(layer, tone):
    base = layer.mask().rect(22, CH - 22, CW - 22, CH - 2, r=4).get()
    A.drop_shadow(layer, base, 0, 1, 2, 0.5)
    layer.paint(base, A.wood(layer, hexc("#7a3d1c"), hexc("#3a1a0b"), 5, rings=3))
    band = layer.mask().rect(22, CH - 16, CW - 22, CH - 12).get()
    layer.paint(band, metal(layer, band, tone, 1))
    top = layer.mask().rect(30, CH - 28, CW - 30, CH - 21, r=2).get()
    layer.paint(top, metal(layer, top, tone, 1.5))


def medal(layer, cx, cy, r, tone, inner):
    ribbon = layer.mask()
    for d in (-1, 1):
        ribbon.poly([(cx + d * r * 0.9, cy - r * 2.2), (cx + d * r * 0.25, cy - r * 2.2),
                     (cx - d * r * 0.3, cy - r * 0.5), (cx + d * r * 0.3, cy - r * 0.3)])
    rm = ribbon.get()
    layer.paint(rm, A.lacquer(layer, rm, inner, relief=1.5))
    disc = layer.mask().ellipse(cx, cy, r).get()
    A.drop_shadow(layer, disc, 0, 2, 2, 0.5)
    layer.paint(disc, metal(layer, disc, tone, r * 0.15))
    field = layer.mask().ellipse(cx, cy, r * 0.74).get()
    layer.paint(field, A.lacquer(layer, field, inner, relief=2))
    return field


def emblem(layer, mask, tone=PAL["gold_light"]):
    A.drop_shadow(layer, mask, 0, 1, 1, 0.6)
    layer.paint(mask, metal(layer, mask, tone, 0.8))


def cup_card(tone, marks):
    L = A.Layer(CW, CH, SS)
    pedestal(L, tone)
    p = L.mask()
    I.cup(p, CW / 2, 72, 108)
    m = p.get()
    A.glow(L, m, 4, tone, 0.3)
    L.paint(m, metal(L, m, tone, 3))
    st = L.mask()
    for i in range(marks):
        I.star(st, CW / 2 + (i - (marks - 1) / 2) * 17, 60, 14)
    emblem(L, st.get(), PAL["cream"])
    return L


def medal_card(tone, inner, draw_inner, stand=True):
    L = A.Layer(CW, CH, SS)
    if stand:
        pedestal(L, tone)
    post = L.mask().rect(CW / 2 - 3, 96, CW / 2 + 3, CH - 26).get()
    L.paint(post, metal(L, post, tone, 1))
    field = medal(L, CW / 2, 76, 34, tone, inner)
    draw_inner(L, field)
    return L


def text_inner(text, size, tone=PAL["gold_light"]):
    def draw(L, field):
        emblem(L, L.mask().text(CW / 2, 77, text, size, A.SERIF_BOLD).get(), tone)
    return draw


def stars_inner(n, cols=3):
    def draw(L, field):
        p = L.mask()
        rows = (n + cols - 1) // cols
        for i in range(n):
            r, c = divmod(i, cols)
            in_row = min(cols, n - r * cols)
            I.star(p, CW / 2 + (c - (in_row - 1) / 2) * 15, 76 + (r - (rows - 1) / 2) * 15, 15)
        emblem(L, p.get())
    return draw


def icon_inner(fn, size, **kw):
    def draw(L, field):
        p = L.mask()
        fn(p, CW / 2, 76, size, **kw)
        emblem(L, p.get())
    return draw


def garden_inner(k):
    def draw(L, field):
        L.paint(L.mask().ellipse(CW / 2, 76, 22).get(), GARDENS[k])
        p = L.mask()
        I.star(p, CW / 2, 76, 24, 0.5)
        emblem(L, p.get(), PAL["cream"])
    return draw


def tile_tower(tone, levels):
    L = A.Layer(CW, CH, SS)
    pedestal(L, tone)
    y = CH - 28
    for i in range(levels):
        n = levels - i
        for k in range(n):
            x = CW / 2 + (k - (n - 1) / 2) * 22
            t = L.mask().rect(x - 10, y - 28, x + 10, y, r=3).get()
            A.drop_shadow(L, t, -1, 1, 1, 0.4)
            L.paint(t, A.linear(L, hexc("#fff6e2"), hexc("#e8d3a8"), 90))
            edge = t - A.erode(t, 1.2 * L.ss)
            L.paint(np.clip(edge, 0, 1), tone)
            L.paint(L.mask().ellipse(x, y - 14, 4).get(), GARDENS[(i + k) % 6])
        y -= 30
    return L


def card_makers():
    """Makers of the 26 cards in trophy id order."""
    out = []
    for t in range(3):  # score
        out.append(lambda t=t: cup_card(TIERS[t], t + 1))
    for r in range(5):  # ranks reached
        out.append(lambda r=r: medal_card(TIERS[2], PAL["jade"], stars_inner(r + 1)))
    for k in range(6):  # a garden completed
        out.append(lambda k=k: medal_card(TIERS[2], PAL["lacquer_dark"], garden_inner(k)))
    for t in range(3):  # tiles removed
        out.append(lambda t=t: tile_tower(TIERS[t], 2 + t))
    for t in range(3):  # bonuses used
        out.append(lambda t=t: medal_card(TIERS[t], hexc("#3a2a5a"), icon_inner(I.shuffle, 40)))
    for t, n in enumerate((5, 10, 15)):  # multiplier
        out.append(lambda t=t, n=n: medal_card(TIERS[t], PAL["jade_dark"], text_inner("x%d" % n, 22)))
    for t, n in enumerate((3, 6, 9)):  # levels at three stars
        out.append(lambda t=t, n=n: medal_card(TIERS[t], PAL["indigo"], stars_inner(n)))
    return out


def concealed():
    L = A.Layer(CW, CH, SS)
    base = L.mask().rect(22, CH - 22, CW - 22, CH - 2, r=4).get()
    L.paint(base, hexc("#2a1a12"), 0.85)
    p = L.mask()
    I.cup(p, CW / 2, 72, 108)
    m = p.get()
    L.paint(m, hexc("#2a1a12"), 0.85)
    L.paint(np.clip(m - A.erode(m, 1.5 * L.ss), 0, 1), PAL["gold_dark"], 0.9)
    q = L.mask().text(CW / 2, 62, "?", 40, A.SERIF_BOLD).get()
    L.paint(q, PAL["gold"], 0.9)
    return L


def shelf():
    """One shelf board. The game stretches it to 2200 pixels from its left end while it keeps the
    picture's middle as its anchor: a picture of 1550 reaches from 775 left of the anchor to 1425 right
    of it, so on either page (anchor at 1024, then 1425 further left) the board runs from under the side
    panel (its edge at 250) to the screen's right edge, and both pages look alike."""
    w, h = 1550, 48
    L = A.Layer(w, h, 1.5)
    front = L.mask().rect(0, 20, w, 40).get()
    top = L.mask().rect(0, 8, w, 21, r=3).get()
    A.drop_shadow(L, np.clip(front + top, 0, 1), 0, 4, 3, 0.55)
    L.paint(top, A.wood(L, hexc("#b07a44"), hexc("#6a3a1a"), 3, rings=5))
    L.paint(front, A.wood(L, hexc("#7a3d1c"), hexc("#3a1a0b"), 4, rings=4))
    edge = L.mask().rect(0, 20, w, 22.5).get()
    L.paint(edge, A.gold(L, edge, relief=0.6))
    lip = L.mask().rect(0, 38, w, 40).get()
    L.paint(lip, hexc("#2a1208"))
    # The board's cut ends, seen while the strip slides in and out.
    ends = L.mask().rect(0, 8, 6, 40).rect(w - 6, 8, w, 40).get()
    L.paint(ends, hexc("#4a2410"), 0.8)
    return L.to_image()


def save_card(index, path):
    layer = card_makers()[index]() if index < 26 else concealed()
    A.save(layer.to_image(), path)


def jobs(res_dir, stage):
    out = res_dir + "/data/trophies"
    todo = [(card_name(i + 1), save_card, (i, "%s/%s" % (out, card_name(i + 1)))) for i in range(26)]
    todo.append(("concealed.png", save_card, (26, out + "/concealed.png")))
    todo.append(("shelf.png", save_shelf, (out + "/shelf.png",)))
    return todo


def save_shelf(path):
    A.save(shelf(), path)
