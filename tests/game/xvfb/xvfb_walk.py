#!/usr/bin/python3
"""The real program on a virtual X server, driven by real input events (xdotool; the pointer's moves
through the same XTest extension on the driver's own connection): from an empty home
through the title, a new player (typed fast on a Russian keyboard layout), the start comics, the packs,
the first level with its tutorial won, the end panel, the level buttons, trophies, options (its "Game
cursor" box clicked off and on with the move and the press in one go), help, player selection and the
quit; then a restart that loads the same player and goes straight to the packs. Every
screen is saved as OUT_DIR/NN-name.png; each must differ from the one before, show the game's pointer
where the mouse is, and keep its full-screen bars exactly as the bar layer draws them.

Input is sent as it comes (a click's press and release together, keys at a typist's rate) and no pause
stands in for the game's progress: every wait looks at the screen or at player.xml. A picture counts as
fresh once the game's own pointer has followed a small step of the mouse: the game takes input in order,
so by then it has seen everything sent before. A screen that has stopped changing is not yet the one
expected (a fade slowed down by a busy machine can look still): before the walk reads a screen or sends
it the next input, it waits for the parts that only the expected screen shows.

Usage: xvfb_walk.py GAME_DIR OUT_DIR LEVELS_PY_DIR
  GAME_DIR       the folder holding the program `mahjong` and its data set Resources/
  OUT_DIR        where the pictures go (emptied of earlier ones first)
  LEVELS_PY_DIR  data/xml of the sources, whose levels.py knows which tiles are free
Exit 77 (skipped) when GAME_DIR has no data set.
"""
import ctypes
import ctypes.util
import glob
import os
import re
import resource
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image

LOGICAL = (1024, 768)
SCREEN = (1280, 1024)      # not the game's shape: full screen puts bars above and below
PLAYER = "\u0410\u043d\u044f"  # typed on the Russian layout, its capital with Shift
LAYOUT = "ru"
TYPING_DELAY_MS = 15        # between keys: faster than the game's updates on a busy machine
EXIT_ON_CLOSE = 108        # the program's close code -100500, as an exit status
SKIPPED = 77
DEBUG = bool(os.environ.get("XVFB_WALK_DEBUG"))
PATIENCE = 180.0           # seconds any one wait may take before the walk gives up: only a fault waits that long
# Points of the game's 1024 x 768 screen.
REST = (512, 20)           # where the mouse waits: over no button or tile
TITLE_PLAY, TITLE_PLAYERS, TITLE_QUIT = (250, 440), (250, 520), (250, 598)
COMICS_NEXT = (LOGICAL[0] - 50, LOGICAL[1] - 60)
PACK_1, LEVEL_1 = (450, 192), (390, 170)
SIDE_JOURNEY, SIDE_TROPHIES, SIDE_OPTIONS, SIDE_HELP, SIDE_BACK = (121, 368), (121, 436), (121, 504), (121, 572), (55, 724)
TROPHIES_NEXT_PAGE = (660, 731)
TITLE_PAPER = (150, 380, 200, 30)  # between the greeting and Play
START_PANEL = (400, 440, 220, 80)  # x, y, width, height: paper under the goals, below the tiles
TROPHY_PAPER = (560, 455, 120, 28)  # a trophy box's paper right of its button, over the dark lake
NAME_LINE = (362, 340, 300, 48)    # the name box's typing line
LEVEL_1_STARS = (452, 130, 20, 80)  # the first level button's red star column
END_STARS = [(624, 235, 16, 16), (624, 282, 16, 16), (624, 326, 16, 16)]  # the end panel's three stars, centred on x 632
ITEM_ARROWS = [(15, 555, 60, 90), (919, 555, 60, 90)]  # the tutorial's arrow where it points at the ability, the bonus
GAME_CURSOR_BOX = (619, 355, 38, 38)  # the options panel's "Game cursor" check box
JOURNEY_BUTTON = (80, 372, 60, 12)    # the side panel's first button, red once the panel is home
PACK_1_SKY = (380, 160, 100, 40)      # the first pack's pale sky where the pack rests
BOX_PAPER = (360, 280, 300, 50)       # a message box's paper above its text
COMICS_NEXT_BUTTON = (964, 698, 20, 20)
COMICS_SKY = (300, 60, 300, 60)       # dark on the first comics page, pale on the second
TROPHIES_ARROWS = [(648, 719, 24, 24), (481, 719, 24, 24)]  # the trophies' next page and previous page buttons
HELP_OK = (80, 662, 24, 24)
PLAYERS_OK = (500, 600, 24, 24)


class WalkError(Exception):
    pass


class XImage(ctypes.Structure):
    """The head of Xlib's XImage, up to the colour masks."""
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


