"""The interface kit in data/btns: five-frame buttons, panels, plates, icons, bars, rings, masks."""
import numpy as np
from PIL import Image

import artlib as A
import icons as I
from artlib import PAL, hexc

SS = 3
BODY = {
    "lacquer": PAL["lacquer"], "jade": PAL["jade"], "wood": PAL["wood"], "ink": hexc("#3b2519"),
    "plum": PAL["plum"],
}
CREAM = hexc("#fff1cf")
GLOW = hexc("#ffd46b")
SELECT = hexc("#8ff0c0")
# Transparent windows of the pack and level buttons, where the pack picture and the thumbnail show.
PACK_WINDOW = (14, 14, 326, 192)
LEVEL_WINDOW = (8, 10, 148, 126)


def state_color(c, state):
    if state == 1:
        return A.mix(c, (1, 1, 1, 1), 0.16)
    if state == 2:
        return A.mix(c, (0, 0, 0, 1), 0.22)
    return c


def plaque(layer, outer, inner, style, state, relief, shadow=True):
    """Gold rim under a lacquered face, with the state's halo."""
    if shadow:
        A.drop_shadow(layer, outer, 0, 1.5 if state != 2 else 0.6, 2.0, 0.5)
    if state in (1, 3):
        A.glow(layer, outer, 3 if state == 1 else 3.5, GLOW if state == 1 else SELECT, 0.55 if state == 1 else 0.7)
    layer.paint(outer, A.gold(layer, outer, relief=1.0))
    layer.paint(inner, A.lacquer(layer, inner, state_color(BODY[style], state), relief=relief))
    return inner


def body(layer, x0, y0, x1, y1, r, style, state, rim=2.4, shadow=True):
    """A gold-rimmed lacquered plaque; returns the inner mask."""
    outer = layer.mask().rect(x0, y0, x1, y1, r=r).get()
    inner = layer.mask().rect(x0 + rim, y0 + rim, x1 - rim, y1 - rim, r=max(r - rim, 0)).get()
    plaque(layer, outer, inner, style, state, 2.5, shadow)
    line = inner - A.erode(inner, 0.9 * layer.ss)
    layer.paint(np.clip(line, 0, 1), (0, 0, 0, 1), 0.35)
    return inner


def disc(layer, cx, cy, r, style, state, rim=2.4):
    outer = layer.mask().ellipse(cx, cy, r).get()
    inner = layer.mask().ellipse(cx, cy, r - rim).get()
    return plaque(layer, outer, inner, style, state, r * 0.35)


def emblem(layer, mask, state, color=CREAM):
    """Raised cream/gold symbol on a plaque."""
    if state == 2:
        mask = A.shift(mask, 0, int(layer.ss))
    A.drop_shadow(layer, mask, 0, 1, 1.0, 0.55)
    A.emboss_paint(layer, mask, color, relief=0.9, strength=0.8)


def strip5(w, h, draw):
    """Five frames: normal, over, pressed, selected, inactive (the normal look, greyed)."""
    frames = []
    for state in range(4):
        layer = A.Layer(w, h, SS)
        draw(layer, state)
        frames.append(layer.to_image())
    frames.append(A.adjust(frames[0], bright=0.72, sat=0.18, alpha=0.92))
    return A.strip(frames)


def rect_button(w, h, style, content=None, r=None, m=4):
    def draw(layer, state):
        body(layer, m, m, w - m, h - m, r if r is not None else (h - 2 * m) * 0.3, style, state)
        if content:
            content(layer, state)
    return strip5(w, h, draw)


def round_button(d, style, content=None, m=3):
    def draw(layer, state):
        disc(layer, d / 2, d / 2, d / 2 - m, style, state)
        if content:
            content(layer, state)
    return strip5(d, d, draw)


def icon_content(fn, cx, cy, s, color=CREAM, **kw):
    def content(layer, state):
        p = layer.mask()
        fn(p, cx, cy, s, **kw)
        emblem(layer, p.get(), state, color)
    return content


# --- panels ----------------------------------------------------------------------------------------

def corner_ornament(p, x, y, sx, sy, s):
    """A cloud-scroll corner piece pointing into the panel from corner (x, y)."""
    p.poly([(x, y), (x + sx * s, y), (x + sx * s * 0.55, y + sy * s * 0.22), (x + sx * s * 0.22, y + sy * s * 0.22),
            (x + sx * s * 0.22, y + sy * s * 0.55), (x, y + sy * s)])
    p.ring(x + sx * s * 0.42, y + sy * s * 0.42, s * 0.2, s * 0.1)


