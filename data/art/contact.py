"""Contact sheets: one PNG per group of generated pictures, to judge the look at a glance.

usage: contact.py RESOURCES_DIR SURFACE_STAGE_DIR OUT_DIR
"""
import glob
import os
import sys

from PIL import Image, ImageDraw

import artlib as A

GROUPS = {
    "tilesets": ["data/tiles/*.png"],
    "buttons": ["data/btns/*.png", "data/editor/*.png", "data/buttons/*.png", "data/particles/*.png"],
    "rooms": ["@surface/*.jpg", "@surface/*.png", "data/logos/*.*"],
    "thumbnails": ["@surface/bgnd/Levels/*/*.png"],
    "trophies": ["data/trophies/*.png"],
}
WIDTH = 1800
BACK = (52, 44, 40, 255)


def checker(w, h, s=8):
    img = Image.new("RGBA", (w, h), (70, 64, 60, 255))
    d = ImageDraw.Draw(img)
    for y in range(0, h, s):
        for x in range((y // s) % 2 * s, w, 2 * s):
            d.rectangle([x, y, x + s - 1, y + s - 1], fill=(86, 80, 74, 255))
    return img


def fit(img, max_w, max_h):
    scale = min(1.0, max_w / img.width, max_h / img.height)
    if scale < 1.0:
        img = img.resize((max(1, int(img.width * scale)), max(1, int(img.height * scale))), Image.LANCZOS)
    return img


def sheet(paths, root, max_w, max_h):
    font = A.font_at(A.SANS, 13)
    items = []
    for p in paths:
        img = fit(Image.open(p).convert("RGBA"), max_w, max_h)
        items.append((os.path.relpath(p, root), img))
    x, y, row_h, placed = 10, 10, 0, []
    for name, img in items:
        w = max(img.width, min(int(font.getlength(name)), max_w)) + 10
        if x + w > WIDTH:
            x, y, row_h = 10, y + row_h + 24, 0
        placed.append((x, y, name, img))
        x += w + 8
        row_h = max(row_h, img.height)
    out = Image.new("RGBA", (WIDTH, y + row_h + 34), BACK)
    d = ImageDraw.Draw(out)
    for x, y, name, img in placed:
        out.alpha_composite(checker(img.width, img.height), (x, y))
        out.alpha_composite(img, (x, y))
        d.text((x, y + img.height + 3), name[-40:], font=font, fill=(235, 220, 190, 255))
    return out


def main(res_dir, surface_dir, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for group, patterns in GROUPS.items():
        paths = []
        for pat in patterns:
            root = surface_dir if pat.startswith("@surface/") else res_dir
            paths += sorted(glob.glob(os.path.join(root, pat.replace("@surface/", ""))))
        if not paths:
            continue
        limits = {"tilesets": (1100, 500), "rooms": (580, 440), "thumbnails": (200, 140)}.get(group, (440, 300))
        sheet(paths, res_dir if group != "rooms" else os.path.dirname(res_dir), *limits).convert("RGB").save(
            os.path.join(out_dir, "contact_%s.png" % group))
        print("contact_%s.png: %d pictures" % (group, len(paths)))


if __name__ == "__main__":
    main(*sys.argv[1:4])
