"""Level thumbnails "bgnd/Levels/P/N.png": the level's tile layout seen from above, under Levels_button.png.

Layouts come from the level files "pkPlvN.xml" when a folder of them is given and holds the level,
otherwise from layouts.txt.
"""
import os
import re
import xml.etree.ElementTree as ET

from PIL import Image, ImageDraw

import artlib as A
from artlib import hexc
from ui import LEVEL_WINDOW

SIZE = (196, 136)          # one frame of Levels_button.png, which is drawn over the thumbnail
SS = 4
GARDEN_SKY = [(hexc("#f3c9b8"), hexc("#8fa8a0")), (hexc("#f6cf86"), hexc("#a8652e")),
              (hexc("#d8ecd0"), hexc("#5f9a4f")), (hexc("#f08a3c"), hexc("#5a1420")),
              (hexc("#a9cde6"), hexc("#c9b8a8")), (hexc("#5a86b0"), hexc("#0d1a3a"))]
LAYOUTS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "layouts.txt")


def read_layouts(path=LAYOUTS_FILE):
    """[(name, [(x, y, layer)])] with x, y in half-tile units, centres as in level files."""
    layouts, name, layer, row, tiles = [], None, 0, 0, []
    for raw in open(path, encoding="utf-8"):
        line = raw.rstrip("\n")
        if line.startswith(";"):
            continue
        m = re.match(r"^\[(.+)\]$", line.strip())
        if m:
            if name:
                layouts.append((name, tiles))
            name, layer, row, tiles = m.group(1), 0, 0, []
        elif line.strip() == "--":
            layer, row = layer + 1, 0
        elif line.strip() and name:
            tiles += [(2 * c + 1, 2 * row + 1, layer) for c, ch in enumerate(line) if ch == "#"]
            row += 1
    if name:
        layouts.append((name, tiles))
    return layouts


def read_level(path):
    """Tiles (posx, posy, level) of a level file; the file has several top-level elements."""
    with open(path, encoding="utf-8") as f:
        text = re.sub(r"<\?xml[^>]*\?>", "", f.read())
    root = ET.fromstring("<level>%s</level>" % text)
    tiles = []
    for group in root.findall("tiles"):
        for t in group:
            try:
                tiles.append((float(t.get("posx", "0")), float(t.get("posy", "0")), int(t.get("level", "0"))))
            except ValueError:
                continue
    return tiles


def level_tiles(pack, level, levels_dir, layouts):
    if levels_dir:
        path = os.path.join(levels_dir, "pk%dlv%d.xml" % (pack, level))
        if os.path.isfile(path):
            tiles = read_level(path)
            if tiles:
                return tiles
    return layouts[((pack - 1) * 20 + level - 1) % len(layouts)][1]


def render(tiles, pack, level):
    wx0, wy0, wx1, wy1 = LEVEL_WINDOW
    w, h = SIZE
    img = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    top, bottom = GARDEN_SKY[pack - 1]
    for y in range(wy0 * SS, wy1 * SS):
        t = (y - wy0 * SS) / ((wy1 - wy0) * SS)
        c = tuple(int(255 * (a + (b - a) * t)) for a, b in zip(top[:3], bottom[:3]))
        d.line([(wx0 * SS, y), (wx1 * SS - 1, y)], fill=c + (255,))
    xs = [x for x, _, _ in tiles]
    ys = [y for _, y, _ in tiles]
    top_layer = max(l for _, _, l in tiles)
    span_x = (max(xs) - min(xs)) / 2 + 1
    span_y = (max(ys) - min(ys)) / 2 + 1
    # tiles keep the board's 3:4 shape; layers step up and right by an eighth of a tile
    tw = min((wx1 - wx0 - 12) / (span_x + top_layer * 0.125), (wy1 - wy0 - 12) / (span_y * 4 / 3 + top_layer * 0.125))
    tw = min(tw, 14.0)
    th = tw * 4 / 3
    step = tw / 8
    ox = (wx0 + wx1) / 2 - (span_x * tw + top_layer * step) / 2
    oy = (wy0 + wy1) / 2 - (span_y * th - top_layer * step) / 2
    order = sorted(tiles, key=lambda t: (t[2], t[1], -t[0]))
    for x, y, layer in order:
        cx = ox + ((x - min(xs)) / 2 + 0.5) * tw + layer * step
        cy = oy + ((y - min(ys)) / 2 + 0.5) * th - layer * step
        x0, y0, x1, y1 = [v * SS for v in (cx - tw / 2, cy - th / 2, cx + tw / 2 - 0.8, cy + th / 2 - 0.8)]
        r = tw * 0.18 * SS
        side = [x0 - step * SS, y0 + step * SS, x1 - step * SS, y1 + step * SS]
        d.rounded_rectangle(side, r, fill=(110, 62, 28, 255))
        dim = 14 * (top_layer - layer)      # lower layers a little darker, so the stacking reads
        d.rounded_rectangle([x0, y0, x1, y1], r, fill=(250 - dim, 240 - dim, 214 - dim, 255),
                            outline=(150, 100, 60, 255), width=max(1, SS // 2))
    badge_r = 11 * SS
    bx, by = (wx0 + 14) * SS, (wy1 - 14) * SS
    d.ellipse([bx - badge_r, by - badge_r, bx + badge_r, by + badge_r], fill=(120, 28, 20, 240),
              outline=(230, 180, 80, 255), width=2 * SS)
    font = A.font_at(A.SERIF_BOLD, 13 * SS)
    d.text((bx, by), str(level), font=font, fill=(255, 241, 207, 255), anchor="mm")
    return img.resize(SIZE, Image.BOX)


def make_pack(stage, pack, levels_dir):
    layouts = read_layouts()
    out = os.path.join(stage, "bgnd", "Levels", str(pack))
    for level in range(1, 21):
        A.save(render(level_tiles(pack, level, levels_dir, layouts), pack, level), os.path.join(out, "%d.png" % level))


def jobs(res_dir, stage, levels=""):
    return [("pack %d" % p, make_pack, (stage, p, levels)) for p in range(1, 7)]