def panel(w, h, frame=16, seed=1, title_band=False, m=8, bare_corners=()):
    """A framed paper panel; a corner named in `bare_corners` ("bottom_left", ...) has no ornament, for a
    button that the game seats on it."""
    layer = A.Layer(w, h, 1.5)
    x0, y0, x1, y1 = m, m, w - m, h - m
    outer = layer.mask().rect(x0, y0, x1, y1, r=14).get()
    A.drop_shadow(layer, outer, 0, 4, 6, 0.55)
    wood = A.wood(layer, PAL["wood"], PAL["wood_dark"], seed, rings=9)
    wood[..., :3] = np.clip(A.shade(wood[..., :3], A.bevel(outer, 4 * layer.ss) * 0.7), 0, 1)
    layer.paint(outer, wood)
    gold_band = layer.mask().rect(x0 + frame - 5, y0 + frame - 5, x1 - frame + 5, y1 - frame + 5, r=8).get()
    layer.paint(gold_band, A.gold(layer, gold_band, relief=1.5))
    inner = layer.mask().rect(x0 + frame - 2, y0 + frame - 2, x1 - frame + 2, y1 - frame + 2, r=6).get()
    pap = A.paper(layer, PAL["paper"], seed + 3)
    vign = A.radial(layer, w / 2, h / 2, max(w, h) * 0.75, (0, 0, 0, 0), (0.35, 0.2, 0.05, 0.28))
    layer.paint(inner, pap)
    layer.paint(inner, vign)
    inner_shadow = np.clip(inner - A.blur(A.erode(inner, 2 * layer.ss), 4 * layer.ss), 0, 1)
    layer.paint(inner_shadow, (0.25, 0.12, 0.03, 1), 0.45)
    orn = layer.mask()
    s = min(40, min(w, h) * 0.16)
    corners = {"top_left": (x0 + frame, y0 + frame, 1, 1), "top_right": (x1 - frame, y0 + frame, -1, 1),
               "bottom_left": (x0 + frame, y1 - frame, 1, -1), "bottom_right": (x1 - frame, y1 - frame, -1, -1)}
    for name, (cx, cy, sx, sy) in corners.items():
        if name not in bare_corners:
            corner_ornament(orn, cx, cy, sx, sy, s)
    om = orn.get() * inner
    layer.paint(om, A.gold(layer, om, relief=1.0), 0.85)
    if title_band:
        band = layer.mask().rect(w * 0.22, y0 + frame + 14, w * 0.78, y0 + frame + 62, r=10).get()
        layer.paint(band, A.lacquer(layer, band, PAL["lacquer"], relief=3))
        edge = band - A.erode(band, 1.5 * layer.ss)
        layer.paint(np.clip(edge, 0, 1), PAL["gold"], 0.9)
    return layer.to_image()


def plate(w, h, style="ink", seed=0, m=3):
    layer = A.Layer(w, h, SS)
    body(layer, m, m, w - m, h - m, (h - 2 * m) * 0.45, style, 0)
    return layer.to_image()


# --- the kit -------------------------------------------------------------------------------------

