"""Checks the generated bitmap fonts: every font file the game asks for exists, its description parses
as the game reads it, its page opens at the size the description gives, it holds every character the
texts need, and its letters stand where the face puts them once drawn with the spacing the game uses.

usage: check_fonts.py RESOURCES_DIR CHARS_FILE
"""
import math
import os
import re
import sys
import unittest
import xml.etree.ElementTree as ET

from PIL import Image

import bitmap_font

RES = CHARS = None
FONTS = "data/fonts"

# description -> the pages drawn over it; the board/editor names are fixed, the others are the values of
# the strings file's font keys.
PAGES = {
    "TrebuchetMSREGULAR.fnt": ["TrebuchetMSREGULAR_0.png"],
    "regular.fnt": ["regular_0.png"],
    "bold.fnt": ["bold_0.png", "bold_stroke_0.png"],
    "big.fnt": ["big_0.png"],
}
# How the game draws each page: letter spacing, size, narrow text (unscaled advance), sample.
DIGITS = "0123456789"
LETTERS = "0123456789 abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ"
USES = [
    ("TrebuchetMSREGULAR.fnt", "TrebuchetMSREGULAR_0.png", -8, 1.0, True, LETTERS),   # editor panel labels
    ("TrebuchetMSREGULAR.fnt", "TrebuchetMSREGULAR_0.png", -10, 0.7, True, DIGITS),   # editor's board numbers
    ("regular.fnt", "regular_0.png", -8, 1.0, False, LETTERS),
    ("bold.fnt", "bold_0.png", -3, 1.0, False, LETTERS),
    ("bold.fnt", "bold_stroke_0.png", -3, 1.0, False, LETTERS),
    ("big.fnt", "big_0.png", -3, 1.0, False, LETTERS),
]
# The keys of the strings file that name a font's description or page.
KEYS = ["regular_font_fnt", "regular_font_png", "bold_font_fnt", "bold_font_png", "bold_font_stroke_png",
        "big_font_fnt", "big_font_png"]


def path(name):
    return os.path.join(RES, FONTS, name)


def wanted_codes():
    """Latin-1's printable characters and those of the characters file."""
    codes = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100))
    with open(CHARS, encoding="utf-8-sig") as f:
        codes |= {ord(c) for c in f.read() if ord(c) >= 0x20}
    return codes


def outline_of(description):
    info = ET.parse(description).getroot().find("info")
    return float(info.get("outline", "0")) if info is not None else 0.0


def local(tag):
    return tag.rsplit("}", 1)[-1]


def strings_table(strings):
    """Key -> text of a spreadsheet strings file: first worksheet, first table, column 1 key, column 2
    text, first duplicate wins."""
    root = ET.parse(strings).getroot()
    sheet = next((e for e in root if local(e.tag) == "Worksheet"), None)
    table = next((e for e in sheet if local(e.tag) == "Table"), None) if sheet is not None else None
    texts = {}
    for row in (r for r in (table if table is not None else []) if local(r.tag) == "Row"):
        cells = [c for c in row if local(c.tag) == "Cell"]
        if len(cells) >= 2:
            key, text = ("".join(c[0].itertext()) if len(c) else "" for c in cells[:2])
            texts.setdefault(key, text)
    return texts


