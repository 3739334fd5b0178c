"""Drawing helpers shared by the art generators: supersampled layers, masks, materials, text.

Layers are premultiplied RGBA float arrays (0..1) at the drawing scale (fills are given as straight
colours) and are reduced to the final size with premultiplied-alpha filtering, so edges come out clean.
"""
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

FONT_DIR = "/usr/share/fonts/truetype/dejavu"
SANS_BOLD = "DejaVuSans-Bold.ttf"
SANS = "DejaVuSans.ttf"
SERIF_BOLD = "DejaVuSerif-Bold.ttf"
SERIF = "DejaVuSerif.ttf"
SERIF_COND_BOLD = "DejaVuSerifCondensed-Bold.ttf"


def hexc(code, alpha=1.0):
    """'#rrggbb' -> float RGBA tuple."""
    code = code.lstrip("#")
    return tuple(int(code[i:i + 2], 16) / 255.0 for i in (0, 2, 4)) + (alpha,)


# The house palette: lacquer, jade, warm paper, soft gold, wood and ink.
PAL = {
    "lacquer": hexc("#9b2318"), "lacquer_dark": hexc("#5c0f0a"), "lacquer_light": hexc("#c8442c"),
    "jade": hexc("#3d8a68"), "jade_dark": hexc("#1d5240"), "jade_light": hexc("#94d3b2"),
    "paper": hexc("#f4e7c9"), "paper_dark": hexc("#dcc49a"), "paper_light": hexc("#fbf4e2"),
    "gold": hexc("#d6a445"), "gold_dark": hexc("#8a5f1e"), "gold_light": hexc("#f8e09a"),
    "wood": hexc("#9a5e2c"), "wood_dark": hexc("#4a2812"), "wood_light": hexc("#c9874a"),
    "ink": hexc("#2b1c15"), "cream": hexc("#fff4da"), "teal": hexc("#2f7f86"),
    "indigo": hexc("#253a6e"), "plum": hexc("#8c3b63"), "rose": hexc("#d9738a"),
}


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


class Layer:
    """A premultiplied RGBA float image at drawing scale `ss` (pixels per final pixel)."""

    def __init__(self, w, h, ss=4, fill=(0, 0, 0, 0)):
        self.w, self.h, self.ss = w, h, ss
        self.W, self.H = int(round(w * ss)), int(round(h * ss))
        self.a = np.zeros((self.H, self.W, 4), np.float32)
        self.a[...] = tuple(c * fill[3] for c in fill[:3]) + (fill[3],)

    # --- masks -------------------------------------------------------------------------------
    def mask(self):
        return MaskPen(self)

    # --- painting ----------------------------------------------------------------------------
    def paint(self, mask, color, opacity=1.0):
        """Composites `color` (RGBA tuple or HxWx3/4 array) through `mask` (HxW float) over the layer."""
        m = np.asarray(mask, np.float32)
        box = bbox(m)
        if box is None:
            return self
        ys, xs = box
        m = m[ys, xs]
        if isinstance(color, np.ndarray):
            c = color[ys, xs]
            rgb = c[..., :3]
            ca = c[..., 3] if c.shape[-1] == 4 else 1.0
        else:
            rgb = np.asarray(color[:3], np.float32)
            ca = color[3] if len(color) > 3 else 1.0
        over(self.a[ys, xs], rgb, np.clip(m * ca * opacity, 0, 1))
        return self

    def paste(self, other, dx=0, dy=0, opacity=1.0):
        """Composites another layer of the same scale at offset (dx, dy) in final pixels."""
        ox, oy = int(round(dx * self.ss)), int(round(dy * self.ss))
        src = other.a
        x0, y0 = max(ox, 0), max(oy, 0)
        x1, y1 = min(ox + src.shape[1], self.W), min(oy + src.shape[0], self.H)
        if x1 <= x0 or y1 <= y0:
            return self
        s = src[y0 - oy:y1 - oy, x0 - ox:x1 - ox] * opacity
        d = self.a[y0:y1, x0:x1]
        d *= 1 - s[..., 3:4]
        d += s
        return self

    def alpha(self):
        return self.a[..., 3]

    def to_image(self, size=None):
        """Reduces to the final size (or `size`) with premultiplied filtering."""
        pm = np.clip(self.a, 0, 1)
        img = Image.fromarray((pm * 255 + 0.5).astype(np.uint8), "RGBa")
        target = size or (self.w, self.h)
        if img.size != tuple(target):
            img = img.resize(target, Image.LANCZOS if self.ss <= 2 else Image.BOX)
        out = img.convert("RGBA")
        return clean_alpha(out)