def jobs(res_dir, stage):
    out = res_dir + "/data/btns"
    todo = []

    def add(name, make):
        todo.append((name, save_to, (make, "%s/%s" % (out, name))))

    def play_content(layer, state):
        emblem(layer, layer.mask().text(120, 42, "Play", 40, A.SERIF_BOLD).get(), state, CREAM)
        orn = layer.mask()
        for sx in (-1, 1):
            I.star(orn, 120 + sx * 78, 42, 14)
        emblem(layer, orn.get(), state, PAL["gold_light"])

    # title screen
    add("PlayButton.png", lambda: rect_button(240, 84, "lacquer", play_content, r=24, m=6))
    # Round: the game hits it as a circle as wide as the picture, which must stay clear of Players.
    add("QuitButtin.png", lambda: round_button(84, "wood"))
    add("PlyersButton.png", lambda: rect_button(207, 71, "jade", r=22, m=5))
    add("TitleScreenButtun_back.png", lambda: panel(340, 360, seed=2))

    # message box, name box, player selection, level panels
    add("Ok_middle.png", lambda: round_button(68, "jade", icon_content(I.check, 34, 34, 40)))
    add("Delete_middle.png", lambda: round_button(68, "lacquer", icon_content(I.cross, 34, 34, 40)))
    add("PlusButton_smoll.png", lambda: round_button(42, "jade", icon_content(I.plus, 21, 21, 26)))
    add("DeleteButton_smoll.png", lambda: round_button(36, "lacquer", icon_content(I.cross, 18, 18, 22)))
    add("Message_back.png", lambda: panel(440, 320, seed=4))
    add("ChangePlayerScreenTitle_back.png", lambda: panel(520, 600, seed=5))
    add("ChangePlayerScreenTitle_select.png", lambda: select_bar(461, 50))
    # Also the name box's typing field, so no wider than the message box's paper.
    add("PackName_button.png", lambda: plate(300, 46, "ink"))
    add("OptionsPanel_back.png", lambda: panel(520, 600, seed=6))
    # The help panel's and the credits page's OK buttons both stand 80 pixels in from the bottom-left
    # corner (the credits page's is placed 420 left of and 290 below the centre), inside the frame, on
    # the paper where that corner has no ornament.
    add("Credits_back.png", lambda: panel(1000, 740, seed=7, frame=18, bare_corners=("bottom_left",)))
    add("FinishPanel_back.png", lambda: panel(500, 370, seed=8))

    # side panel: captions are drawn by the game right of the icon
    for name, fn in (("Career", I.pagoda), ("Trophies", I.cup), ("Options", I.gear), ("Help", None)):
        if fn:
            content = icon_content(fn, 30, 28, 30, PAL["gold_light"])
        else:
            content = icon_content(I.question, 30, 28, 30, PAL["gold_light"], font=A.SERIF_BOLD)
        add("MainMenu_%sButton.png" % name, lambda c=content: rect_button(210, 56, "lacquer", c, r=14))
    add("Back_button.png", lambda: round_button(56, "wood", icon_content(I.back, 28, 28, 32)))
    add("MainMenu_back.png", side_back)
    add("MainMenu_ButtonBack.png", side_button_back)
    add("MainMenu_UpLayer.png", side_up_layer)
    add("Experience_back.png", exp_box)
    add("Experience_color.png", exp_bar)
    add("Money_back.png", money_box)
    add("Glow.png", lambda: glow_rect(210, 56, 14, GLOW, inset=4))

    # packs and level buttons
    add("Pack_button.png", lambda: window_button(340, 206, PACK_WINDOW, 16))
    add("Levels_button.png", lambda: window_button(196, 136, LEVEL_WINDOW, 10, star_column=(150, 8, 190, 128),
                                                             lock_sign=True))
    add("Exp_back.png", exp_plate)
    add("Lock.png", lock)
    add("Lock_flash.png", lambda: radial_flash(170, hexc("#fff0b0")))
    add("pcbtn_flash.png", lambda: glow_rect(360, 226, 18, hexc("#fff3c0"), inset=6, fill=0.35))
    add("flash.png", lambda: radial_flash(200, hexc("#fff6d0"), aspect=0.75))
    add("Pack_button_glow.png", lambda: glow_rect(372, 238, 18, GLOW, inset=6))
    add("Levels_button_glow.png", lambda: glow_rect(224, 164, 12, GLOW, inset=6))
    add("star_active_passive.png", stars)
    # The hourglass keeps clear of the end-level panel's time line, the widest of its result lines.
    add("Time_icon.png", lambda: time_icon(40, left=0.12))
    for name, fn in (("Step_icon.png", step_icon), ("Special_icon.png", special_icon), ("Money_icon.png", money_icon)):
        add(name, lambda f=fn: f(40))

    # page arrows, next, options
    add("RightPoint_smoll.png", lambda: round_button(50, "jade", icon_content(I.arrow, 25, 25, 30, direction=1)))
    add("LeftPoint_smoll.png", lambda: round_button(50, "jade", icon_content(I.arrow, 25, 25, 30, direction=-1)))
    add("nextbtn.png", lambda: round_button(68, "lacquer", icon_content(I.chevrons, 34, 34, 40)))
    add("Credits_button.png", lambda: rect_button(170, 50, "wood", r=18))
    add("Options_button.png", lambda: checkbox(38))
    add("sound_slider.png", lambda: slider_bar(220, 24))
    add("Runner_button.png", lambda: knob(30))

    # in-game HUD and menu
    add("GUI_menu_button.png", lambda: round_button(54, "lacquer", icon_content(I.menu_lines, 27, 27, 30)))
    for name, fn, kw in (("Replay.png", I.replay, {}), ("Options.png", I.gear, {}), ("MainMenu.png", I.house, {}),
                         ("Tutorials.png", I.question, {"font": A.SERIF_BOLD})):
        add(name, lambda f=fn, k=kw: rect_button(44, 44, "jade", icon_content(f, 22, 22, 28, **k), r=10, m=3))
    add("Menu_back.png", menu_back)
    add("Skill_01_small.png", lambda: round_button(60, "ink"))
    add("Bonus_01_small.png", lambda: round_button(60, "ink"))
    add("Skill3_s.png", lambda: skill_icon(40))
    add("Bonus1_2s.png", lambda: bonus_icon(40))
    add("Left_back.png", lambda: hud_back(180, 44, flip=False))
    add("Right_back.png", lambda: hud_back(160, 44, flip=True))
    add("Step_back.png", lambda: counter_box(150, 34, step_icon))
    add("Money.png", lambda: counter_box(136, 34, money_icon))
    add("Slots_back.png", slots_back)
    add("Skill_Slot1.png", lambda: slot_frame(88, PAL["jade"]))
    add("Bonus_Slot1.png", lambda: slot_frame(88, PAL["lacquer"]))
    add("Bonus_progres.png", lambda: ring_sheet(70, 27, 34, hexc("#f2c24e"), hexc("#5a3a1a")))
    add("full_bonus_pbar.png", lambda: radial_ring_glow(92, 30, GLOW))
    add("mult_back.png", lambda: ring_sheet(66, 25, 32, hexc("#6fe0a8"), hexc("#1c3a2c"), back=True))
    add("Multiplier_numbers.png", lambda: multiplier_numbers(False))
    add("Multiplier_numbers_select.png", lambda: multiplier_numbers(True))
    add("Multiplier_green.png", lambda: Image.new("RGBA", (8, 8), (90, 200, 120, 255)))
    add("board.png", hint_frame)
    add("arrow_tutorial.png", tutorial_arrow)
    add("Dark_back.png", lambda: Image.new("RGBA", (64, 64), (12, 6, 2, 150)))
    # The band under the tutorial's messages, drawn half see-through: light, as the messages are dark.
    add("black_mask.png", lambda: Image.new("RGBA", (64, 64), (255, 241, 207, 255)))
    add("Cursor.png", cursor)
    add("pazz.png", lattice)
    add("golden_stripe.png", gold_stripe)
    return todo


def save_to(make, path):
    A.save(make(), path)


# --- pieces ------------------------------------------------------------------------------------------

def select_bar(w, h):
    layer = A.Layer(w, h, 2)
    m = layer.mask().rect(2, 4, w - 2, h - 4, r=12).get()
    layer.paint(m, A.linear(layer, hexc("#ffe39a", 0.55), hexc("#d49a3a", 0.45), 90))
    edge = m - A.erode(m, 1.5 * layer.ss)
    layer.paint(np.clip(edge, 0, 1), PAL["gold"], 0.9)
    return layer.to_image()


