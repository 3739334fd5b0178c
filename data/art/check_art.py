"""Checks the generated pictures: every name the game asks for exists where the game looks for it, opens,
and has the layout the game cuts it by (five-frame strips, 5 x 7 rings, 9 x 6 tile sheets, ...).

usage: check_art.py RESOURCES_DIR SURFACE_STAGE_DIR
"""
import os
import re
import sys
import unittest
import xml.etree.ElementTree as ET
import zipfile

from PIL import Image

RES = STAGE = None

STRIP5 = ("strip", 5, 1)
TWO = ("strip", 2, 1)
RING = ("strip", 5, 7)
ANY = ("any",)


def size(w, h):
    return ("size", w, h)


BTNS = {
    "PlayButton.png": STRIP5, "QuitButtin.png": STRIP5, "PlyersButton.png": ("frame", 5, 207, 71),
    "Ok_middle.png": STRIP5, "Delete_middle.png": STRIP5, "PlusButton_smoll.png": STRIP5,
    "DeleteButton_smoll.png": STRIP5, "MainMenu_CareerButton.png": STRIP5, "MainMenu_TrophiesButton.png": STRIP5,
    "MainMenu_OptionsButton.png": STRIP5, "MainMenu_HelpButton.png": STRIP5, "Back_button.png": STRIP5,
    "Pack_button.png": STRIP5, "Levels_button.png": STRIP5, "RightPoint_smoll.png": STRIP5,
    "LeftPoint_smoll.png": STRIP5, "nextbtn.png": STRIP5, "Credits_button.png": STRIP5, "Options_button.png": STRIP5,
    "GUI_menu_button.png": STRIP5, "Replay.png": STRIP5, "Options.png": STRIP5, "MainMenu.png": STRIP5,
    "Tutorials.png": STRIP5, "Skill_01_small.png": STRIP5, "Bonus_01_small.png": STRIP5,
    "Skill3_s.png": ANY, "Bonus1_2s.png": ANY, "Message_back.png": ANY, "TitleScreenButtun_back.png": ANY,
    "ChangePlayerScreenTitle_back.png": ANY, "ChangePlayerScreenTitle_select.png": ANY, "PackName_button.png": ANY,
    "OptionsPanel_back.png": ANY, "Credits_back.png": ANY, "FinishPanel_back.png": ANY, "MainMenu_back.png": ANY,
    "MainMenu_ButtonBack.png": ANY, "MainMenu_UpLayer.png": ANY, "Experience_back.png": ANY,
    "Experience_color.png": ANY, "Money_back.png": ANY, "Glow.png": ANY, "Exp_back.png": TWO, "Lock.png": ANY,
    "Lock_flash.png": ANY, "pcbtn_flash.png": ANY, "flash.png": ANY, "Pack_button_glow.png": ANY,
    "Levels_button_glow.png": ANY, "star_active_passive.png": TWO, "Time_icon.png": ANY, "Step_icon.png": ANY,
    "Special_icon.png": ANY, "Money_icon.png": ANY, "Left_back.png": ANY, "Right_back.png": ANY,
    "Step_back.png": ANY, "Money.png": ANY, "Slots_back.png": ("taller", 150), "Bonus_Slot1.png": ANY,
    "Skill_Slot1.png": ANY, "Bonus_progres.png": RING, "full_bonus_pbar.png": ANY, "mult_back.png": RING,
    "Multiplier_numbers.png": ("strip", 20, 1), "Multiplier_numbers_select.png": ("strip", 20, 1),
    "Multiplier_green.png": ANY, "Menu_back.png": ANY, "board.png": ANY, "arrow_tutorial.png": ANY,
    "Dark_back.png": ANY, "black_mask.png": ANY, "Cursor.png": ANY, "pazz.png": ANY, "golden_stripe.png": ANY,
    "sound_slider.png": TWO, "Runner_button.png": ANY,
}
EDITOR = {
    "editMenuBack.png": ANY, "tooltip-bubble.png": ANY, "save_btn.png": STRIP5, "BTN_load.png": STRIP5,
    "BTN_clear.png": STRIP5, "lvl_up.png": STRIP5, "lvl_dwn.png": STRIP5, "bonus_btn.png": STRIP5,
    "spec_btn.png": STRIP5, "normal_btn.png": STRIP5, "circle.png": ANY, "money.png": ANY, "time.png": ANY,
    "walk.png": ANY, "textbox.png": ANY, "empty-chip.png": ANY, "free-chip.png": ANY, "palette.png": ("strip", 9, 5),
}
BUTTONS = {"checkbox.png": STRIP5, "BTN_4.png": STRIP5}
TROPHIES = dict({"trophy%02d.png" % n: ANY for n in range(1, 27)}, **{"concealed.png": ANY, "shelf.png": ANY})
LOGOS = {"logo.png": ANY, "loading_back.jpg": ANY, "splash.png": ANY}
PARTICLES = {"particle_dot.png": ANY, "particle_petal.png": ANY, "particle_spark.png": ANY}
ROOMS = ["Lotus_room.jpg", "Crane_room2.jpg", "Bamboo_room3.jpg", "Phoenix_room.jpg", "CherryTree_room.jpg",
         "Dragon_room6.jpg"]