def bbox(m, eps=1.0 / 512):
    """Row and column slices around the part of a mask above eps, or None."""
    rows = np.flatnonzero(m.max(axis=1) > eps)
    if rows.size == 0:
        return None
    cols = np.flatnonzero(m[rows[0]:rows[-1] + 1].max(axis=0) > eps)
    return slice(rows[0], rows[-1] + 1), slice(cols[0], cols[-1] + 1)


def over(dst, rgb, src_a):
    """In-place 'over' of straight colour `rgb` with alpha `src_a` onto premultiplied RGBA `dst`."""
    sa = src_a[..., None] if np.ndim(src_a) == 2 else np.asarray(src_a)
    dst *= 1 - sa
    dst[..., :3] += rgb * sa
    dst[..., 3:4] += sa


def clean_alpha(img):
    """Zeroes the colour of fully transparent pixels so filtering never bleeds stray colour."""
    arr = np.asarray(img).copy()
    arr[arr[..., 3] == 0, :3] = 0
    return Image.fromarray(arr, "RGBA")


class MaskPen:
    """Draws anti-aliased shapes into a float mask at the layer's scale; coordinates in final pixels.
    It keeps the bounding box of what it drew, so big canvases only convert the part that is used."""

    def __init__(self, layer):
        self.ss = layer.ss
        self.img = Image.new("L", (layer.W, layer.H), 0)
        self.d = ImageDraw.Draw(self.img)
        self.box = None

    def _grow(self, x0, y0, x1, y1):
        b = (x0, y0, x1, y1) if self.box is None else (min(self.box[0], x0), min(self.box[1], y0),
                                                        max(self.box[2], x1), max(self.box[3], y1))
        self.box = b

    def _p(self, pts):
        out = [(x * self.ss, y * self.ss) for x, y in pts]
        self._grow(min(x for x, _ in out), min(y for _, y in out), max(x for x, _ in out), max(y for _, y in out))
        return out

    def rect(self, x0, y0, x1, y1, r=0, fill=255):
        box = [x0 * self.ss, y0 * self.ss, x1 * self.ss - 1, y1 * self.ss - 1]
        self._grow(*box)
        if r > 0:
            self.d.rounded_rectangle(box, radius=r * self.ss, fill=fill)
        else:
            self.d.rectangle(box, fill=fill)
        return self

    def ellipse(self, cx, cy, rx, ry=None, fill=255):
        ry = rx if ry is None else ry
        s = self.ss
        box = [(cx - rx) * s, (cy - ry) * s, (cx + rx) * s - 1, (cy + ry) * s - 1]
        self._grow(*box)
        self.d.ellipse(box, fill=fill)
        return self

    def ring(self, cx, cy, r_out, r_in):
        self.ellipse(cx, cy, r_out)
        self.ellipse(cx, cy, r_in, fill=0)
        return self

    def poly(self, pts, fill=255):
        self.d.polygon(self._p(pts), fill=fill)
        return self

    def line(self, pts, width, fill=255, joint="curve"):
        w = max(1, int(round(width * self.ss)))
        xy = self._p(pts)
        self._grow(self.box[0] - w, self.box[1] - w, self.box[2] + w, self.box[3] + w)
        self.d.line(xy, fill=fill, width=w, joint=joint)
        for x, y in (pts[0], pts[-1]):
            self.ellipse(x, y, width / 2, fill=fill)
        return self

    def text(self, x, y, s, size, font=SANS_BOLD, anchor="mm", fill=255, stroke=0, spacing=0):
        f = font_at(font, size * self.ss)
        kw = dict(font=f, anchor=anchor, stroke_width=int(round(stroke * self.ss)), spacing=spacing * self.ss,
                  align="center")
        self._grow(*self.d.textbbox((x * self.ss, y * self.ss), s, **kw))
        self.d.text((x * self.ss, y * self.ss), s, fill=fill, stroke_fill=fill, **kw)
        return self

    def get(self, blur=0.0):
        out = np.zeros((self.img.height, self.img.width), np.float32)
        if self.box is None:
            return out
        pad = 3 + int(blur * self.ss * 3)
        x0, y0 = max(int(self.box[0]) - pad, 0), max(int(self.box[1]) - pad, 0)
        x1, y1 = min(int(self.box[2]) + pad + 1, self.img.width), min(int(self.box[3]) + pad + 1, self.img.height)
        if x1 <= x0 or y1 <= y0:
            return out
        img = self.img.crop((x0, y0, x1, y1))
        if blur > 0:
            img = img.filter(ImageFilter.GaussianBlur(blur * self.ss))
        out[y0:y1, x0:x1] = np.asarray(img, np.float32) / 255.0
        return out