def glow_rect(w, h, r, color, inset=6, fill=0.0):
    layer = A.Layer(w, h, 2)
    ring = layer.mask().rect(inset, inset, w - inset, h - inset, r=r)
    ring.rect(inset + 4, inset + 4, w - inset - 4, h - inset - 4, r=max(r - 4, 0), fill=0)
    A.glow(layer, ring.get(), inset * 0.6, color, 1.0, gain=2.5)
    layer.paint(ring.get(), A.mix(color, (1, 1, 1, 1), 0.4), 0.9)
    if fill:
        inner = layer.mask().rect(inset, inset, w - inset, h - inset, r=r).get()
        layer.paint(A.blur(inner, 6 * layer.ss), color, fill)
    return layer.to_image()


def radial_flash(d, color, aspect=1.0):
    w, h = d, int(d * aspect)
    layer = A.Layer(w, h, 1)
    xs, ys = A.grid(layer)
    r = np.hypot((xs - w / 2) / (w / 2), (ys - h / 2) / (h / 2))
    a = np.clip(1 - r, 0, 1) ** 1.8
    ang = np.arctan2(ys - h / 2, xs - w / 2)
    rays = (np.cos(ang * 8) * 0.5 + 0.5) ** 6 * np.clip(1 - r, 0, 1) ** 0.8
    layer.paint(np.clip(a + rays * 0.5, 0, 1), color)
    return layer.to_image()


def window_button(w, h, win, r, star_column=None, lock_sign=False):
    """A frame drawn over a picture: transparent window, gold-edged lacquered frame.
    Frame 4 (locked) veils the window, with a lock sign when the game draws none of its own."""
    wx0, wy0, wx1, wy1 = win

    def draw(layer, state):
        outer = layer.mask().rect(2, 2, w - 2, h - 2, r=r).get()
        hole = layer.mask().rect(wx0, wy0, wx1, wy1, r=max(r - 6, 3)).get()
        frame = np.clip(outer - hole, 0, 1)
        if state in (1, 3):
            halo = np.clip(A.blur(outer, 3 * layer.ss) * 2, 0, 1) * (1 - outer)
            layer.paint(halo, GLOW if state == 1 else SELECT, 0.65)
        col = state_color(PAL["lacquer"], state)
        layer.paint(frame, A.lacquer(layer, frame, col, relief=2.5))
        edge_o = outer - A.erode(outer, 2.2 * layer.ss)
        layer.paint(np.clip(edge_o, 0, 1), A.gold(layer, outer, relief=1), 1.0)
        grown = layer.mask().rect(wx0 - 2.5, wy0 - 2.5, wx1 + 2.5, wy1 + 2.5, r=max(r - 4, 3)).get()
        edge_i = np.clip(grown - hole, 0, 1)
        layer.paint(edge_i, A.gold(layer, grown, relief=1), 1.0)
        inner_sh = np.clip(hole - A.blur(A.erode(hole, 1.5 * layer.ss), 3 * layer.ss), 0, 1)
        layer.paint(inner_sh, (0.1, 0.04, 0.01, 1), 0.5)
        if star_column:
            x0, y0, x1, y1 = star_column
            col_m = layer.mask().rect(x0, y0, x1, y1, r=8).get()
            layer.paint(col_m, A.lacquer(layer, col_m, A.mix(col, (0, 0, 0, 1), 0.3), relief=2))
        if state == 2:
            layer.paint(hole, (0, 0, 0, 1), 0.18)
        if state == 4:
            layer.paint(hole, hexc("#24140c"), 0.72)
        if state == 4 and lock_sign:
            lk = layer.mask()
            cx, cy, s = (wx0 + wx1) / 2, (wy0 + wy1) / 2, min(wx1 - wx0, wy1 - wy0) * 0.45
            I.lock_body(lk, cx, cy, s)
            I.lock_shackle(lk, cx, cy, s)
            km = layer.mask()
            I.keyhole(km, cx, cy, s)
            m = np.clip(lk.get() - km.get(), 0, 1)
            layer.paint(m, A.gold(layer, m, relief=1), 0.75)
    frames = []
    for state in range(5):
        layer = A.Layer(w, h, 2)
        draw(layer, state)
        img = layer.to_image()
        frames.append(A.adjust(img, 0.8, 0.35) if state == 4 else img)
    return A.strip(frames)


def side_back():
    w, h = 252, 768
    layer = A.Layer(w, h, 1)
    m = layer.mask().rect(0, 0, w - 10, h, r=0).get()
    edge = layer.mask().rect(w - 22, 0, w - 10, h).get()
    A.drop_shadow(layer, m, 4, 0, 6, 0.6)
    wood = A.wood(layer, hexc("#7a3d1c"), hexc("#3a1a0b"), 11, vertical=False, rings=30)
    layer.paint(m, wood)
    layer.paint(m, A.radial(layer, 120, 384, 500, (0, 0, 0, 0), (0, 0, 0, 0.35)))
    layer.paint(edge, A.gold(layer, edge, relief=2))
    for y in (60, 250, 660):
        band = layer.mask().rect(12, y, w - 34, y + 3, r=1.5).get()
        layer.paint(band, PAL["gold"], 0.7)
    return layer.to_image()


