"""Contact sheet of the game's fonts: each drawn as the game draws it (spacing, size, anchor, tint) over
the art it goes on, then its whole character set.

usage: contact.py RESOURCES_DIR OUT_DIR
"""
import copy
import os
import sys

from PIL import Image, ImageDraw, ImageFont

from bitmap_font import BitmapFont

WIDTH = 1800
BACK = (52, 44, 40, 255)
LABEL = (235, 220, 190, 255)
# Tints standing for the configuration's colours.
INK = (43, 28, 21, 255)         # "text" on paper
LACQUER = (155, 35, 24, 255)    # "title" on paper
CREAM = (255, 241, 207, 255)    # "buttons" on lacquer, jade and wood
GOLD = (248, 224, 154, 255)     # "w_title", "money", "score"
AMBER = (214, 164, 69, 255)     # "title" in the editor: over dark wood and light text boxes alike
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
SAMPLE = "Mahjong — “free” tiles… 0123456789 Ærøskøbing, Привет!"


class Sheet:
    def __init__(self, res):
        self.res = res
        self.rows = []
        self.label_font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 14)

    def picture(self, name, size=None, frame=None, fallback=(120, 100, 80, 255)):
        """A picture of the art (one frame of a five-frame strip when `frame` is given); a flat field when
        the art has not been generated."""
        path = os.path.join(self.res, name)
        if not os.path.isfile(path):
            return Image.new("RGBA", size or (200, 60), fallback)
        img = Image.open(path).convert("RGBA")
        if frame is not None:
            w = img.width // 5
            img = img.crop((frame * w, 0, (frame + 1) * w, img.height))
        if size:
            img = img.resize(size, Image.LANCZOS)
        return img

    def font(self, description, page):
        return BitmapFont(os.path.join(self.res, "data/fonts", description),
                          os.path.join(self.res, "data/fonts", page))

    def row(self, title, tiles):
        self.rows.append((title, tiles))

    def charset(self, font, color=WHITE, spacing=0):
        """Every letter of the font, 48 to a line."""
        codes = sorted(font.letters)
        lines = ["".join(chr(c) for c in codes[i:i + 48]) for i in range(0, len(codes), 48)]
        height = font.line_height * len(lines) + 20
        img = Image.new("RGBA", (WIDTH - 40, height), (0, 0, 0, 0))
        font.draw(img, 10, 10, "\n".join(lines), color, spacing)
        return img

    def save(self, out):
        placed, y = [], 10
        for title, tiles in self.rows:
            placed.append((title, 20, y))
            x, y, line = 20, y + 24, 0
            for tile in tiles:
                if x > 20 and x + tile.width > WIDTH - 20:
                    x, y, line = 20, y + line + 16, 0
                placed.append((tile, x, y))
                x, line = x + tile.width + 16, max(line, tile.height)
            y += line + 16
        sheet = Image.new("RGBA", (WIDTH, y + 10), BACK)
        d = ImageDraw.Draw(sheet)
        for item, x, y in placed:
            if isinstance(item, str):
                d.text((x, y), item, font=self.label_font, fill=LABEL)
            else:
                sheet.alpha_composite(item, (x, y))
        sheet.convert("RGB").save(out)


