"""A bitmap font read and drawn the way the game reads and draws it: the description's "font" element
gives the line height and the letters' boxes on the page; a letter is drawn at the pen lowered by its
y offset, every quad anchored by the centre of the lowest-code letter's box, and the pen advances by the
box width plus the letter spacing (never by the description's own advance).
"""
import xml.etree.ElementTree as ET

from PIL import Image

ATTRIBUTES = ("id", "x", "y", "width", "height", "xoffset", "yoffset")


def as_int(text):
    try:
        return int(text)
    except (TypeError, ValueError):
        return 0


class Letter:
    def __init__(self, node):
        for name in ATTRIBUTES:
            setattr(self, name, as_int(node.get(name)))
        self.xadvance = as_int(node.get("xadvance"))  # the face's advance; only the checks look at it


class BitmapFont:
    def __init__(self, description, page):
        root = ET.parse(description).getroot()
        if root.tag != "font":
            raise ValueError("%s: the document's element is %r, not \"font\"" % (description, root.tag))
        common, chars = root.find("common"), root.find("chars")
        self.line_height = as_int(common.get("lineHeight")) if common is not None else 0
        self.scale_w = as_int(common.get("scaleW")) if common is not None else 0
        self.scale_h = as_int(common.get("scaleH")) if common is not None else 0
        self.letters = {}
        # The first child of "chars", then its siblings named "char"; a later code replaces an earlier one.
        nodes = list(chars) if chars is not None else []
        for i, node in enumerate(nodes):
            if i == 0 or node.tag == "char":
                letter = Letter(node)
                self.letters[letter.id] = letter
        with Image.open(page) as img:
            self.page = img.convert("RGBA")
        first = self.letters[min(self.letters)] if self.letters else None
        self.anchor = (first.width // 2, first.height // 2) if first else (0, 0)

    def glyph(self, letter):
        return self.page.crop((letter.x, letter.y, letter.x + letter.width, letter.y + letter.height))

    def line_width(self, line, spacing, size=1.0):
        """Wide text's pixel width of one line."""
        total = 0
        for ch in line:
            letter = self.letters.get(ord(ch))
            if letter and letter.width > 0:
                total = int(total + size * (letter.width + spacing))
        return total

    def draw(self, img, x, y, text, color=(255, 255, 255, 255), spacing=0, hot_spot=0, divisor=4.0, size=1.0):
        """Draws wide text (screens, trophies, panels) into `img`, tinted by `color`."""
        lines = text.split("\n")
        dy = 0
        if hot_spot == 1:
            dy = int(len(lines) * self.line_height / 2)
        elif hot_spot in (3, 4, 5):
            dy = -int(self.line_height / divisor) if len(lines) == 1 else -int(len(lines) * self.line_height / 2)
        for n, line in enumerate(lines):
            width = self.line_width(line, spacing, size)
            dx = {1: -int(width / 2), 4: -int(width / 2), 7: -int(width / 2), 2: -width, 5: -width, 8: -width}.get(
                hot_spot, 0)
            pen = 0.0
            for ch in line:
                w = self.draw_letter(img, ord(ch), int(dx + x + pen), y + n * self.line_height + dy, color, size)
                if w:
                    pen += size * (w + spacing)

    def draw_narrow(self, img, x, y, text, color=(255, 255, 255, 255), spacing=0, size=1.0):
        """Draws narrow text from its top-left corner (the editor): the advance is never scaled, and a
        character the font lacks still moves the pen by the spacing."""
        for n, line in enumerate(text.split("\n")):
            pen = 0
            for ch in line:
                pen += self.draw_letter(img, ord(ch), x + pen, y + n * self.line_height, color, size) + spacing

    def draw_letter(self, img, code, x, y, color, size=1.0):
        letter = self.letters.get(code)
        if not letter:
            return 0
        if letter.width > 0 and letter.height > 0:
            glyph = tint(self.glyph(letter), color)
            if size != 1.0:
                glyph = glyph.resize((max(1, round(letter.width * size)), max(1, round(letter.height * size))),
                                     Image.BILINEAR)
            left = round(x - size * self.anchor[0])
            top = round(y + size * letter.yoffset - size * self.anchor[1])
            composite(img, glyph, left, top)
        return letter.width


def tint(img, color):
    """The renderer's vertex colour: every channel multiplied."""
    bands = [band.point(lambda v, c=c: v * c // 255) for band, c in zip(img.split(), color)]
    return Image.merge("RGBA", bands)


def composite(dst, src, x, y):
    """Alpha-composites `src` over `dst` at (x, y), clipped to `dst`."""
    x0, y0 = max(x, 0), max(y, 0)
    x1, y1 = min(x + src.width, dst.width), min(y + src.height, dst.height)
    if x0 < x1 and y0 < y1:
        dst.alpha_composite(src.crop((x0 - x, y0 - y, x1 - x, y1 - y)), (x0, y0))