def side_button_back():
    w, h = 236, 290
    layer = A.Layer(w, h, 2)
    m = layer.mask().rect(6, 6, w - 10, h - 6, r=16).get()
    A.drop_shadow(layer, m, 0, 2, 4, 0.5)
    layer.paint(m, A.lacquer(layer, m, hexc("#2c1a12"), relief=3))
    edge = m - A.erode(m, 1.5 * layer.ss)
    layer.paint(np.clip(edge, 0, 1), PAL["gold"], 0.8)
    return layer.to_image()


def side_up_layer():
    """Drawn over the side-panel buttons: gold rails and end caps, transparent between them."""
    w, h = 240, 300
    layer = A.Layer(w, h, 2)
    rails = layer.mask()
    rails.rect(4, 4, 10, h - 4, r=3).rect(w - 16, 4, w - 10, h - 4, r=3)
    for y in (2, h - 16):
        rails.rect(2, y, w - 8, y + 14, r=7)
    m = rails.get()
    A.drop_shadow(layer, m, 0, 2, 2, 0.5)
    layer.paint(m, A.gold(layer, m, relief=1.5))
    knobs = layer.mask()
    for x, y in ((7, 9), (w - 13, 9), (7, h - 9), (w - 13, h - 9)):
        knobs.ellipse(x, y, 6)
    km = knobs.get()
    layer.paint(km, A.lacquer(layer, km, PAL["lacquer"], relief=2))
    return layer.to_image()


def exp_box():
    """Rank name above, the bar's track below; the box is drawn centred 23 pixels above the bar, whose
    count is written over it. The count's figures stand 4 pixels below the bar's centre, so the track
    lies 27 pixels below the box's centre, around them."""
    w, h = 212, 92
    layer = A.Layer(w, h, SS)
    body(layer, 3, 3, w - 3, h - 3, 16, "ink", 0)
    track = layer.mask().rect(16, h / 2 + 27 - 11, w - 16, h / 2 + 27 + 11, r=9).get()
    layer.paint(track, A.lacquer(layer, track, hexc("#150b06"), relief=-1.5))
    return layer.to_image()


def exp_bar():
    """The bar fills the lower 18 rows of its picture: the game centres the picture on the bar's place
    and the bar stands 4 pixels lower, around the count written over it."""
    w, h, top = 176, 26, 8
    layer = A.Layer(w, h, SS)
    m = layer.mask().rect(0, top + 1, w, h - 1, r=7).get()
    g = A.linear(layer, hexc("#7ae0a6"), hexc("#1f7a52"), 90, top, h)
    shine = A.linear(layer, hexc("#ffffff", 0.5), hexc("#ffffff", 0.0), 90, top, top + (h - top) * 0.5)
    layer.paint(m, g)
    layer.paint(m, shine)
    return layer.to_image()


def money_box():
    w, h = 196, 58
    layer = A.Layer(w, h, SS)
    body(layer, 3, 3, w - 3, h - 3, 18, "ink", 0)
    coin_at(layer, 28, h / 2, 15)
    return layer.to_image()


def coin_at(layer, cx, cy, r):
    m = layer.mask().ellipse(cx, cy, r).get()
    A.drop_shadow(layer, m, 0, 1, 1, 0.5)
    layer.paint(m, A.gold(layer, m, relief=r * 0.25))
    hole = layer.mask().rect(cx - r * 0.28, cy - r * 0.28, cx + r * 0.28, cy + r * 0.28).get()
    layer.paint(hole, PAL["gold_dark"])
    ring = layer.mask().ring(cx, cy, r * 0.82, r * 0.72).get()
    layer.paint(ring, PAL["gold_dark"], 0.6)


def exp_plate():
    """The rank's plate under a locked pack: the game centres the rank 100 pixels from its left end."""
    w, h = 200, 46
    frames = []
    for style in ("jade", "lacquer"):
        layer = A.Layer(w, h, SS)
        body(layer, 3, 3, w - 3, h - 3, 18, style, 0)
        frames.append(layer.to_image())
    return A.strip(frames)


def lock():
    w, h = 64, 76
    layer = A.Layer(w, h, SS)
    cx, cy, s = w / 2, h / 2 + 4, 64
    sh = layer.mask()
    I.lock_shackle(sh, cx, cy, s)
    m = sh.get()
    A.drop_shadow(layer, m, 1, 2, 2, 0.5)
    layer.paint(m, A.gold(layer, m, relief=1.5, light=(-0.3, -0.9)))
    bd = layer.mask()
    I.lock_body(bd, cx, cy, s)
    b = bd.get()
    A.drop_shadow(layer, b, 1, 2, 2, 0.6)
    layer.paint(b, A.gold(layer, b, relief=3))
    kh = layer.mask()
    I.keyhole(kh, cx, cy, s)
    layer.paint(kh.get(), hexc("#3a2208"))
    return layer.to_image()


def stars():
    d = 36
    frames = []
    for lit in (True, False):
        layer = A.Layer(d, d, SS)
        p = layer.mask()
        I.star(p, d / 2, d / 2 + 1, d - 4)
        m = p.get()
        A.drop_shadow(layer, m, 0, 1, 1.2, 0.55)
        if lit:
            A.glow(layer, m, 2, GLOW, 0.5)
            layer.paint(m, A.gold(layer, m, relief=2.5))
        else:
            layer.paint(m, A.lacquer(layer, m, hexc("#4a3a2e"), relief=2.5))
            layer.paint(m - A.erode(m, 1 * layer.ss), PAL["gold_dark"], 0.8)
        frames.append(layer.to_image())
    return A.strip(frames)