_FONTS = {}


def font_at(name, px):
    key = (name, int(round(px)))
    if key not in _FONTS:
        _FONTS[key] = ImageFont.truetype(os.path.join(FONT_DIR, name), key[1])
    return _FONTS[key]


# --- mask arithmetic ---------------------------------------------------------------------------

def blur(mask, radius_px):
    """Gaussian blur of a 0..1 mask; radius in drawing pixels."""
    if radius_px <= 0.3:
        return mask
    img = Image.fromarray((np.clip(mask, 0, 1) * 255 + 0.5).astype(np.uint8), "L")
    img = img.filter(ImageFilter.GaussianBlur(radius_px))
    return np.asarray(img, np.float32) / 255.0


def shift(mask, dx, dy):
    out = np.zeros_like(mask)
    h, w = mask.shape[:2]
    xs, xd = (slice(0, w - dx), slice(dx, w)) if dx >= 0 else (slice(-dx, w), slice(0, w + dx))
    ys, yd = (slice(0, h - dy), slice(dy, h)) if dy >= 0 else (slice(-dy, h), slice(0, h + dy))
    out[yd, xd] = mask[ys, xs]
    return out


def erode(mask, px):
    """Shrinks a mask by about `px` drawing pixels (blur then threshold towards the inside)."""
    b = blur(mask, px)
    return np.clip((b - 0.5) * 4 + 0.5 - 0.0, 0, 1) * (mask > 0)


def outline(mask, width_px):
    """A band of `width_px` drawing pixels just outside the mask edge."""
    grown = np.clip(blur(mask, width_px / 2) * 3, 0, 1)
    return np.clip(grown - mask, 0, 1)


def bevel(mask, radius_px, light=(-0.6, -0.8), strength=1.0):
    """Light term in -1..1 from the slope of a blurred mask (emboss), zero on flat areas."""
    h = blur(mask, radius_px)
    gy, gx = np.gradient(h)
    s = (gx * light[0] + gy * light[1]) * radius_px * 2.2 * strength
    return np.clip(s, -1, 1) * (mask > 0.01)


def shade(rgb, light):
    """Brightens (light > 0) towards white and darkens (light < 0) towards black."""
    l = light[..., None]
    return np.where(l > 0, rgb + (1 - rgb) * l * 0.85, rgb * (1 + l * 0.75))


# --- fills -------------------------------------------------------------------------------------

def grid(layer):
    """Final-pixel x and y of every drawing pixel (kept on the layer; do not modify)."""
    if getattr(layer, "_grid", None) is None:
        ys, xs = np.mgrid[0:layer.H, 0:layer.W].astype(np.float32)
        layer._grid = (xs / layer.ss, ys / layer.ss)
    return layer._grid


def linear(layer, c0, c1, angle_deg=90, x0=None, x1=None):
    """Linear gradient; angle 90 = top to bottom. Returns an HxWx4 array."""
    xs, ys = grid(layer)
    a = np.radians(angle_deg)
    dx, dy = np.cos(a), np.sin(a)
    proj = xs * dx + ys * dy
    lo = proj.min() if x0 is None else x0
    hi = proj.max() if x1 is None else x1
    t = np.clip((proj - lo) / max(hi - lo, 1e-6), 0, 1)[..., None]
    return np.asarray(c0, np.float32) * (1 - t) + np.asarray(c1, np.float32) * t


def radial(layer, cx, cy, r, c0, c1, power=1.0):
    xs, ys = grid(layer)
    t = np.clip(np.hypot(xs - cx, ys - cy) / r, 0, 1) ** power
    t = t[..., None]
    return np.asarray(c0, np.float32) * (1 - t) + np.asarray(c1, np.float32) * t


def solid(layer, c):
    out = np.empty((layer.H, layer.W, 4), np.float32)
    out[...] = c
    return out


