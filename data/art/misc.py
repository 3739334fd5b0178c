"""The editor's pictures (data/editor, data/buttons) and the particle textures (data/particles)."""
import os

import numpy as np
from PIL import Image, ImageDraw

import artlib as A
import icons as I
import tiles as T
import ui as U
from artlib import PAL, hexc

PALETTE_CELL = (25, 40)     # the editor draws each palette entry at this size
PALETTE_SET = 1             # the default tile set


def edit_menu_back():
    """Pale rice paper under the panel's dark labels, the tile count and the layer."""
    w, h = 220, 1024
    L = A.Layer(w, h, 1)
    m = np.ones((L.H, L.W), np.float32)
    L.paint(m, A.paper(L, hexc("#fdfbf6"), 91, 0.015))
    L.paint(L.mask().rect(w - 8, 0, w, h).get(), A.gold(L, L.mask().rect(w - 8, 0, w, h).get(), relief=1.5))
    # between the groups of controls: name, layers and kinds, task 1, task 2, clear and palette, background,
    # special count, suits
    for y in (117, 291, 389, 449, 521, 599):
        L.paint(L.mask().rect(60, y, w - 16, y + 2).get(), PAL["gold"], 0.6)
    return L.to_image()


def textbox():
    # The box draws its text from its centre down, so the frame fills the lower part of the picture.
    w, h, top = 120, 38, 14
    L = A.Layer(w, h, 3)
    outer = L.mask().rect(1, top + 1, w - 1, h - 1, r=5).get()
    inner = L.mask().rect(3, top + 3, w - 3, h - 3, r=4).get()
    L.paint(outer, PAL["gold_dark"])
    L.paint(inner, hexc("#fffdf8"))
    sh = np.clip(inner - A.blur(A.erode(inner, 1 * L.ss), 2 * L.ss), 0, 1)
    L.paint(sh, (0.3, 0.15, 0.05, 1), 0.4)
    return L.to_image()


def kind_button(kind):
    def content(layer, state):
        s = 35
        tile = layer.mask().rect(s / 2 - 8, s / 2 - 11, s / 2 + 8, s / 2 + 11, r=3).get()
        top = {"normal": hexc("#f6e9cc"), "bonus": hexc("#f5d98a"), "special": hexc("#f6d2cc")}[kind]
        rim = {"normal": hexc("#a06a3a"), "bonus": PAL["gold"], "special": hexc("#c8323f")}[kind]
        layer.paint(tile, top)
        layer.paint(np.clip(tile - A.erode(tile, 1.2 * layer.ss), 0, 1), rim)
        if kind == "bonus":
            p = layer.mask()
            I.star(p, s / 2, s / 2, 12)
            layer.paint(p.get(), PAL["gold"])
        elif kind == "special":
            layer.paint(layer.mask().ellipse(s / 2, s / 2, 3.5).get(), hexc("#c8323f"))
    return U.round_button(35, "ink", content, m=1)


def circle_marker():
    d = 37
    L = A.Layer(d, d, 3)
    ring = L.mask().ring(d / 2, d / 2, d / 2 - 0.5, d / 2 - 3).get()
    A.glow(L, ring, 1.2, U.GLOW, 0.6)
    L.paint(ring, A.gold(L, ring, relief=0.6))
    return L.to_image()


def editor_tile(size, color):
    """A see-through tile with a firm edge, so that tiles side by side and on top of each other stay apart."""
    w, h = size
    out = Image.new("RGBA", (round(w), round(h)), (0, 0, 0, 0))
    edge = tuple(int(c * 0.55) for c in color) + (235,)
    ImageDraw.Draw(out).rounded_rectangle((2, 2, out.width - 3, out.height - 3), radius=max(2, round(w / 8)),
                                          fill=color + (110,), outline=edge, width=4)
    return out


def editor_cells(color, empty_button=False):
    """The board draws the face cell of a tile's type on a 9 x 6 grid over this picture, so every cell holds
    a tile. The empty-tile palette entry shows cell 43 of a 9 x 5 grid, which lies in cells the board
    never draws (43 and 52): one tile of that entry's shape goes there."""
    cw, ch = 2 * T.SIZE_X, 2 * T.SIZE_Y
    tile = editor_tile((cw, ch), color)
    out = A.sheet([tile] * 54, 9, 6)
    if empty_button:
        box = (7 * cw, round(6 * ch * 4 / 5), 8 * cw, 6 * ch)
        out.paste(Image.new("RGBA", (box[2] - box[0], box[3] - box[1]), (0, 0, 0, 0)), box[:2])
        out.alpha_composite(editor_tile((box[2] - box[0], box[3] - box[1]), color), box[:2])
    return out