def symbol(d, draw, paint, shadow=0.5):
    """An icon: a symbol mask drawn by `draw(pen)`, shadowed, then filled by `paint(layer, mask)`."""
    layer = A.Layer(d, d, SS)
    p = layer.mask()
    draw(p)
    m = p.get()
    A.drop_shadow(layer, m, 0, 1, 1, shadow)
    paint(layer, m)
    return layer


def time_icon(d, left=0.0):
    """An hourglass, `left` of the picture's width left of its middle."""
    x, c = d / 2 - d * left, d / 2

    def paint(layer, m):
        layer.paint(m, A.gold(layer, m, relief=1.2))
        glass = layer.mask().poly([(x - d * 0.18, c - d * 0.26), (x + d * 0.18, c - d * 0.26), (x + d * 0.03, c),
                                   (x + d * 0.18, c + d * 0.26), (x - d * 0.18, c + d * 0.26), (x - d * 0.03, c)]).get()
        layer.paint(glass, hexc("#dff2ea"), 0.95)
        sand = layer.mask()
        I.hourglass_sand(sand, x, c, d * 0.95)
        layer.paint(sand.get() * glass, hexc("#d9862a"))
    return symbol(d, lambda p: I.hourglass(p, x, c, d * 0.95), paint).to_image()


def step_icon(d):
    return symbol(d, lambda p: I.footsteps(p, d / 2, d / 2 - d * 0.05, d),
                  lambda layer, m: A.emboss_paint(layer, m, hexc("#7fd1a6"), relief=1.2)).to_image()


def special_icon(d):
    def paint(layer, m):
        layer.paint(m, A.linear(layer, hexc("#fff3ec"), hexc("#f0c8c0"), 90))
        layer.paint(np.clip(m - A.erode(m, 1.2 * layer.ss), 0, 1), hexc("#c8323f"))
        pearl = layer.mask().ellipse(d / 2, d / 2, d * 0.15).get()
        A.glow(layer, pearl, 1.5, hexc("#ff7a7a"), 0.6)
        A.emboss_paint(layer, pearl, hexc("#d8344a"), relief=1.5)
    return symbol(d, lambda p: I.pearl_tile(p, d / 2, d / 2, d), paint).to_image()


def money_icon(d):
    """A holed coin whose hole and rim groove are cut out: tinted to one colour, as the goal lines tint it,
    it still reads as a coin."""
    layer = A.Layer(d, d, SS)
    c, r = d / 2, d * 0.42
    coin = layer.mask().ellipse(c, c, r).get()
    cut = layer.mask().ring(c, c, r * 0.8, r * 0.7).rect(c - r * 0.28, c - r * 0.28, c + r * 0.28, c + r * 0.28).get()
    m = np.clip(coin - cut, 0, 1)
    A.drop_shadow(layer, m, 0, 1, 1, 0.5)
    layer.paint(m, A.gold(layer, m, relief=r * 0.25))
    return layer.to_image()


def checkbox(d):
    frames = []
    for state in range(5):
        layer = A.Layer(d, d, SS)
        if state == 3:  # the mark alone, drawn over a box frame
            p = layer.mask()
            I.check(p, d / 2 + 1, d / 2 - 1, d * 0.9)
            m = p.get()
            A.drop_shadow(layer, m, 0, 1, 1, 0.6)
            A.emboss_paint(layer, m, hexc("#2f9a62"), relief=1.2)
        else:
            s = 0 if state == 4 else state
            outer = layer.mask().rect(3, 3, d - 3, d - 3, r=7).get()
            inner = layer.mask().rect(6, 6, d - 6, d - 6, r=5).get()
            A.drop_shadow(layer, outer, 0, 1, 1.5, 0.5)
            if s == 1:
                A.glow(layer, outer, 2.5, GLOW, 0.6)
            layer.paint(outer, A.gold(layer, outer, relief=1))
            paper = A.paper(layer, state_color(PAL["paper"], s), 5)
            layer.paint(inner, paper)
            sh = np.clip(inner - A.blur(A.erode(inner, 1 * layer.ss), 2 * layer.ss), 0, 1)
            layer.paint(sh, (0.3, 0.15, 0.05, 1), 0.5)
        img = layer.to_image()
        frames.append(A.adjust(img, 0.75, 0.2, 0.9) if state == 4 else img)
    return A.strip(frames)


def slider_bar(w, h):
    frames = []
    for full in (False, True):
        layer = A.Layer(w, h, SS)
        outer = layer.mask().rect(2, 3, w - 2, h - 3, r=(h - 6) / 2).get()
        inner = layer.mask().rect(4, 5, w - 4, h - 5, r=(h - 10) / 2).get()
        layer.paint(outer, A.gold(layer, outer, relief=1))
        if full:
            layer.paint(inner, A.linear(layer, hexc("#8ae8b6"), hexc("#2a8a5c"), 90))
            layer.paint(inner, A.linear(layer, hexc("#ffffff", 0.45), hexc("#ffffff", 0), 90, 4, h / 2))
        else:
            layer.paint(inner, A.lacquer(layer, inner, hexc("#2a170e"), relief=-1.5))
        frames.append(layer.to_image())
    return A.strip(frames)


def knob(d):
    layer = A.Layer(d, d, SS)
    disc(layer, d / 2, d / 2, d / 2 - 2, "lacquer", 0, rim=2.5)
    dot = layer.mask().ellipse(d / 2, d / 2, d * 0.12).get()
    layer.paint(dot, PAL["gold_light"])
    return layer.to_image()