def board_font(s):
    font = s.font("TrebuchetMSREGULAR.fnt", "TrebuchetMSREGULAR_0.png")
    # Editor panel: top-left anchor, spacing -8, line height lowered by 15, tinted with the title colour.
    panel = s.picture("data/editor/editMenuBack.png").crop((0, 0, 220, 320))
    editor = copy.copy(font)
    editor.line_height -= 15
    for k, suit in enumerate(["-digits", "-dots", "-bamboo", "-dragons", "-winds", "-flowers", "-seasons"]):
        editor.draw_narrow(panel, 80, 20 + 20 * k, suit, AMBER, -8)
    editor.draw_narrow(panel, 20, 170, "task 1", AMBER, -8)
    editor.draw_narrow(panel, 110, 170, "Specs\nspec tiles", AMBER, -8)
    # A text box: letters advance by their own width from width / 20 inside the frame, top at its centre.
    box = s.picture("data/editor/textbox.png", (170, 26))
    panel.alpha_composite(box, (20, 240))
    editor.draw_narrow(panel, 20 + 170 // 20, 240 + 13, "pk1lv7", AMBER, 0)
    # Board numbers: black at size 0.7, spacing -10.
    paper = s.picture("data/btns/Message_back.png").crop((40, 40, 240, 140))
    font.draw_narrow(paper, 20, 20, "144", BLACK, -10, 0.7)
    font.draw_narrow(paper, 80, 20, "3", BLACK, -10, 0.7)
    font.draw_narrow(paper, 20, 55, "Level 12: 2.301", BLACK, -8)
    s.row("TrebuchetMSREGULAR.fnt — editor panel (spacing −8, line height −15) and board numbers "
          "(spacing −10, size 0.7); lineHeight %d" % font.line_height, [panel, paper])
    s.row("", [s.charset(font, spacing=-8)])


def regular_font(s):
    font = s.font("regular.fnt", "regular_0.png")
    box = s.picture("data/btns/Message_back.png")
    font.draw(box, box.width // 2, box.height // 2 - 40, "Do you really want to quit?", INK, -8, 4, 3.0)
    font.draw(box, box.width // 2, box.height // 2 + 10, "Name “Ærøskøbing” — already taken…", INK, -8, 4, 3.0)
    help_panel = s.picture("data/btns/Credits_back.png").crop((0, 0, 620, 330))
    font.draw(help_panel, 60, 60, "Help\n" + "Remove pairs of matching free tiles. A tile is free\n"
              "when nothing lies on it and one long side is open —\n“bonus” tiles charge the bonus ring.", INK, -8)
    for i, line in enumerate(["Lotus team", "Tile art", "Music and sound"]):
        font.draw(help_panel, 310, 200 + 24 * i, line, INK, -8, 4, 3.0)
    s.row("regular.fnt + regular_0.png — message box, help text, credits lines 24 apart (spacing −8, divisor 3); "
          "lineHeight %d" % font.line_height, [box, help_panel])
    s.row("", [s.charset(font, spacing=-8)])


def bold_fonts(s):
    bold = s.font("bold.fnt", "bold_0.png")
    stroke = s.font("bold.fnt", "bold_stroke_0.png")
    tiles = []
    for name, caption in [("MainMenu_CareerButton.png", "Career"), ("MainMenu_TrophiesButton.png", "Trophies"),
                          ("Credits_button.png", "Credits"), ("QuitButtin.png", "quit"), ("PlyersButton.png",
                                                                                         "Players")]:
        for frame in (0, 1):
            button = s.picture("data/btns/" + name, frame=frame)
            bold.draw(button, button.width // 2 + (15 if "MainMenu" in name else 0), button.height // 2, caption,
                      CREAM, -3, 4, 2.0)
            tiles.append(button)
    panel = s.picture("data/btns/OptionsPanel_back.png").crop((0, 0, 420, 150))
    bold.draw(panel, 210, 60, "Fronts & Credits", LACQUER, -3, 4, 2.0)
    bold.draw(panel, 210, 105, "Вася Ærø’s trophies", INK, -3, 4, 2.0)
    tiles.append(panel)
    s.row("bold.fnt + bold_0.png — captions, headers, names (spacing −3, divisor 2); lineHeight %d"
          % bold.line_height, tiles)

    back = s.picture("data/logos/loading_back.jpg").crop((212, 560, 812, 768))
    stroke.draw(back, 300, 100, "42%", GOLD, -3, 4, 2.0)
    stroke.draw(back, 300, 160, "Click anywhere to continue", WHITE, -3, 4, 2.0)
    stroke.draw(back, 120, 40, "+120", GOLD, -3, 4, 2.0)
    hud = []
    for name, text, color in [("Left_back.png", "125 400", GOLD), ("Right_back.png", "37", CREAM),
                              ("Money_back.png", "1 250", GOLD)]:
        plate = s.picture("data/btns/" + name)
        stroke.draw(plate, plate.width // 2 + 10, plate.height // 2 + 2, text, color, -3, 4, 2.0)
        hud.append(plate)
    s.row("bold.fnt + bold_stroke_0.png — score, points, prompts, loading percentage (spacing −3, divisor 2)",
          [back] + hud)
    s.row("", [s.charset(bold, spacing=-3)])
    s.row("", [s.charset(stroke, GOLD, -3)])


def big_font(s):
    font = s.font("big.fnt", "big_0.png")
    panel = s.picture("data/btns/FinishPanel_back.png")
    font.draw(panel, panel.width // 2, 70, "Level start", GOLD, -3, 4)
    font.draw(panel, panel.width // 2, 150, "Options", LACQUER, -3, 4)
    dark = s.picture("data/logos/loading_back.jpg").crop((100, 0, 800, 200))
    font.draw(dark, 350, 60, "Trophies", GOLD, -3, 4)
    font.draw(dark, 350, 140, "Choose a player", CREAM, -3, 4)
    s.row("big.fnt + big_0.png — screen and panel titles (spacing −3, divisor 4); lineHeight %d"
          % font.line_height, [panel, dark])
    s.row("", [s.charset(font, GOLD, -3)])


def main(res, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    s = Sheet(res)
    parts = (board_font, regular_font, bold_fonts, big_font)
    for part in parts:
        part(s)
    s.save(os.path.join(out_dir, "contact_fonts.png"))
    print("contact_fonts.png: %d fonts" % len(parts))


if __name__ == "__main__":
    main(*sys.argv[1:3])