class XConnection:
    """The driver's own connection to the X server: screen pictures read in place (a dump tool in a
    child process costs a fork and a copy through a pipe of every picture, most of the walk's time)
    and pointer motion sent through the XTest extension, as xdotool sends it."""

    Z_PIXMAP = 2
    ALL_PLANES = ctypes.c_ulong(-1).value
    ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)

    def __init__(self, name):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        # Xlib's own handler ends the process on an X error; with this one the failed call returns
        # nothing and the walk says what failed.
        self.on_error = self.ERROR_HANDLER(lambda _display, _event: 0)
        self.x.XSetErrorHandler.argtypes = [self.ERROR_HANDLER]
        self.x.XSetErrorHandler(self.on_error)
        self.display = self.x.XOpenDisplay(name.encode())
        if not self.display:
            raise WalkError("no connection to the X server %s" % name)
        self.root = self.x.XDefaultRootWindow(self.display)

    def grab(self, box):
        """A box (x, y, width, height) of the screen, inside it, as an RGB array."""
        image = self.x.XGetImage(self.display, self.root, *box, self.ALL_PLANES, self.Z_PIXMAP)
        if not image:
            raise WalkError("the X server gave no picture of the screen")
        try:
            i = image.contents
            raw = np.frombuffer(ctypes.string_at(i.data, i.height * i.bytes_per_line), np.uint8)
            return rgb(raw.reshape(i.height, i.bytes_per_line), i.width, i.bits_per_pixel, i.byte_order,
                       (i.red_mask, i.green_mask, i.blue_mask))
        finally:
            self.x.XDestroyImage(image)

    def move(self, x, y):
        """The pointer to a point of the screen; returns once the server has taken the motion, so that
        input sent after it by other clients comes after it."""
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x.XSync(self.display, 0)

    def close(self):
        self.x.XCloseDisplay(self.display)


def rgb(raw, width, bits_per_pixel, byte_order, masks):
    """Rows of a ZPixmap (24 or 32 bits a pixel) as an RGB array."""
    if bits_per_pixel not in (24, 32):
        raise WalkError("screen picture: unexpected %d bits a pixel" % bits_per_pixel)
    step = bits_per_pixel // 8
    pixels = raw[:, :width * step].reshape(raw.shape[0], width, step)
    if step == 4 and byte_order == 0 and tuple(masks) == (0xFF0000, 0xFF00, 0xFF):
        return pixels[:, :, 2::-1]  # the usual case: B, G, R, unused in memory
    value = np.zeros(pixels.shape[:2], np.uint32)
    order = range(step) if byte_order == 0 else range(step - 1, -1, -1)  # 0: least significant first
    for shift, k in enumerate(order):
        value |= pixels[:, :, k].astype(np.uint32) << (8 * shift)

    def channel(mask):
        low = (mask & -mask).bit_length() - 1
        return ((value & mask) >> low).astype(np.uint8)
    return np.dstack([channel(m) for m in masks])


def changed_share(a, b, level=40):
    """The share of pixels whose largest channel difference exceeds `level`."""
    if a.shape != b.shape:
        return 1.0
    if a.size > 1 << 20:  # whole screens: every other pixel each way tells as much
        a, b = a[::2, ::2], b[::2, ::2]
    return float((np.abs(a.astype(np.int16) - b.astype(np.int16)).max(axis=2) > level).mean())


class Display:
    """Xvfb on a free display number, chosen by the server itself."""

    def __init__(self, size, log):
        read_end, write_end = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % size, "-nolisten", "tcp",
             "-noreset"], pass_fds=(write_end,), stdout=log, stderr=log)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 30
        while not number.endswith(b"\n"):
            if not select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))[0]:
                raise WalkError("Xvfb gave no display number in 30 s")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise WalkError("Xvfb ended before it gave a display number")
            number += chunk
        os.close(read_end)
        self.name = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.name)
        self.env.pop("WAYLAND_DISPLAY", None)
        # A keyboard whose letters are not the Latin ones: the player's name is typed on it.
        self.run("setxkbmap", LAYOUT)
        self.size = size
        self.x = XConnection(self.name)

    def run(self, *args):
        started = time.monotonic()
        out = subprocess.run(args, env=self.env, check=True, capture_output=True).stdout
        if DEBUG and time.monotonic() - started > 0.5:
            print("  slow: %s %.1f s" % (" ".join(args), time.monotonic() - started), flush=True)
        return out

    def grab(self, box=None):
        """The screen, or a box of it cut to the screen."""
        if box is None:
            return self.x.grab((0, 0) + self.size)
        x, y, w, h = box
        left, top = max(0, x), max(0, y)
        return self.x.grab((left, top, min(self.size[0], x + w) - left, min(self.size[1], y + h) - top))

    def close(self):
        if hasattr(self, "x"):
            self.x.close()
        self.proc.terminate()
        self.proc.wait(10)