def menu_back():
    w, h = 64, 222
    layer = A.Layer(w, h, SS)
    m = layer.mask().rect(5, 0, w - 5, h - 4, r=26).get()
    A.drop_shadow(layer, m, 0, 2, 3, 0.55)
    layer.paint(m, A.lacquer(layer, m, hexc("#2c1a12"), relief=3))
    edge = m - A.erode(m, 1.8 * layer.ss)
    layer.paint(np.clip(edge, 0, 1), A.gold(layer, m, relief=1))
    return layer.to_image()


def skill_icon(d):
    def paint(layer, m):
        A.glow(layer, m, 2.5, hexc("#ffb347"), 0.6)
        layer.paint(m, A.linear(layer, hexc("#ffcf6a"), hexc("#d0471f"), 90))
        ribs = layer.mask()
        I.lantern_ribs(ribs, d / 2, d / 2, d)
        layer.paint(ribs.get() * m, hexc("#7a1e0c"), 0.8)
        caps = layer.mask().rect(d / 2 - d * 0.14, d / 2 - d * 0.36, d / 2 + d * 0.14, d / 2 - d * 0.24)
        caps.rect(d / 2 - d * 0.14, d / 2 + d * 0.32, d / 2 + d * 0.14, d / 2 + d * 0.42)
        layer.paint(caps.get(), PAL["gold"])
    return symbol(d, lambda p: I.lantern(p, d / 2, d / 2, d), paint, shadow=0).to_image()


def bonus_icon(d):
    return symbol(d, lambda p: I.shuffle(p, d / 2, d / 2, d),
                  lambda layer, m: layer.paint(m, A.gold(layer, m, relief=1.2)), shadow=0.6).to_image()


def hud_back(w, h, flip):
    layer = A.Layer(w, h, SS)
    m = layer.mask().rect(3, 6, w - 3, h - 2, r=14).get()
    A.drop_shadow(layer, m, 0, 1, 2, 0.5)
    layer.paint(m, A.lacquer(layer, m, hexc("#3a2014"), relief=2))
    edge = m - A.erode(m, 1.5 * layer.ss)
    layer.paint(np.clip(edge, 0, 1), PAL["gold"], 0.9)
    orn = layer.mask()
    for sx in (1, -1):
        x = 14 if sx == 1 else w - 14
        orn.ellipse(x, h / 2 + 2, 4)
    layer.paint(orn.get(), PAL["gold"])
    return layer.to_image()