def palette():
    """9 x 5 cells; the editor shows face i in cell i + 1."""
    name, top_col, side, side_dark, trim, ink = T.SETS[PALETTE_SET]
    body = T.make_body("normal", top_col, side, side_dark, trim, PALETTE_SET)
    cells = [Image.new("RGBA", PALETTE_CELL, (0, 0, 0, 0))]
    for t in range(42):
        tile = T.compose_tile(body, T.make_face(t, ink)).to_image()
        scale = min(PALETTE_CELL[0] / tile.width, PALETTE_CELL[1] / tile.height)
        small = tile.resize((max(1, round(tile.width * scale)), max(1, round(tile.height * scale))), Image.LANCZOS)
        cell = Image.new("RGBA", PALETTE_CELL, (0, 0, 0, 0))
        cell.alpha_composite(small, ((PALETTE_CELL[0] - small.width) // 2, (PALETTE_CELL[1] - small.height) // 2))
        cells.append(cell)
    cells += [Image.new("RGBA", PALETTE_CELL, (0, 0, 0, 0))] * (45 - len(cells))
    return A.sheet(cells, 9, 5)


def small_checkbox():
    return U.checkbox(18)


def soft_dot():
    L = A.Layer(32, 32, 1)
    xs, ys = A.grid(L)
    r = np.hypot(xs - 16, ys - 16) / 16
    L.paint(np.clip(1 - r, 0, 1) ** 2, (1, 1, 1, 1))
    return L.to_image()


def petal():
    L = A.Layer(32, 32, 4)
    p = L.mask().poly([(16, 3), (25, 12), (23, 24), (16, 29), (9, 24), (7, 12)]).get()
    p = A.blur(p, 1.2 * L.ss)
    L.paint(p, A.linear(L, hexc("#ffffff"), hexc("#ffe0ea"), 90))
    vein = L.mask().line([(16, 8), (16, 25)], 0.8).get()
    L.paint(vein * p, hexc("#f0b8c8"), 0.7)
    return L.to_image()


def spark():
    L = A.Layer(32, 32, 2)
    xs, ys = A.grid(L)
    dx, dy = xs - 16, ys - 16
    r = np.hypot(dx, dy) / 16
    ang = np.arctan2(dy, dx)
    rays = (np.abs(np.cos(ang * 2)) ** 24) * np.clip(1 - r, 0, 1)
    core = np.clip(1 - r * 2.2, 0, 1) ** 1.5
    L.paint(np.clip(rays + core, 0, 1), (1, 1, 1, 1))
    return L.to_image()


def jobs(res_dir, stage):
    editor, buttons, particles = res_dir + "/data/editor", res_dir + "/data/buttons", res_dir + "/data/particles"
    todo = []

    def add(path, make):
        todo.append((os.path.basename(path), U.save_to, (make, path)))

    add(editor + "/editMenuBack.png", edit_menu_back)
    add(editor + "/tooltip-bubble.png", lambda: U.panel(300, 350, seed=12, frame=12, m=4))
    add(editor + "/save_btn.png", lambda: U.round_button(50, "jade", U.icon_content(I.save_disk, 25, 25, 28)))
    add(editor + "/BTN_load.png", lambda: U.round_button(50, "wood", U.icon_content(I.folder, 25, 25, 28)))
    add(editor + "/BTN_clear.png", lambda: U.round_button(50, "lacquer", U.icon_content(I.broom, 25, 25, 28)))
    add(editor + "/lvl_up.png", lambda: U.round_button(25, "jade", U.icon_content(I.triangle, 12.5, 12.5, 14), m=1))
    add(editor + "/lvl_dwn.png", lambda: U.round_button(
        25, "jade", U.icon_content(I.triangle, 12.5, 12.5, 14, up=False), m=1))
    for kind, name in (("bonus", "bonus_btn.png"), ("special", "spec_btn.png"), ("normal", "normal_btn.png")):
        add(editor + "/" + name, lambda k=kind: kind_button(k))
    add(editor + "/circle.png", circle_marker)
    add(editor + "/money.png", lambda: U.money_icon(20))
    add(editor + "/time.png", lambda: U.time_icon(20))
    add(editor + "/walk.png", lambda: U.step_icon(20))
    add(editor + "/textbox.png", textbox)
    add(editor + "/empty-chip.png", lambda: editor_cells((96, 120, 156), empty_button=True))
    add(editor + "/free-chip.png", lambda: editor_cells((72, 196, 138)))
    add(editor + "/palette.png", palette)
    add(buttons + "/checkbox.png", small_checkbox)
    add(buttons + "/BTN_4.png", lambda: U.round_button(50, "ink", U.icon_content(I.palette_grid, 25, 25, 30)))
    add(particles + "/particle_dot.png", soft_dot)
    add(particles + "/particle_petal.png", petal)
    add(particles + "/particle_spark.png", spark)
    return todo