class Game:
    """The program started in its game folder with its own home, seen and driven through the display."""

    def __init__(self, display, game_dir, home, log):
        self.display = display
        env = dict(display.env, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
                   ALSOFT_DRIVERS="null", SDL_AUDIODRIVER="dummy",
                   LP_NUM_THREADS="1")  # the software renderer on one thread: a third of the processor time
        self.proc = subprocess.Popen([os.path.join(game_dir, "mahjong")], cwd=game_dir, env=env,
                                     stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        self.cursor = Cursor(os.path.join(game_dir, "Resources/data/btns/Cursor.png"))
        self.bar_pattern = os.path.join(game_dir, "Resources/data/btns/pazz.png")
        self.window = None
        self.origin = (0.0, 0.0)
        self.scale = 1.0
        self.area = None      # (x, y, w, h) of the window on the screen
        self.pointer = None   # where the mouse was sent, on the screen
        self.step = 1         # the side of the next small step of the mouse

    # ---- waiting
    def alive(self, what):
        if self.proc.poll() is not None:
            raise WalkError("the program ended (status %d) %s" % (self.proc.returncode, what))

    def poll(self, check, what, limit=PATIENCE, interval=0.05):
        deadline = time.monotonic() + limit
        while True:
            self.alive(what)
            result = check()
            if result is not None and result is not False:
                return result
            if time.monotonic() > deadline:
                raise WalkError("gave up after %.0f s waiting for %s" % (limit, what))
            time.sleep(interval)

    def wait_window(self):
        def find():
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid)],
                                 env=self.display.env, capture_output=True, text=True).stdout.split()
            return out[0] if out else None
        self.window = self.poll(find, "its window")
        self.locate()

    def locate(self):
        """Where the game's 1024 x 768 picture lies on the screen: the window itself, or the window's
        letterbox when it covers the screen."""
        shell = self.display.run("xdotool", "getwindowgeometry", "--shell", self.window).decode()
        g = dict(re.findall(r"(\w+)=(\d+)", shell))
        x, y, w, h = (int(g[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        self.area = (x, y, w, h)
        self.scale = min(w / LOGICAL[0], h / LOGICAL[1])
        self.origin = (x + (w - LOGICAL[0] * self.scale) / 2, y + (h - LOGICAL[1] * self.scale) / 2)
        return (w, h)

    def wait_full_screen(self):
        self.poll(lambda: self.locate() == SCREEN, "the window to cover the screen")

    def shot(self):
        """The window's part of the screen."""
        x, y, w, h = self.area
        return self.display.grab()[y:y + h, x:x + w]

    def pointer_in_window(self):
        return (self.pointer[0] - self.area[0], self.pointer[1] - self.area[1])

    def fresh(self, what="a fresh picture"):
        """A picture the game drew after every input sent so far: the mouse takes a small step and the
        game's pointer is waited for there."""
        if self.pointer is None:
            self.move(*REST)
        self.step = -self.step
        x, y = self.pointer
        self.move_screen(x + 6 * self.step, y)
        # Only the pointer's surroundings are read until it is there: the whole screen costs far more.
        self.poll(self.pointer_shown, "the game's pointer to follow the mouse (%s)" % what)
        return self.shot()

    def pointer_shown(self):
        """Whether the game draws its pointer where the mouse is, read from a small box around it."""
        x, y = self.pointer
        side = int(round(self.cursor.size * self.scale)) + 8
        left, top = max(0, x - 4), max(0, y - 4)
        return self.cursor.at(self.display.grab((x - 4, y - 4, side, side)), (x - left, y - top), self.scale)

    def pointer_drawn(self, picture):
        return self.cursor.at(picture, self.pointer_in_window(), self.scale)

    def settled(self, what, quiet=0.012, hold=2, spacing=0.25, level=40, until=None):
        """Waits until the window's picture stops changing (particles and the pointer aside) from one
        fresh picture to the next and returns the last. Looks lie at least `spacing` seconds apart, so a
        slow change shows between two of them however quickly the screen is read. A slow fade of a dark
        picture changes little between two looks: such screens ask for a lower `level`. A still picture
        need not be the expected one yet: `until` says what it must show, and the wait goes on until a
        still picture shows it."""
        first = self.fresh(what)
        state = {"last": first, "bare": self.without_pointer(first), "at": time.monotonic(), "calm": 0,
                 "share": 1.0}

        def calm():
            time.sleep(max(0.0, state["at"] + spacing - time.monotonic()))
            state["at"] = time.monotonic()
            now = self.fresh(what)
            bare = self.without_pointer(now)
            share = changed_share(bare, state["bare"], level)
            state["calm"] = state["calm"] + 1 if share < quiet else 0
            state.update(last=now, bare=bare, share=share)
            if DEBUG:
                print("  %s: %.4f" % (what, share), flush=True)
            return state["calm"] >= hold and (until is None or bool(until(now)))
        try:
            self.poll(calm, what + " to settle", interval=0)
        except WalkError as error:
            raise WalkError("%s (the last change covered %.1f %% of the window)" % (error, 100 * state["share"]))
        return state["last"]

    def without_pointer(self, picture):
        """The picture with the pointer's two places of the small steps blanked."""
        out = picture.copy()
        x, y = self.pointer_in_window()
        side = int(round(self.cursor.size * self.scale))
        out[max(0, y - 4):max(0, y + side + 4), max(0, x - 16):max(0, x + side + 16)] = 0
        return out

    def act(self, action, what, share=0.05, region=None):
        """Does `action` and waits until the picture (or a region of the game's screen) changes. An input
        the screen was not ready for is sent again once the game has been seen to let it be: unchanged
        in three fresh pictures and two seconds after it."""
        part = (lambda p: crop(p, self, region)) if region else self.without_pointer
        before = part(self.fresh(what))
        for _ in range(3):
            action()
            sent, looks = time.monotonic(), 0
            while looks < 3 or time.monotonic() - sent < 2.0:
                change = changed_share(part(self.fresh(what)), before)
                looks += 1
                if DEBUG:
                    print("  %s: %.4f" % (what, change), flush=True)
                if change > share:
                    return
                if time.monotonic() - sent > PATIENCE:
                    break
            if DEBUG:
                print("  again:", what, flush=True)
        raise WalkError("the screen did not answer %s" % what)

    # ---- input
    def at(self, x, y):
        return (int(round(self.origin[0] + x * self.scale)), int(round(self.origin[1] + y * self.scale)))

    def move_screen(self, sx, sy):
        self.pointer = (sx, sy)
        self.display.x.move(sx, sy)

    def move(self, x, y):
        self.move_screen(*self.at(x, y))

    def click(self, x, y):
        """Pressed and released at once, as a touchpad's tap."""
        self.move(x, y)
        self.display.run("xdotool", "click", "1")

    def quick_click(self, x, y):
        """The move and the press in one go, as a touchpad's tap or a remote desktop sends them: the game
        gets both in the same update."""
        self.pointer = self.at(x, y)
        self.display.run("xdotool", "mousemove", str(self.pointer[0]), str(self.pointer[1]), "click", "1")

    def key(self, name):
        self.display.run("xdotool", "key", name)

    def type(self, text):
        self.display.run("xdotool", "type", "--delay", str(TYPING_DELAY_MS), text)

    def wait_exit(self):
        try:
            return self.proc.wait(PATIENCE)
        except subprocess.TimeoutExpired:
            raise WalkError("the program did not end within %.0f s" % PATIENCE)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


class Cursor:
    """The game's pointer picture, to find it on the screen."""

    def __init__(self, path):
        self.picture = Image.open(path).convert("RGBA")
        self.size = self.picture.size[0]
        self.scaled = None

    def at(self, picture, point, scale):
        """Whether the game's pointer is drawn with its tip at `point` (within two pixels): the fully
        covered pixels of the picture, scaled as the full screen scales the game, match."""
        if self.scaled is None or self.scaled[0] != scale:
            side = int(round(self.size * scale))
            rgba = np.asarray(self.picture.resize((side, side), Image.BILINEAR)).astype(np.int16)
            solid = rgba[..., 3] >= 250
            inner = solid.copy()  # one pixel in from every edge of the drawn shape
            inner[1:] &= solid[:-1]
            inner[:-1] &= solid[1:]
            inner[:, 1:] &= solid[:, :-1]
            inner[:, :-1] &= solid[:, 1:]
            self.scaled = (scale, side, rgba[..., :3], inner)
        _, side, colours, inner = self.scaled
        x0, y0 = point
        for dy in (0, -1, 1, -2, 2):
            for dx in (0, -1, 1, -2, 2):
                x, y = x0 + dx, y0 + dy
                if x < 0 or y < 0 or y + side > picture.shape[0] or x + side > picture.shape[1]:
                    continue
                box = picture[y:y + side, x:x + side].astype(np.int16)
                if np.abs(box - colours)[inner].mean() < 24:
                    return True
        return False


class Pictures:
    """Numbered screen pictures; each must differ from the one before, show the game's pointer where
    the mouse is and, in full screen, keep the bars beside the game's picture as the bar layer draws
    them: the same on every screen, whatever the screen draws near its edges."""

    def __init__(self, folder):
        self.folder = folder
        os.makedirs(folder, exist_ok=True)
        for old in glob.glob(os.path.join(folder, "*.png")):
            os.remove(old)
        self.count = 0
        self.started = time.monotonic()
        self.last = None
        self.names = []
        self.bars = None   # the bars of the first full-screen picture, and where they were

    def has(self, name):
        return any(n[3:-4] == name for n in self.names)

    def save(self, name, picture, game, pointer=True, region=None):
        """`region`: the part of the game's screen that is to differ, when not the whole."""
        part = (lambda p: crop(p, game, region)) if region else (lambda p: p)
        if self.last is not None and changed_share(part(picture), part(self.last)) < 0.002:
            raise WalkError("picture %s shows the same as the one before" % name)
        self.count += 1
        path = os.path.join(self.folder, "%02d-%s.png" % (self.count, name))
        Image.fromarray(picture).save(path, compress_level=1)  # quick: the pictures are only looked at
        self.last = picture
        self.names.append(os.path.basename(path))
        print("%5.1f s  %s" % (time.monotonic() - self.started, os.path.basename(path)), flush=True)
        if pointer and not game.pointer_drawn(picture):
            raise WalkError("picture %s: the game's pointer is not where the mouse is, %s" % (name, game.pointer))
        self.check_bars(name, picture, game)

    def check_bars(self, name, picture, game):
        if picture.shape[1::-1] != SCREEN:
            return  # windowed: no bars
        mask = bar_mask(game, picture.shape)
        x, y = game.pointer_in_window()
        side = int(round(game.cursor.size * game.scale)) + 2
        mask[max(0, y - 2):y + side, max(0, x - 2):x + side] = False  # the pointer is drawn over everything
        if self.bars is None:
            # The bar layer's pattern fills them: its picture's usual colour is theirs.
            pattern = np.asarray(Image.open(game.bar_pattern).convert("RGB")).reshape(-1, 3)
            usual, seen = np.median(pattern, axis=0), np.median(picture[mask], axis=0)
            if np.abs(usual - seen).max() > 12:
                raise WalkError("picture %s: the bars show %s, not the bar pattern's %s" % (name, seen, usual))
            self.bars = picture.copy(), mask
            return
        first, first_mask = self.bars
        both = mask & first_mask
        wrong = (picture != first).any(axis=2) & both
        if wrong.any():
            Image.fromarray((wrong * 255).astype(np.uint8)).save(os.path.join(self.folder, "bars-%s.png" % name))
            raise WalkError("picture %s: %d pixels of the bars differ from the bar layer of the first picture"
                            % (name, int(wrong.sum())))


def bar_mask(game, shape):
    """The pixels of a full-screen picture outside the game's own 1024 x 768."""
    mask = np.ones(shape[:2], bool)
    left, top = game.at(0, 0)
    right, bottom = game.at(*LOGICAL)
    ax, ay = game.area[0], game.area[1]
    mask[max(0, top - ay):max(0, bottom - ay), max(0, left - ax):max(0, right - ax)] = False
    return mask


class Board:
    """The first level as its file gives it: every face fixed, so the driver knows which tiles pair (the
    shuffle trades faces between whole pairs: the pairs stay)."""

    def __init__(self, resources, levels_py):
        sys.path.insert(0, levels_py)
        import levels  # the generator's free rule: one rule for the data and the driver
        self.free_tiles = levels.free_tiles
        set_file = read_elements(os.path.join(resources, "data/tiles/tiles.xml"))
        tiles, layout = set_file.find("tiles"), set_file.find("layout")
        self.w, self.h = int(tiles.get("sizeX")), int(tiles.get("sizeY"))
        self.ox, self.oy = int(tiles.get("layer_offsetX")), int(tiles.get("layer_offsetY"))
        rows, cols = int(layout.get("rows")), int(layout.get("columns"))
        # The board's origin as the game places it on its 1024 x 768 screen.
        self.x0 = ((LOGICAL[0] // self.w) // 2 - cols // 2) * self.w + self.w // 2 + 6
        self.y0 = ((LOGICAL[1] // self.h) // 2 - rows // 2) * self.h + self.h // 2 - 13
        level = read_elements(os.path.join(resources, "XML/levels/pk1lv1.xml"))
        self.face = {(float(t.get("posx")), float(t.get("posy")), int(t.get("level"))): int(t.get("type"))
                     for t in level.iter("tile")}
        self.alive = set(self.face)

    @staticmethod
    def group(face):
        return "a" if 34 <= face <= 37 else "b" if 38 <= face <= 41 else face

    def free_pairs(self):
        """Every pair of free tiles that match; the level is laid out so that there is one at a time."""
        free = sorted(self.free_tiles(list(self.face), self.alive))
        return [(a, b) for i, a in enumerate(free) for b in free[i + 1:]
                if self.group(self.face[a]) == self.group(self.face[b])]

    def centre(self, tile):
        """The middle of a tile's body on the game's screen."""
        x, y, layer = tile
        return (int(x * self.w / 2 + self.x0 + layer * self.ox), int(y * self.h / 2 + self.y0 - layer * self.oy))

    def face_box(self, tile):
        cx, cy = self.centre(tile)
        return (cx + self.ox - self.w // 4, cy - self.oy - self.h // 4, self.w // 2, self.h // 2)


def crop(picture, game, box):
    """The part of a window picture that shows a box of the game's screen."""
    x, y, w, h = box
    left, top = game.at(x, y)
    right, bottom = game.at(x + w, y + h)
    ax, ay = game.area[0], game.area[1]
    return picture[top - ay:bottom - ay, left - ax:right - ax]


def player_file(home):
    found = glob.glob(os.path.join(home, "data", "*", "*", "player.xml"))
    return found[0] if found else None


def read_elements(path):
    """The game's XML files may hold several top elements: they are read under one made-up root."""
    text = re.sub(r"<\?xml[^>]*\?>", "", open(path, encoding="utf-8").read())
    return ET.fromstring("<file>" + text + "</file>")


def player_named(home, name):
    path = player_file(home)
    if not path:
        return None
    for player in read_elements(path).iter("player"):
        if player.get("name") == name:
            return player
    return None


def take_tiles(game, board, pictures):
    """Plays the first level through its tutorial, always taking the one free matching pair. Twice the
    tutorial blocks every tile and points its arrow at an item until the item is used: first the
    ability (the darkening), then the bonus (the shuffle, which keeps every pair a pair). Each wait
    looks for what may come next on a board at rest: a trophy box, the arrow at the next item, the
    pair lit, or, after a click on it, the pair gone."""
    items = [(60, LOGICAL[1] - 90), (LOGICAL[0] - 60, LOGICAL[1] - 90)]
    used = 0

    def wants_item(picture):
        return used < len(items) and pointed_at(game, picture, used)

    def lit_pairs(picture, pairs):
        return [c for c in pairs if all(lit(crop(picture, game, board.face_box(t))) for t in c)]

    def use_item():
        nonlocal used
        game.click(*items[used])
        game.move(*REST)
        # The shuffle takes every tile away and deals it in again: the board must stand first.
        game.settled("the board after the item", quiet=0.005, hold=3,
                     until=lambda p: not pointed_at(game, p, used))
        used += 1

    while board.alive:
        pairs = board.free_pairs()
        if not pairs:
            raise WalkError("no free pair left on the first level: the driver's model is wrong")
        before = game.settled("the board with a trophy, the tutorial's arrow at item %d or one of %s lit"
                              % (used + 1, pairs), quiet=0.015,
                              until=lambda p: trophy_standing(game, p) or wants_item(p) or lit_pairs(p, pairs))
        if take_trophy(game, pictures, before) is not None:
            continue
        taken = (len(board.face) - len(board.alive)) // 2
        if DEBUG:
            Image.fromarray(before).save(os.path.join(pictures.folder, "debug-%02d-%d.png" % (taken, used)))
        if taken == 10 and not pictures.has("popup-menu"):
            press(game, "Escape")                 # the pop-up menu, and the game paused under it
            pictures.save("popup-menu", game.settled("the pop-up menu"), game)
            tap(game, (512, 30))                  # a click beside the menu closes it
            game.move(*REST)
            continue
        if wants_item(before):
            use_item()
            continue
        pair = lit_pairs(before, pairs)[0]
        if taken == 3 and not pictures.has("board-hint"):   # the tutorial frames the fourth pair
            pictures.save("board-hint", brightest(game, board.face_box(pair[0]), before), game)
        for tile in pair:
            game.click(*board.centre(tile))
        game.move(*REST)  # off the tiles: no hover tint on what is looked at

        def gone(picture):
            return all(changed_share(crop(picture, game, board.face_box(t)), crop(before, game, board.face_box(t)))
                       > 0.4 for t in pair)
        # The tutorial may block the pair as it is clicked, and a trophy box may take the clicks: the
        # loop then sees to them and takes the pair again.
        after = game.settled("the pair %s gone, a trophy or the tutorial's arrow at item %d" % (pair, used + 1),
                             quiet=0.015, until=lambda p: gone(p) or trophy_standing(game, p) or wants_item(p))
        if not gone(after):
            # The pair that earns a trophy goes as its box comes: the board under the box tells, once the
            # box has left.
            after = take_trophy(game, pictures, after)
            if after is None or not gone(after):
                continue
        for t in pair:
            board.alive.discard(t)
    if used != len(items):
        raise WalkError("the tutorial asked for %d of its two items" % used)


def take_trophy(game, pictures, now):
    """Quick pairs raise the multiplier; at x5 its first trophy stands in a box until taken, which
    Enter does. The board once the box has left, or None when no box stood."""
    if not trophy_standing(game, now):
        return None
    if not pictures.has("trophy-box"):
        pictures.save("trophy-box", now, game)
    press(game, "Return")
    return game.settled("the board after the trophy", quiet=0.015, until=lambda p: not trophy_standing(game, p))


def trophy_standing(game, picture):
    return crop(picture, game, TROPHY_PAPER).mean() > 150


def pointed_at(game, picture, item):
    """Whether the tutorial's gold arrow points at item 0 (the ability) or 1 (the bonus)."""
    box = crop(picture, game, ITEM_ARROWS[item]).astype(np.int16)
    r, g, b = box[..., 0], box[..., 1], box[..., 2]
    return float(((r > 170) & (g > 120) & (b < 110) & (r - b > 90)).mean()) > 0.05  # shown about 0.14, else 0


def cursor_checked(game, picture):
    """Whether the options panel's "Game cursor" box shows its green check mark (its frames are cream
    and gold)."""
    box = crop(picture, game, GAME_CURSOR_BOX).astype(np.int16)
    return float((box[..., 1] - box[..., 0] > 40).mean()) > 0.05


def packs_at_rest(game, picture):
    """The side panel home with its red first button, and the first pack's pale sky in its place."""
    return red(crop(picture, game, JOURNEY_BUTTON)) and crop(picture, game, PACK_1_SKY).mean() > 220


def teal(box):
    """Whether a part of a picture is mostly the confirm and page buttons' teal."""
    pixels = box.astype(np.float32)
    return pixels[..., 1].mean() - pixels[..., 0].mean() > 20  # the buttons about 35, elsewhere below 15


def box_standing(game, picture):
    """A message box (the name box, the quit question) at rest over the title."""
    return crop(picture, game, BOX_PAPER).mean() > 180 and not teal(crop(picture, game, PLAYERS_OK))


# Each screen the walk reaches by a click or a key, by a few parts that only it shows there at rest: the
# walk waits for them before it reads the screen or sends the next input.
SCREENS = {
    "title": lambda game, p: crop(p, game, TITLE_PAPER).mean() > 150,
    "name box": box_standing,
    "quit question": box_standing,
    "first comics page": lambda game, p: (red(crop(p, game, COMICS_NEXT_BUTTON))
                                          and crop(p, game, COMICS_SKY).mean() < 130),
    "second comics page": lambda game, p: (red(crop(p, game, COMICS_NEXT_BUTTON))
                                           and crop(p, game, COMICS_SKY).mean() > 170),
    "packs": packs_at_rest,
    "level buttons": lambda game, p: red(crop(p, game, LEVEL_1_STARS)) and red(crop(p, game, JOURNEY_BUTTON)),
    "trophies": lambda game, p: (teal(crop(p, game, TROPHIES_ARROWS[0]))
                                 and not teal(crop(p, game, TROPHIES_ARROWS[1]))),
    "second trophies page": lambda game, p: (teal(crop(p, game, TROPHIES_ARROWS[1]))
                                             and not teal(crop(p, game, TROPHIES_ARROWS[0]))),
    "options": cursor_checked,
    "help": lambda game, p: teal(crop(p, game, HELP_OK)),
    "players": lambda game, p: teal(crop(p, game, PLAYERS_OK)) and crop(p, game, BOX_PAPER).mean() > 180,
}


def reach(game, screen, **settle):
    """The picture of a screen at rest, once it shows that screen."""
    return game.settled("the %s" % screen, until=lambda p: SCREENS[screen](game, p), **settle)


def red(box):
    """Whether a part of a picture is mostly the buttons' red."""
    pixels = box.astype(np.float32)
    return pixels[..., 0].mean() - pixels[..., 1].mean() > 35  # pale about 14, the buttons about 60


def stars_lit(game, picture):
    """How many of the end panel's stars are gold (unlit ones are grey)."""
    count = 0
    for box in END_STARS:
        star = crop(picture, game, box).astype(np.float32)
        count += star[..., 0].mean() > 140 and star[..., 0].mean() - star[..., 2].mean() > 60
    return count


def lit(face):
    """A tile's face is ivory while it may be taken; the tutorial and the board darken blocked ones."""
    return np.percentile(face.astype(np.float32).mean(axis=2), 75) > 150  # lit about 180-230, dark below 120


def brightest(game, box, first):
    """The tutorial's frame blinks: of a few pictures over one blink, the one where the framed tile's
    surroundings differ most from the board without it."""
    x, y, w, h = box
    around = (x - w, y - h, 3 * w, 3 * h)
    best, best_change = first, -1.0
    for _ in range(6):
        now = game.shot()
        change = changed_share(crop(now, game, around), crop(first, game, around), level=20)
        if change > best_change:
            best, best_change = now, change
        time.sleep(0.08)
    return best


def tap(game, point):
    game.move(*point)  # a button's hover tint is no answer to the click
    game.act(lambda: game.click(*point), "the screen to answer a click at %s" % (point,))


def press(game, key):
    game.act(lambda: game.key(key), "the screen to answer %s" % key)


def first_start(game, home, pictures, board):
    """From an empty home to the first level won and back to the level buttons."""
    game.wait_window()
    splash = game.poll(lambda: (lambda p: p if p.mean() > 8 else None)(game.shot()), "a picture in the window")
    pictures.save("loading", splash, game, pointer=False)  # the game draws its pointer from the title on
    game.poll(lambda: player_file(home), "player.xml from the template")
    # The empty profile asks for the full screen too: the window covers the screen from the title on.
    game.wait_full_screen()
    # The title's panel slides up into place: its paper where the loading screen is dark.
    game.poll(lambda: crop(game.shot(), game, TITLE_PAPER).mean() > 150 or None, "the title's panel")
    game.move(*REST)
    # Letterboxed: bars above and below, the picture between.
    top = int(game.origin[1])
    if top < 8:
        raise WalkError("the full-screen picture leaves no bars above and below")
    title = game.settled("the title filling the screen's middle between two bars",
                         until=lambda p: p[top + 8:top + 16].mean() >= 30)
    pictures.save("title", title, game)

    tap(game, TITLE_PLAY)                       # no player yet: the name box
    pictures.save("name-box", reach(game, "name box"), game)
    game.type(PLAYER)
    pictures.save("name-typed", game.settled("the typed name"), game, region=NAME_LINE)
    press(game, "Return")
    game.poll(lambda: player_named(home, PLAYER) is not None, "the new player %s in player.xml (it holds %s)"
              % (PLAYER, [p.get("name") for p in read_elements(player_file(home)).iter("player")]))
    reach(game, "title")                        # the name box gone

    tap(game, TITLE_PLAY)                       # the start comics
    pictures.save("comics", reach(game, "first comics page", quiet=0.002, level=8), game)
    tap(game, COMICS_NEXT)
    pictures.save("comics-2", reach(game, "second comics page", quiet=0.002, level=8), game)
    tap(game, COMICS_NEXT)
    packs = reach(game, "packs")
    pictures.save("packs", packs, game)
    game.poll(lambda: player_named(home, PLAYER).get("seen_start_comics") == "true", "the comics seen in player.xml")

    tap(game, PACK_1)
    # The screen comes out of a pale fade slowly enough to look still: wait for the first button's red.
    game.poll(lambda: red(crop(game.shot(), game, LEVEL_1_STARS)) or None, "the first level button")
    pictures.save("level-buttons", game.settled("the level buttons"), game)
    tap(game, LEVEL_1)
    # The tiles fall in first, then the panel comes; its paper covers the dark lake below the tiles.
    game.poll(lambda: crop(game.shot(), game, START_PANEL).mean() > 150 or None, "the start panel")
    pictures.save("start-panel", game.settled("the start panel", level=12), game)  # and its message, which fades
    # Enter counts once the first message stands; the panel itself then leaves.
    game.act(lambda: game.key("Return"), "the start panel to leave", share=0.3, region=START_PANEL)
    take_tiles(game, board, pictures)
    game.settled("the end panel")
    # The stars light one after another, each after its wobble, up to those the profile booked.
    booked = int(player_named(home, PLAYER).find("levels").get("lvl11", "0"))
    pictures.save("end-panel", game.poll(lambda: (lambda p: p if stars_lit(game, p) == booked else None)(game.shot()),
                                         "the end panel to light the %d booked stars" % booked), game)
    press(game, "Return")
    pictures.save("level-buttons-won", reach(game, "level buttons"), game)

    def won():
        player = player_named(home, PLAYER)
        levels, info = player.find("levels"), player.find("levels_info")
        return (levels is not None and int(levels.get("lvl11", "-1")) >= 1 and player.get("lastlevel") == "2"
                and player.get("tutorial_show") == "false"
                and info is not None and any(i.get("pack") == "1" and i.get("level") == "1"
                                             and int(i.get("MaxScore", "0")) > 0 for i in info))
    game.poll(won, "level 1 won (stars, best score, the next level, the tutorial done) in player.xml")
    return title, packs


def menus(game, pictures):
    """Trophies (both pages), options and help from the side panel; back to the title, player
    selection, and the quit, answered yes. A step is a click at a point or a key, the screen it leads
    to, and the name its picture is saved as (None: not saved)."""
    steps = [(SIDE_TROPHIES, "trophies", "trophies"), (TROPHIES_NEXT_PAGE, "second trophies page", "trophies-2"),
             (SIDE_JOURNEY, "packs", None), (SIDE_OPTIONS, "options", "options"), ("Return", "packs", None),
             (SIDE_HELP, "help", "help"), ("Escape", "packs", None), (SIDE_BACK, "title", None),
             (TITLE_PLAYERS, "players", "players"), ("Escape", "title", None),
             (TITLE_QUIT, "quit question", "quit-box")]
    for step, screen, name in steps:
        (press if isinstance(step, str) else tap)(game, step)
        shown = reach(game, screen)
        if name:
            pictures.save(name, shown, game)
        if screen == "options":
            quick_clicks(game, pictures)
    game.key("Return")                            # the program ends


def quick_clicks(game, pictures):
    """The options panel's "Game cursor" box (checked) clicked twice from away, each time with the move
    and the press in one go, as touchpads, touch screens and remote desktops click: off, then on."""
    for checked, name in ((False, "options-cursor-off"), (True, "options-cursor-on")):
        game.move(*REST)
        game.fresh("the pointer away from the box")
        x, y, w, h = GAME_CURSOR_BOX
        game.quick_click(x + w // 2, y + h // 2)
        shown = game.settled("the Game cursor box %s by a quick click" % ("checked" if checked else "cleared"),
                             until=lambda p: cursor_checked(game, p) == checked)
        pictures.save(name, shown, game, region=GAME_CURSOR_BOX)


def second_start(game, pictures, title, packs):
    """The same home again: the player comes back through lastplayer and Play leads to the packs."""
    game.wait_window()
    game.wait_full_screen()
    buttons = (130, 390, 240, 240)  # Play and Players where the title's panel comes to rest
    game.move(*REST)                # no hover tint on them
    game.poll(lambda: changed_share(crop(game.shot(), game, buttons), crop(title, game, buttons)) < 0.1 or None,
              "the title's buttons")
    game.act(lambda: game.click(*TITLE_PLAY), "the title to leave", share=0.3, region=buttons)
    locked = (560, 260, 440, 480)  # the locked packs, the same as on the first visit
    again = game.settled("Play on the second start to lead to the packs as on the first visit",
                         until=lambda p: changed_share(crop(p, game, locked), crop(packs, game, locked)) <= 0.05)
    pictures.save("packs-again", again, game)
    tap(game, SIDE_BACK)
    reach(game, "title")
    tap(game, TITLE_QUIT)
    reach(game, "quit question")
    game.key("Return")


def walk(args):
    game_dir, out_dir, levels_py = (os.path.abspath(a) for a in args)
    resources = os.path.join(game_dir, "Resources")
    if not os.path.isfile(os.path.join(resources, "XML/levels/pk1lv1.xml")):
        print("skipped: %s has no data set (the sanitizer build makes none)" % game_dir)
        return SKIPPED
    for tool in ("Xvfb", "xdotool", "setxkbmap"):
        if not shutil.which(tool):
            raise WalkError("%s is missing: scripts/setup.sh installs it" % tool)
    pictures = Pictures(out_dir)
    board = Board(resources, levels_py)
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="xvfb_walk_") as home, \
            open(os.path.join(out_dir, "walk.log"), "w") as log:
        display = Display(SCREEN, log)
        game = None
        try:
            game = Game(display, game_dir, home, log)
            title, packs = first_start(game, home, pictures, board)
            menus(game, pictures)
            status = game.wait_exit()
            if status != EXIT_ON_CLOSE:
                raise WalkError("the program ended with %d after the quit, not %d" % (status, EXIT_ON_CLOSE))
            game = Game(display, game_dir, home, log)
            second_start(game, pictures, title, packs)
            status = game.wait_exit()
            if status != EXIT_ON_CLOSE:
                raise WalkError("the second start ended with %d, not %d" % (status, EXIT_ON_CLOSE))
        except WalkError:
            if game and game.proc.poll() is None:
                Image.fromarray(display.grab()).save(os.path.join(out_dir, "failure.png"))
            raise
        finally:
            if player_file(home):
                shutil.copy(player_file(home), out_dir)
            if game:
                game.stop()
            display.close()
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    own = resource.getrusage(resource.RUSAGE_SELF)
    print("walk: %.1f s, CPU %.1f s (program, X server and tools) + %.1f s (this driver)"
          % (time.monotonic() - started, usage.ru_utime + usage.ru_stime, own.ru_utime + own.ru_stime))
    return 0


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    try:
        return walk(sys.argv[1:])
    except WalkError as error:
        print("FAILED:", error)
        return 1


if __name__ == "__main__":
    sys.exit(main())