class Fonts(unittest.TestCase):
    fonts = {}

    @classmethod
    def font(cls, description, page):
        if (description, page) not in cls.fonts:
            cls.fonts[description, page] = bitmap_font.BitmapFont(path(description), path(page))
        return cls.fonts[description, page]

    def test_every_font_file_opens_as_its_description_says(self):
        for description, pages in PAGES.items():
            for page in pages:
                with self.subTest(description=description, page=page):
                    self.assertTrue(os.path.isfile(path(description)), "missing " + description)
                    self.assertTrue(os.path.isfile(path(page)), "missing " + page)
                    with Image.open(path(page)) as img:
                        img.load()
                        self.assertEqual(img.mode, "RGBA", page)
                    font = self.font(description, page)
                    self.assertGreater(font.line_height, 0)
                    self.assertEqual(font.page.size, (font.scale_w, font.scale_h))
                    for letter in font.letters.values():
                        self.assertTrue(0 <= letter.x and letter.x + letter.width <= font.scale_w and
                                        0 <= letter.y and letter.y + letter.height <= font.scale_h,
                                        "letter %d lies outside the page" % letter.id)

    def test_fonts_hold_every_character_the_texts_need(self):
        wanted = wanted_codes()
        for description, pages in PAGES.items():
            with self.subTest(description=description):
                font = self.font(description, pages[0])
                self.assertEqual(sorted(wanted - set(font.letters)), [])
                # Wide text advances only over letters with a width; every quad is anchored by the box of
                # the lowest code, which must be the space.
                self.assertEqual(min(font.letters), 0x20)
                self.assertGreater(font.letters[0x20].width, 0)
                for code in wanted - {0x20, 0xA0}:
                    letter = font.letters[code]
                    self.assertTrue(letter.width > 0 and letter.height > 0, "letter %d has no ink" % code)

    def test_letters_stand_where_the_face_puts_them(self):
        """With the game's spacing, each letter follows the one before at the face's own advance: never
        closer, and looser only by what an outline adds."""
        for description, page, spacing, size, narrow, sample in USES:
            with self.subTest(page=page, spacing=spacing, size=size):
                font = self.font(description, page)
                slack = 1 + 2 * math.ceil(outline_of(path(description)))
                for a, b in zip(sample, sample[1:]):
                    la, lb = font.letters[ord(a)], font.letters[ord(b)]
                    drawn = (la.width + spacing) * (1.0 if narrow else size)
                    natural = size * (la.xadvance + lb.xoffset - la.xoffset)
                    self.assertGreaterEqual(drawn - natural, -0.5, "%r then %r stand too close" % (a, b))
                    self.assertLessEqual(drawn - natural, slack, "%r then %r stand too far apart" % (a, b))

    def test_stroke_page_outlines_the_bold_letters(self):
        bold, stroke = self.font("bold.fnt", "bold_0.png"), self.font("bold.fnt", "bold_stroke_0.png")
        self.assertEqual(bold.page.size, stroke.page.size)
        fill, outlined = bold.page.getchannel("A").load(), stroke.page.load()
        dark = 0
        for letter in bold.letters.values():
            for y in range(letter.y, letter.y + letter.height):
                for x in range(letter.x, letter.x + letter.width):
                    r, g, b, a = outlined[x, y]
                    self.assertGreaterEqual(a, fill[x, y], "letter %d at %d,%d" % (letter.id, x, y))
                    dark += a == 255 and max(r, g, b) < 96
        self.assertGreater(dark, 10 * len(bold.letters))

    def test_lines_fit_where_the_screens_put_them(self):
        # Credits: regular lines stand 24 pixels apart, bold ones 40.
        self.assertLessEqual(self.font("regular.fnt", "regular_0.png").line_height, 24)
        self.assertLessEqual(self.font("bold.fnt", "bold_0.png").line_height, 40)
        # The editor lowers the board font's line height by 15 and takes the rest as its text boxes'
        # character cell and as the step of its two-line label; its suit labels stand 20 pixels apart.
        board = self.font("TrebuchetMSREGULAR.fnt", "TrebuchetMSREGULAR_0.png")
        self.assertTrue(20 <= board.line_height <= 34, board.line_height)
        ascii_letters = [board.letters[c] for c in range(0x21, 0x7F)]
        ink = max(l.yoffset + l.height for l in ascii_letters) - min(l.yoffset for l in ascii_letters)
        self.assertLessEqual(ink, 20)
        self.assertLessEqual(ink, board.line_height - 15)

    def test_texts_name_fonts_that_exist(self):
        """The strings files' font keys and the loading screen's font, once those files are generated."""
        localization = os.path.join(RES, "data/localization")
        found = [os.path.join(localization, d, "strings.xml") for d in
                 sorted(os.listdir(localization) if os.path.isdir(localization) else [])]
        found = [f for f in found if os.path.isfile(f)]
        if not found:
            self.skipTest("no strings file generated yet")
        loading = os.path.join(RES, "XML/config/loading_screen.xml")
        loading_key = ET.parse(loading).getroot().get("font") if os.path.isfile(loading) else None
        for strings in found:
            texts = strings_table(strings)
            for key in KEYS + ([loading_key] if loading_key else []):
                with self.subTest(strings=strings, key=key):
                    self.assertIn(key, texts)
                    kind = "png" if key.endswith("png") else "fnt"
                    self.assertTrue(re.fullmatch(r"[^/\\ ]+\." + kind, texts[key]), texts[key])
                    self.assertTrue(os.path.isfile(path(texts[key])), texts[key])


if __name__ == "__main__":
    RES, CHARS = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=1)
