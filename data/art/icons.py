"""Small vector symbols drawn into a mask pen, centred at (cx, cy) within a box of size s."""
import math


def check(p, cx, cy, s):
    w = s * 0.16
    p.line([(cx - s * 0.32, cy + s * 0.02), (cx - s * 0.08, cy + s * 0.28), (cx + s * 0.36, cy - s * 0.26)], w)


def cross(p, cx, cy, s):
    w, d = s * 0.15, s * 0.28
    p.line([(cx - d, cy - d), (cx + d, cy + d)], w)
    p.line([(cx - d, cy + d), (cx + d, cy - d)], w)


def plus(p, cx, cy, s):
    w, d = s * 0.17, s * 0.32
    p.line([(cx - d, cy), (cx + d, cy)], w)
    p.line([(cx, cy - d), (cx, cy + d)], w)


def arrow(p, cx, cy, s, direction=1):
    """A solid arrow head with a short shaft; direction 1 right, -1 left."""
    d = direction
    p.poly([(cx + d * s * 0.38, cy), (cx - d * s * 0.05, cy - s * 0.34), (cx - d * s * 0.05, cy - s * 0.12),
            (cx - d * s * 0.34, cy - s * 0.12), (cx - d * s * 0.34, cy + s * 0.12), (cx - d * s * 0.05, cy + s * 0.12),
            (cx - d * s * 0.05, cy + s * 0.34)])


def chevrons(p, cx, cy, s):
    w = s * 0.13
    for off in (-0.16, 0.16):
        x = cx + off * s
        p.line([(x - s * 0.12, cy - s * 0.26), (x + s * 0.12, cy), (x - s * 0.12, cy + s * 0.26)], w, joint="curve")


def back(p, cx, cy, s):
    """A hooked arrow turning back to the left."""
    w = s * 0.13
    pts = []
    for i in range(13):
        a = -math.pi / 2 + i * math.pi / 12
        pts.append((cx + s * 0.05 + math.cos(a) * s * 0.24, cy + s * 0.02 + math.sin(a) * s * 0.24))
    p.line(pts, w)
    p.line([(cx + s * 0.05, cy - s * 0.22), (cx - s * 0.2, cy - s * 0.22)], w)
    p.poly([(cx - s * 0.38, cy - s * 0.22), (cx - s * 0.16, cy - s * 0.4), (cx - s * 0.16, cy - s * 0.04)])


def replay(p, cx, cy, s):
    w = s * 0.12
    pts = []
    for i in range(22):
        a = math.radians(-60 + i * 13.5)
        pts.append((cx + math.cos(a) * s * 0.28, cy + math.sin(a) * s * 0.28))
    p.line(pts, w)
    a = math.radians(-60)
    tx, ty = cx + math.cos(a) * s * 0.28, cy + math.sin(a) * s * 0.28
    p.poly([(tx + s * 0.16, ty - s * 0.08), (tx - s * 0.1, ty - s * 0.14), (tx + s * 0.02, ty + s * 0.14)])