def noise(shape, scale, seed, octaves=3):
    """Smooth value noise in 0..1 of the given (h, w); `scale` = feature size in pixels."""
    h, w = shape
    rng = np.random.RandomState(seed)
    total = np.zeros((h, w), np.float32)
    amp, norm = 1.0, 0.0
    for o in range(octaves):
        s = max(scale / (2 ** o), 1.0)
        gh, gw = int(h / s) + 3, int(w / s) + 3
        g = rng.rand(gh, gw).astype(np.float32)
        img = Image.fromarray(g, "F").resize((int(gw * s), int(gh * s)), Image.BICUBIC)
        total += np.asarray(img, np.float32)[:h, :w] * amp
        norm += amp
        amp *= 0.5
    return np.clip(total / norm, 0, 1)


def tint(arr_rgb_or_color, amount, layer):
    """A fill whose brightness varies by `amount` (HxW array in -1..1)."""
    base = solid(layer, arr_rgb_or_color) if not isinstance(arr_rgb_or_color, np.ndarray) else arr_rgb_or_color
    out = base.copy()
    out[..., :3] = np.clip(shade(base[..., :3], amount), 0, 1)
    return out


def streaks(shape, stretch, seed, vertical):
    """Noise stretched `stretch` times along one axis: fibres of wood or brush strokes."""
    h, w = shape
    rng = np.random.RandomState(seed)
    if vertical:
        small = rng.rand(max(2, int(h / stretch)), w).astype(np.float32)
    else:
        small = rng.rand(h, max(2, int(w / stretch))).astype(np.float32)
    return np.asarray(Image.fromarray(small, "F").resize((w, h), Image.BICUBIC), np.float32)


def wood(layer, light, dark, seed, vertical=False, rings=14.0):
    """Warm wood grain: bent growth rings, long fibres and a little figure."""
    h, w = layer.H, layer.W
    bend = noise((h, w), max(w, h) / 3, seed, 3)
    axis = np.linspace(0, 1, w if vertical else h, dtype=np.float32)
    u = axis[None, :] if vertical else axis[:, None]
    g = np.sin((u * rings + bend * 2.2) * np.pi * 2) * 0.5 + 0.5
    fibres = streaks((h, w), 60 * layer.ss, seed + 1, vertical)
    figure = noise((h, w), 30 * layer.ss, seed + 2, 2)
    t = np.clip(g ** 3 * 0.55 + fibres * 0.3 + (figure - 0.5) * 0.3 + 0.1, 0, 1)[..., None]
    return np.asarray(light, np.float32) * (1 - t) + np.asarray(dark, np.float32) * t


def paper(layer, base, seed, grain=0.06):
    n = noise((layer.H, layer.W), 40 * layer.ss, seed, 3) - 0.5
    f = noise((layer.H, layer.W), 1.5 * layer.ss, seed + 7, 1) - 0.5
    return tint(base, n * grain * 2 + f * grain, layer)


def _crop(layer, mask, pad):
    box = bbox(mask)
    if box is None:
        return None
    p = int(pad)
    return (slice(max(box[0].start - p, 0), min(box[0].stop + p, layer.H)),
            slice(max(box[1].start - p, 0), min(box[1].stop + p, layer.W)))


def gold(layer, mask, seed=0, relief=3.0, light=(-0.6, -0.8)):
    """Soft gold: a vertical sheen plus bevel light and a little grain (computed around the mask)."""
    out = np.zeros((layer.H, layer.W, 4), np.float32)
    crop = _crop(layer, mask, relief * layer.ss * 3 + 2)
    if crop is None:
        return out
    ys_, xs_ = crop
    ys, xs = np.mgrid[ys_, xs_].astype(np.float32) / layer.ss
    sheen = (np.sin(ys / max(layer.h, 1) * np.pi * 2.2 + xs / max(layer.w, 1) * 1.5) * 0.5 + 0.5)[..., None]
    base = np.asarray(PAL["gold_dark"], np.float32) * (1 - sheen) + np.asarray(PAL["gold_light"], np.float32) * sheen
    base = base * 0.5 + np.asarray(PAL["gold"], np.float32) * 0.5
    lt = bevel(mask[crop], relief * layer.ss, light) * 0.9
    g = np.random.RandomState(seed).rand(*lt.shape).astype(np.float32) - 0.5
    base[..., :3] = np.clip(shade(base[..., :3], lt + g * 0.06), 0, 1)
    base[..., 3] = 1
    out[crop] = base
    return out