def counter_box(w, h, icon_fn):
    layer = A.Layer(w, h, SS)
    track = layer.mask().rect(26, 4, w - 6, h - 4, r=(h - 8) / 2).get()
    layer.paint(track, A.lacquer(layer, track, hexc("#160c07"), relief=-1.5))
    edge = track - A.erode(track, 1.2 * layer.ss)
    layer.paint(np.clip(edge, 0, 1), PAL["gold_dark"], 0.9)
    icon = icon_fn(30)
    out = layer.to_image()
    out.alpha_composite(icon, (4, (h - 30) // 2))
    return out


def slots_back():
    """Bottom-left corner piece; only its top part (above the bottom 150 px) shows."""
    w, h = 170, 300
    layer = A.Layer(w, h, 2)
    m = layer.mask().poly([(0, 4), (62, 4), (118, 22), (150, 62), (162, 130), (164, h), (0, h)]).get()
    m = A.blur(m, 3 * layer.ss) > 0.5
    m = m.astype(np.float32)
    m = A.blur(m, 0.8 * layer.ss)
    A.drop_shadow(layer, m, 2, -1, 4, 0.55)
    wood = A.wood(layer, hexc("#7a3d1c"), hexc("#3a1a0b"), 21, rings=12)
    wood[..., :3] = np.clip(A.shade(wood[..., :3], A.bevel(m, 4 * layer.ss) * 0.6), 0, 1)
    layer.paint(m, wood)
    edge = m - A.erode(m, 2.5 * layer.ss)
    layer.paint(np.clip(edge, 0, 1), A.gold(layer, m, relief=1.2))
    well = layer.mask().ellipse(60, 72, 38).get()
    layer.paint(well, A.lacquer(layer, well, hexc("#1a0e08"), relief=-3))
    return layer.to_image()


def slot_frame(d, color):
    layer = A.Layer(d, d, SS)
    ring = layer.mask().ring(d / 2, d / 2, d / 2 - 2, d / 2 - 9).get()
    A.drop_shadow(layer, ring, 0, 1, 2, 0.5)
    layer.paint(ring, A.gold(layer, ring, relief=2))
    inner = layer.mask().ring(d / 2, d / 2, d / 2 - 5, d / 2 - 7).get()
    layer.paint(inner, color, 0.9)
    return layer.to_image()


def ring_sheet(d, r_in, r_out, fill_col, back_col, back=False):
    """5 x 7 cells; cell k shows the ring filled clockwise from the top to k / 32."""
    cells = []
    for k in range(35):
        layer = A.Layer(d, d, SS)
        xs, ys = A.grid(layer)
        dx, dy = xs - d / 2, ys - d / 2
        band = layer.mask().ring(d / 2, d / 2, r_out, r_in).get()
        A.drop_shadow(layer, band, 0, 1, 1.5, 0.5)
        layer.paint(band, A.lacquer(layer, band, back_col, relief=-1.2))
        frac = min(k, 32) / 32.0
        ang = (np.degrees(np.arctan2(dx, -dy)) + 360) % 360
        on = (ang <= frac * 360 + 1e-3).astype(np.float32) * (frac > 0)
        fill = band * A.blur(on, 0.6 * layer.ss)
        g = A.radial(layer, d / 2, d / 2, r_out, A.mix(fill_col, (1, 1, 1, 1), 0.35), fill_col)
        layer.paint(fill, g)
        edges = layer.mask().ring(d / 2, d / 2, r_out + 1.2, r_out - 0.2).ring(d / 2, d / 2, r_in + 0.2, r_in - 1.2)
        layer.paint(edges.get(), A.gold(layer, edges.get(), relief=0.6))
        if back:
            # Light enough for the help page's dark "x3"; the in-game panel shows it over the dark room.
            centre = layer.mask().ellipse(d / 2, d / 2, r_in - 1.2).get()
            layer.paint(centre, hexc("#1a100a", 0.2))
        cells.append(layer.to_image())
    return A.sheet(cells, 5, 7)


def radial_ring_glow(d, r, color):
    layer = A.Layer(d, d, 2)
    ring = layer.mask().ring(d / 2, d / 2, r + 4, r - 4).get()
    A.glow(layer, ring, 5, color, 1.0, gain=2.2)
    layer.paint(ring, A.mix(color, (1, 1, 1, 1), 0.5), 0.7)
    return layer.to_image()


def multiplier_numbers(selected):
    fw, fh = 44, 30
    frames = []
    for k in range(1, 21):
        layer = A.Layer(fw, fh, SS)
        m = layer.mask().text(fw / 2, fh / 2, "x%d" % k, 17 if k < 10 else 15, A.SANS_BOLD).get()
        if selected:
            A.glow(layer, m, 2.2, hexc("#ff9a2a"), 0.9, gain=2)
            layer.paint(A.outline(m, 1.2 * layer.ss), hexc("#5a1a08"))
            A.emboss_paint(layer, m, hexc("#fff6d8"), relief=0.8)
        else:
            A.drop_shadow(layer, m, 0, 1, 1, 0.7)
            A.emboss_paint(layer, m, hexc("#ffd66e"), relief=0.8)
        frames.append(layer.to_image())
    return A.strip(frames)


def hint_frame():
    w, h = 72, 80
    layer = A.Layer(w, h, SS)
    ring = layer.mask().rect(8, 8, w - 8, h - 8, r=9).rect(11, 11, w - 11, h - 11, r=7, fill=0).get()
    A.glow(layer, ring, 3, hexc("#7affc8"), 1.0, gain=2.5)
    layer.paint(ring, hexc("#e6fff2"))
    return layer.to_image()


def tutorial_arrow():
    """Points at its top-left corner from a little way off: the game draws it with that corner on the
    middle of what it shows, so the tip stops short of it and leaves a label there (the multiplier's
    "x2") readable."""
    gap = 24
    s = 72 + gap
    layer = A.Layer(s, s, SS)
    p = layer.mask().poly([(x + gap, y + gap) for x, y in
                           [(2, 2), (34, 10), (24, 18), (66, 58), (58, 66), (18, 24), (10, 34)]]).get()
    A.drop_shadow(layer, p, 2, 3, 2.5, 0.6)
    A.glow(layer, p, 2, GLOW, 0.6)
    layer.paint(p, A.gold(layer, p, relief=2))
    return layer.to_image()


def cursor():
    s = 32
    layer = A.Layer(s, s, 4)
    pts = [(1, 1), (1, 24), (7, 18.5), (11.5, 28), (15.5, 26.2), (11.2, 17), (19, 17)]
    p = layer.mask().poly(pts).get()
    A.drop_shadow(layer, p, 1.5, 1.5, 1.2, 0.5)
    o = A.outline(p, 1.6 * layer.ss)
    layer.paint(o, hexc("#2a140a"))
    layer.paint(p, A.gold(layer, p, relief=1.2))
    return layer.to_image()


def lattice():
    """A seamless 128 x 128 fretwork tile for the bars beside the picture."""
    s = 128
    layer = A.Layer(s, s, 2, fill=hexc("#2a120b"))
    base = A.paper(layer, hexc("#3a1a10"), 31, grain=0.05)
    layer.paint(np.ones((layer.H, layer.W), np.float32), base)
    p = layer.mask()
    for off in (0, s):
        for k in range(-1, 3):
            c = k * 64
            p.line([(c - 4 - off, -4), (c + 68 - off, 68), (c + 132 - off, 132)], 3)
            p.line([(c + 68 - off, -4), (c - 4 - off, 68)], 3)
    for x in (0, 64, 128):
        for y in (0, 64, 128):
            p.ring(x, y, 12, 8)
            p.ring(x + 32 if x < 128 else x - 96, y + 32 if y < 128 else y - 96, 6, 3)
    m = p.get()
    layer.paint(m, A.gold(layer, m, relief=0.8), 0.55)
    return layer.to_image()


def gold_stripe():
    """The bars' gold trims. They are drawn stretched along their length, the picture's last row or column
    carrying on past its first 8 pixels: anything but one plain colour would show once, at the trim's end."""
    layer = A.Layer(8, 8, 4)
    layer.paint(np.ones((layer.H, layer.W), np.float32), PAL["gold"])
    return layer.to_image()