def gear(p, cx, cy, s):
    r0, r1 = s * 0.26, s * 0.36
    pts = []
    for i in range(32):
        a = i * math.pi / 16
        r = r1 if (i // 2) % 2 == 0 else r0
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    p.poly(pts)
    p.ellipse(cx, cy, s * 0.12, fill=0)


def house(p, cx, cy, s):
    p.poly([(cx, cy - s * 0.36), (cx + s * 0.38, cy - s * 0.02), (cx + s * 0.27, cy - s * 0.02),
            (cx + s * 0.27, cy + s * 0.32), (cx - s * 0.27, cy + s * 0.32), (cx - s * 0.27, cy - s * 0.02),
            (cx - s * 0.38, cy - s * 0.02)])
    p.rect(cx - s * 0.08, cy + s * 0.08, cx + s * 0.08, cy + s * 0.32, fill=0)


def question(p, cx, cy, s, font):
    p.text(cx, cy + s * 0.02, "?", s * 0.72, font)


def menu_lines(p, cx, cy, s):
    w = s * 0.11
    for dy in (-0.2, 0, 0.2):
        p.line([(cx - s * 0.25, cy + dy * s), (cx + s * 0.25, cy + dy * s)], w)


def hourglass(p, cx, cy, s):
    p.rect(cx - s * 0.3, cy - s * 0.4, cx + s * 0.3, cy - s * 0.32, r=s * 0.03)
    p.rect(cx - s * 0.3, cy + s * 0.32, cx + s * 0.3, cy + s * 0.4, r=s * 0.03)
    p.poly([(cx - s * 0.24, cy - s * 0.32), (cx + s * 0.24, cy - s * 0.32), (cx + s * 0.04, cy),
            (cx + s * 0.24, cy + s * 0.32), (cx - s * 0.24, cy + s * 0.32), (cx - s * 0.04, cy)])


def hourglass_sand(p, cx, cy, s):
    p.poly([(cx - s * 0.14, cy - s * 0.22), (cx + s * 0.14, cy - s * 0.22), (cx, cy - s * 0.04)])
    p.poly([(cx, cy + s * 0.1), (cx + s * 0.18, cy + s * 0.3), (cx - s * 0.18, cy + s * 0.3)])


def footsteps(p, cx, cy, s):
    for sx, sy, flip in ((-0.14, 0.1, -1), (0.14, -0.14, 1)):
        x, y = cx + sx * s, cy + sy * s
        p.ellipse(x, y, s * 0.1, s * 0.17)
        p.ellipse(x + flip * s * 0.01, y + s * 0.25, s * 0.07, s * 0.07)


def coin(p, cx, cy, s):
    p.ellipse(cx, cy, s * 0.4)


def star(p, cx, cy, s, inner=0.45):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = s * 0.5 if i % 2 == 0 else s * 0.5 * inner
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    p.poly(pts)


def pearl_tile(p, cx, cy, s):
    """The special tile sign: a small tile with a pearl."""
    p.rect(cx - s * 0.26, cy - s * 0.36, cx + s * 0.26, cy + s * 0.36, r=s * 0.08)


def lock_body(p, cx, cy, s):
    p.rect(cx - s * 0.34, cy - s * 0.06, cx + s * 0.34, cy + s * 0.44, r=s * 0.07)


def lock_shackle(p, cx, cy, s):
    p.ellipse(cx, cy - s * 0.12, s * 0.25)
    p.ellipse(cx, cy - s * 0.12, s * 0.14, fill=0)
    p.rect(cx - s * 0.25, cy - s * 0.12, cx - s * 0.14, cy, fill=255)
    p.rect(cx + s * 0.14, cy - s * 0.12, cx + s * 0.25, cy, fill=255)


def keyhole(p, cx, cy, s):
    p.ellipse(cx, cy + s * 0.13, s * 0.07)
    p.poly([(cx - s * 0.05, cy + s * 0.16), (cx + s * 0.05, cy + s * 0.16), (cx + s * 0.07, cy + s * 0.32),
            (cx - s * 0.07, cy + s * 0.32)])


def cup(p, cx, cy, s):
    p.poly([(cx - s * 0.3, cy - s * 0.34), (cx + s * 0.3, cy - s * 0.34), (cx + s * 0.24, cy - s * 0.02),
            (cx + s * 0.08, cy + s * 0.1), (cx + s * 0.06, cy + s * 0.22), (cx + s * 0.2, cy + s * 0.3),
            (cx + s * 0.2, cy + s * 0.38), (cx - s * 0.2, cy + s * 0.38), (cx - s * 0.2, cy + s * 0.3),
            (cx - s * 0.06, cy + s * 0.22), (cx - s * 0.08, cy + s * 0.1), (cx - s * 0.24, cy - s * 0.02)])
    for d in (-1, 1):
        p.ring(cx + d * s * 0.3, cy - s * 0.16, s * 0.13, s * 0.07)


def pagoda(p, cx, cy, s):
    for i, (w, y) in enumerate(((0.42, -0.08), (0.34, -0.24), (0.26, -0.38))):
        p.poly([(cx - w * s, cy + y * s), (cx + w * s, cy + y * s), (cx + w * s * 0.7, cy + (y - 0.08) * s),
                (cx - w * s * 0.7, cy + (y - 0.08) * s)])
    p.rect(cx - s * 0.22, cy - s * 0.08, cx + s * 0.22, cy + s * 0.4)
    p.rect(cx - s * 0.07, cy + s * 0.14, cx + s * 0.07, cy + s * 0.4, fill=0)
    p.line([(cx, cy - s * 0.46), (cx, cy - s * 0.38)], s * 0.05)


def shuffle(p, cx, cy, s):
    w = s * 0.1
    p.line([(cx - s * 0.34, cy - s * 0.2), (cx - s * 0.1, cy - s * 0.2), (cx + s * 0.12, cy + s * 0.2),
            (cx + s * 0.24, cy + s * 0.2)], w, joint="curve")
    p.line([(cx - s * 0.34, cy + s * 0.2), (cx - s * 0.1, cy + s * 0.2), (cx + s * 0.12, cy - s * 0.2),
            (cx + s * 0.24, cy - s * 0.2)], w, joint="curve")
    for dy in (-0.2, 0.2):
        y = cy + dy * s
        p.poly([(cx + s * 0.4, y), (cx + s * 0.22, y - s * 0.12), (cx + s * 0.22, y + s * 0.12)])


def lantern(p, cx, cy, s):
    p.ellipse(cx, cy + s * 0.04, s * 0.28, s * 0.32)
    p.rect(cx - s * 0.14, cy - s * 0.36, cx + s * 0.14, cy - s * 0.24, r=s * 0.03)
    p.rect(cx - s * 0.14, cy + s * 0.32, cx + s * 0.14, cy + s * 0.42, r=s * 0.03)
    p.line([(cx, cy - s * 0.46), (cx, cy - s * 0.36)], s * 0.05)


def lantern_ribs(p, cx, cy, s):
    for dx in (-0.13, 0, 0.13):
        p.line([(cx + dx * s, cy - s * 0.22), (cx + dx * s * 1.4, cy + s * 0.04), (cx + dx * s, cy + s * 0.3)],
               s * 0.035)


def save_disk(p, cx, cy, s):
    p.rect(cx - s * 0.34, cy - s * 0.34, cx + s * 0.34, cy + s * 0.34, r=s * 0.06)
    p.rect(cx - s * 0.2, cy - s * 0.34, cx + s * 0.16, cy - s * 0.1, fill=0)
    p.rect(cx - s * 0.22, cy + s * 0.06, cx + s * 0.22, cy + s * 0.28, r=s * 0.03, fill=0)


def folder(p, cx, cy, s):
    p.poly([(cx - s * 0.38, cy - s * 0.26), (cx - s * 0.12, cy - s * 0.26), (cx - s * 0.04, cy - s * 0.18),
            (cx + s * 0.38, cy - s * 0.18), (cx + s * 0.38, cy + s * 0.3), (cx - s * 0.38, cy + s * 0.3)])


def broom(p, cx, cy, s):
    p.line([(cx + s * 0.3, cy - s * 0.36), (cx - s * 0.02, cy + s * 0.04)], s * 0.08)
    p.poly([(cx - s * 0.1, cy - s * 0.04), (cx + s * 0.08, cy + s * 0.12), (cx - s * 0.14, cy + s * 0.4),
            (cx - s * 0.4, cy + s * 0.2)])


def triangle(p, cx, cy, s, up=True):
    d = -1 if up else 1
    p.poly([(cx, cy + d * s * 0.3), (cx + s * 0.34, cy - d * s * 0.22), (cx - s * 0.34, cy - d * s * 0.22)])


def palette_grid(p, cx, cy, s):
    for gx in (-1, 0, 1):
        for gy in (-1, 1):
            x, y = cx + gx * s * 0.24, cy + gy * s * 0.17
            p.rect(x - s * 0.09, y - s * 0.13, x + s * 0.09, y + s * 0.13, r=s * 0.03)