def lacquer(layer, mask, color, relief=3.0, gloss=0.6, seed=0):
    """Lacquered surface: colour with bevel light and a soft gloss band near the top."""
    out = np.zeros((layer.H, layer.W, 4), np.float32)
    crop = _crop(layer, mask, abs(relief) * layer.ss * 3 + 2)
    if crop is None:
        return out
    m = mask[crop]
    ys = np.mgrid[crop][0].astype(np.float32) / layer.ss
    rows = np.flatnonzero(m.max(axis=1) > 0.01)
    top, bot = (ys[rows[0], 0], ys[rows[-1], 0]) if rows.size else (0, 1)
    ys_n = (ys - top) / max(bot - top, 1)
    band = np.exp(-((ys_n - 0.22) / 0.16) ** 2) * gloss * 0.35
    f = np.empty(m.shape + (4,), np.float32)
    f[...] = color
    lt = bevel(m, abs(relief) * layer.ss) * 0.8 * (1 if relief > 0 else -1)
    g = noise(m.shape, 20 * layer.ss, seed, 2) - 0.5
    f[..., :3] = np.clip(shade(f[..., :3], lt + band + g * 0.1), 0, 1)
    out[crop] = f
    return out


def emboss_paint(layer, mask, fill, relief=2.0, light=(-0.6, -0.8), strength=1.0):
    """Paints `fill` through `mask` with bevel lighting derived from the mask."""
    box = bbox(mask)
    if box is None:
        return layer
    pad = int(relief * layer.ss * 3) + 2
    ys = slice(max(box[0].start - pad, 0), min(box[0].stop + pad, layer.H))
    xs = slice(max(box[1].start - pad, 0), min(box[1].stop + pad, layer.W))
    m = mask[ys, xs]
    if isinstance(fill, np.ndarray):
        f = fill[ys, xs].copy()
    else:
        f = np.empty(m.shape + (4,), np.float32)
        f[...] = fill
    lt = bevel(m, relief * layer.ss, light, strength)
    f[..., :3] = np.clip(shade(f[..., :3], lt), 0, 1)
    over(layer.a[ys, xs], f[..., :3], np.clip(m * f[..., 3], 0, 1))
    return layer


def drop_shadow(layer, mask, dx=2, dy=3, radius=3, opacity=0.5, color=(0.1, 0.05, 0.02, 1)):
    sh = shift(mask, int(dx * layer.ss), int(dy * layer.ss))
    layer.paint(blur(sh, radius * layer.ss), color, opacity)
    return layer


def glow(layer, mask, radius, color, opacity=1.0, gain=2.0):
    layer.paint(np.clip(blur(mask, radius * layer.ss) * gain, 0, 1), color, opacity)
    return layer


# --- output ------------------------------------------------------------------------------------

def save(img, path, quality=90):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    if path.lower().endswith(".jpg"):
        img.convert("RGB").save(path, "JPEG", quality=quality, optimize=True, progressive=False)
    else:
        img.save(path, "PNG", optimize=False, compress_level=6)


def strip(frames):
    """Joins equal frames left to right into one image."""
    w, h = frames[0].size
    out = Image.new("RGBA", (w * len(frames), h), (0, 0, 0, 0))
    for i, f in enumerate(frames):
        assert f.size == (w, h), (f.size, (w, h))
        out.paste(f, (i * w, 0))
    return out


def sheet(cells, cols, rows):
    w, h = cells[0].size
    out = Image.new("RGBA", (w * cols, h * rows), (0, 0, 0, 0))
    for i, c in enumerate(cells):
        out.paste(c, ((i % cols) * w, (i // cols) * h))
    return out


def adjust(img, bright=1.0, sat=1.0, alpha=1.0):
    """Brightness/saturation/alpha change of a finished RGBA image (button states)."""
    a = np.asarray(img, np.float32) / 255.0
    rgb = a[..., :3]
    grey = rgb.mean(axis=2, keepdims=True)
    rgb = grey + (rgb - grey) * sat
    rgb = np.clip(rgb * bright, 0, 1)
    out = np.concatenate([rgb, a[..., 3:4] * alpha], axis=2)
    return Image.fromarray((out * 255 + 0.5).astype(np.uint8), "RGBA")