SURFACE = dict(
    {name: size(1024, 768) for name in ROOMS + ["title_screen.jpg", "screen_back.jpg", "Comic1-2.jpg",
                                                "Comic_finish.jpg"]},
    **{"%d_back.png" % n: ANY for n in range(1, 7)},
    **{"Comic1.png": ANY, "Comic2.png": ANY, "Comic3.png": ANY},
    **{"bgnd/Levels/%d/%d.png" % (p, n): ANY for p in range(1, 7) for n in range(1, 21)})
TILE_SETS = ["tileset_jade", "tileset_honey", "tileset_indigo", "tileset_ebony"]


def rootless(path):
    """Parses a document that may hold several top-level elements."""
    with open(path, encoding="utf-8") as f:
        text = re.sub(r"<\?xml[^>]*\?>", "", f.read())
    return ET.fromstring("<doc>%s</doc>" % text)


def level_button_frame():
    with Image.open(os.path.join(RES, "data/btns/Levels_button.png")) as img:
        return img.width // 5, img.height


class Pictures(unittest.TestCase):
    def check_layout(self, img, rule, name):
        w, h = img.size
        kind = rule[0]
        if kind == "strip":
            cols, rows = rule[1], rule[2]
            self.assertTrue(w % cols == 0 and h % rows == 0,
                            "%s: %dx%d does not divide into %dx%d" % (name, w, h, cols, rows))
        elif kind == "frame":
            self.assertEqual((w, h), (rule[1] * rule[2], rule[3]), name)
        elif kind == "size":
            self.assertEqual((w, h), (rule[1], rule[2]), name)
        elif kind == "taller":
            self.assertGreater(h, rule[1], name)

    def check_folder(self, folder, table):
        for name, rule in table.items():
            with self.subTest(name=name):
                path = os.path.join(RES, folder, name)
                self.assertTrue(os.path.isfile(path), "missing %s/%s" % (folder, name))
                with Image.open(path) as img:
                    img.load()
                    self.check_layout(img, rule, name)

    def test_interface_kit(self):
        self.check_folder("data/btns", BTNS)

    def test_editor(self):
        self.check_folder("data/editor", EDITOR)
        self.check_folder("data/buttons", BUTTONS)

    def test_trophies_logos_particles(self):
        self.check_folder("data/trophies", TROPHIES)
        self.check_folder("data/logos", LOGOS)
        self.check_folder("data/particles", PARTICLES)

    def test_bar_trim_is_one_colour(self):
        """The trims are stretched along the bars past the picture's first pixels: a pattern would show once,
        as a speck at one end of each trim."""
        with Image.open(os.path.join(RES, "data/btns/golden_stripe.png")) as img:
            colours = img.convert("RGBA").getcolors()
        self.assertEqual(len(colours), 1, "golden_stripe.png: %s" % sorted(colours))

    def test_selection_frame_and_hint_frame_live_apart(self):
        self.assertTrue(os.path.isfile(os.path.join(RES, "data/tiles/Board.png")))
        self.assertFalse(os.path.exists(os.path.join(RES, "data/tiles/board.png")))
        self.assertFalse(os.path.exists(os.path.join(RES, "data/btns/Board.png")))

    def tile_geometry(self):
        """Cell size and sets: ours, plus those tiles.xml lists when it has been generated
        (default geometry: 48 x 64 tiles, layers 4 px apart)."""
        path = os.path.join(RES, "data/tiles/tiles.xml")
        names = [(n + ".png", n + "_btn.png") for n in TILE_SETS]
        cell = (56, 72)
        if os.path.isfile(path):
            tiles = rootless(path).find("tiles")
            geo = {k: int(tiles.get(k, "0")) for k in ("sizeX", "sizeY", "layer_offsetX", "layer_offsetY")}
            cell = (geo["sizeX"] + 2 * geo["layer_offsetX"], geo["sizeY"] + 2 * geo["layer_offsetY"])
            names += [(s.get("pic", ""), s.get("options_btn", "")) for s in tiles.findall("set")]
        return cell, sorted(set(names))

    def test_tile_sheets(self):
        cell, names = self.tile_geometry()
        for pic, preview in names:
            with self.subTest(sheet=pic):
                with Image.open(os.path.join(RES, "data/tiles", pic)) as img:
                    img.load()
                    self.assertEqual(img.size, (cell[0] * 9, cell[1] * 6))
                    self.assertEqual(img.mode, "RGBA")
                    # every face and body cell carries something, the unused cells nothing
                    for i in range(54):
                        box = ((i % 9) * cell[0], (i // 9) * cell[1], (i % 9 + 1) * cell[0], (i // 9 + 1) * cell[1])
                        alpha = img.crop(box).getchannel("A")
                        self.assertEqual(alpha.getbbox() is not None, i < 46, "cell %d" % i)
                        # a transparent border keeps neighbours from bleeding in when scaled
                        self.assertEqual(alpha.crop((0, 0, cell[0], 1)).getbbox(), None, "cell %d top" % i)
                with Image.open(os.path.join(RES, "data/tiles", preview)) as img:
                    img.load()

    def test_names_in_documents_exist(self):
        """Pictures named by the XML documents, when those documents have been generated."""
        checks = [("data/trophies/trophies.xml", "trophy", "pic", "data/trophies")]
        for doc, element, attribute, folder in checks:
            path = os.path.join(RES, doc)
            if not os.path.isfile(path):
                continue
            for e in rootless(path).iter(element):
                with self.subTest(doc=doc, name=e.get(attribute)):
                    self.assertTrue(os.path.isfile(os.path.join(RES, folder, e.get(attribute, ""))))
        particles = os.path.join(RES, "data/particles")
        for doc in sorted(os.listdir(particles)) if os.path.isdir(particles) else []:
            if doc.endswith(".xml"):
                for e in rootless(os.path.join(particles, doc)).iter("particles"):
                    with self.subTest(doc=doc):
                        self.assertTrue(os.path.isfile(os.path.join(particles, e.get("texture", ""))))

    def test_title_buttons_hit_areas_lie_apart(self):
        """Play and Players are hit as rectangles of one frame, Quit as a circle as wide as its frame
        (where the title layout places them, once generated)."""
        path = os.path.join(RES, "XML/config/title_screen_logo.xml")
        if not os.path.isfile(path):
            self.skipTest("no title layout generated")
        layout = rootless(path).find("title_screen_logo")
        at = {e.tag: (int(e.get("pos_x")), int(e.get("pos_y"))) for e in layout}

        def frame(name):
            with Image.open(os.path.join(RES, "data/btns", name)) as img:
                return img.width / 5, img.height
        play, players = frame("PlayButton.png"), (207, 71)  # Players' hit size is given in the game
        radius = frame("QuitButtin.png")[0] / 2
        rects = [(at["btn_play"], play), (at["btn_select"], players)]
        (px, py), (pw, ph) = rects[0]
        (sx, sy), (sw, sh) = rects[1]
        self.assertTrue(abs(px - sx) * 2 >= pw + sw or abs(py - sy) * 2 >= ph + sh, "Play and Players overlap")
        qx, qy = at["btn_quit"]
        for (x, y), (w, h) in rects:
            nearest = (min(max(qx, x - w / 2), x + w / 2), min(max(qy, y - h / 2), y + h / 2))
            self.assertGreater((nearest[0] - qx) ** 2 + (nearest[1] - qy) ** 2, radius ** 2,
                               "Quit's circle reaches the button at %s" % ((x, y),))

    def test_surface_pack(self):
        path = os.path.join(RES, "data/surface")
        with open(path, "rb") as f:
            self.assertEqual(f.read(3), b"PK\x03")          # how the engine tells a zip pack
        with zipfile.ZipFile(path) as z:
            infos = {i.filename: i for i in z.infolist()}
        self.assertEqual(sorted(infos), sorted(SURFACE))       # no folder entries, nothing else
        self.assertTrue(all(i.flag_bits & 1 for i in infos.values()), "entries must be encrypted")
        for name, rule in SURFACE.items():
            with self.subTest(name=name):
                staged = os.path.join(STAGE, name)
                self.assertEqual(os.path.getsize(staged), infos[name].file_size)
                with Image.open(staged) as img:
                    img.load()
                    self.check_layout(img, rule, name)
                    if name.startswith("bgnd/"):  # drawn under one frame of the level button
                        self.assertEqual(img.size, level_button_frame())


if __name__ == "__main__":
    RES, STAGE = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=1)
