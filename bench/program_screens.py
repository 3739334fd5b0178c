#!/usr/bin/python3
"""The real program's CPU on its animated screens, measured from outside as a player's machine runs it:
Xvfb 1280x1024, full screen, Mesa's software renderer, no sound device (OpenAL finds no backend), the mouse
at rest, the whole process's CPU from /proc over SPAN seconds per screen. A player who has finished
levels 1 to 19 of every pack is written into a fresh home first. Each screen's picture is saved in
OUT_DIR. bench_game's "screens" group measures the same screens inside the test harness.

Usage: program_screens.py GAME_DIR OUT_DIR [SPAN]
  GAME_DIR  the folder holding the program `mahjong` and its data set Resources/
  PERF=NAME (environment) records the screen whose name holds NAME with `perf record` into OUT_DIR
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../tests/game/xvfb"))
import xvfb_walk  # noqa: E402  its X connection reads the screen
from PIL import Image  # noqa: E402

SCREEN = (1280, 1024)
# Points of the game's 1024 x 768 screen.
REST = (512, 20)
TITLE_PLAY, LAST_PACK, LEVEL_11, GOALS_OK = (250, 440), (823, 643), (390, 170), (512, 545)


def player(resources):
    text = open(os.path.join(resources, "XML/config/default_player.xml"), encoding="utf-8").read()
    text = re.sub(r"<lastplayer[^>]*/>", '<lastplayer lpname="Bench"/>', text)
    levels = "".join(' lvl%d%d="3"' % (p, l) for p in range(1, 7) for l in range(1, 20))
    return text + (
        '<player name="Bench" totalscore="0" tileset="1" money="0" XP="360" rank="5" ability_slots="1"'
        ' bonus_slots="1" totaltilesremoved="0" totalbonusused="0" custom_cursor="false" full_screen="true"'
        ' sound_volume="0.5" music_volume="0.5" seen_start_comics="true" DoTilesShadowing="false"'
        ' seen_end_comics="false" tutorial_show="false" show_shop_msg="false" lastlevel="20" lastpack="6"'
        ' sessionscount="1">\n<bonuses slot1="2" slot2="0" slot3="0">'
        '<bonus name="allclickable" id="1" recover="10" impr="0" set="0" />'
        '<bonus name="tosschips" id="2" recover="10" impr="0" set="0" /></bonuses>'
        '<abilities slot1="0" slot2="0" slot3="0" /><trophies />'
        '<packs id1="" id2="" id3="" id4="" id5="" id6="" /><levels' + levels + ' />\n</player>\n')


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    game_dir, out_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    span = float(sys.argv[3]) if len(sys.argv) > 3 else 12
    os.makedirs(out_dir, exist_ok=True)
    display = ":%d" % (170 + os.getpid() % 20)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "%dx%dx24" % SCREEN, "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    home = tempfile.mkdtemp(prefix="program_screens_")
    game = None
    try:
        time.sleep(1.5)
        save = os.path.join(home, "data", "SixGardens", "Mahjong")
        os.makedirs(save)
        open(os.path.join(save, "player.xml"), "w", encoding="utf-8").write(player(os.path.join(game_dir, "Resources")))
        env = dict(os.environ, DISPLAY=display, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
                   ALSOFT_DRIVERS="no-such-backend")
        env.pop("LD_PRELOAD", None)
        game = subprocess.Popen([os.path.join(game_dir, "mahjong")], cwd=game_dir, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def xdo(*args):
            subprocess.run(["xdotool"] + list(args), env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def at(point):  # full screen scales the game by 1.25 and puts 32-pixel bars above and below
            return (str(round(point[0] * 1.25)), str(round(32 + point[1] * 1.25)))

        def click(point):
            xdo("mousemove", *at(point))
            time.sleep(0.3)
            xdo("click", "1")
            time.sleep(0.2)
            xdo("mousemove", *at(REST))

        def ticks():
            stat = open("/proc/%d/stat" % game.pid).read()
            fields = stat[stat.rindex(")") + 2:].split()
            return int(fields[11]) + int(fields[12])

        def measure(name):
            screen = xvfb_walk.XConnection(display)
            Image.fromarray(screen.grab((0, 0) + SCREEN)).save(os.path.join(out_dir, name.split(",")[0].replace(" ", "_") + ".png"))
            screen.close()
            before, started = ticks(), time.monotonic()
            if os.environ.get("PERF") and os.environ["PERF"] in name:
                subprocess.run(["perf", "record", "-F", "499", "-g", "-p", str(game.pid), "-o",
                                os.path.join(out_dir, "perf.data"), "--", "sleep", str(span)],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            else:
                time.sleep(span)
            cpu = (ticks() - before) / os.sysconf("SC_CLK_TCK") / (time.monotonic() - started)
            print("%-42s %5.0f %% of a core" % (name, 100 * cpu), flush=True)

        xdo("mousemove", *at(REST))
        time.sleep(10)
        measure("title, petals falling")
        click(TITLE_PLAY)
        time.sleep(3)
        measure("packs, petals falling")
        click(LAST_PACK)
        time.sleep(3)
        measure("level buttons, next card pulsing")
        click(LEVEL_11)
        time.sleep(3)
        xdo("key", "Return")
        time.sleep(1)
        click(GOALS_OK)
        time.sleep(2)
        moved = time.monotonic()
        time.sleep(1)
        measure("still board")
        time.sleep(max(0.0, moved + 23 - time.monotonic()))
        measure("board, automatic hint pulsing")
        print("load average:", open("/proc/loadavg").read().strip())
    finally:
        if game:
            game.kill()
            game.wait()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
