#!/usr/bin/python3
"""The game's XML data: configuration, balance, tile sets, trophies, particles, the profile template,
the title screen's layout and the English texts. Written where the game looks for each file.

Usage: make_xml.py RESOURCES_DIR
"""
import os
import sys
from xml.sax.saxutils import escape, quoteattr

from balance import BALANCE, MULTIPLIER
from texts import TEXTS, TROPHY_TITLES

PACK_NAMES = ["Flourishing Lotus", "Golden Shadoof", "Bamboo Coppice", "Red Phoenix", "Branch of Sakura",
              "Azure Dragon"]
RANKS = [("Candidate", 0), ("Novice", 20), ("Experienced", 50), ("Expert", 90), ("Master", 140),
         ("Grand Master", 200)]
TILE_SETS = ["tileset_jade", "tileset_honey", "tileset_indigo", "tileset_ebony"]

# Text colours (AARRGGBB). The letters are white, so these tint them. Panels are light paper, the HUD
# and the loading picture dark: "title" also tints the outlined bold letters over dark pictures, so it is
# a cinnabar that reads on both; "money" a deep gold for the same reason. "player_name" is typed on the
# name box's dark field and drawn on paper: a light cinnabar.
COLORS = dict(
    title="FFC4461C", text="FF3A2616", player_name="FFD0502A", players_list="FF3A2616", money="FFA86A0C",
    buttons="FF2B1C15", score="FFFFF0C8", help="FF2B1C15", w_title="FF6B1E12", w_shadow="22000000",
    game_points="FFFFE9A0", end_level_task="FF3A2616", start_comix_text="FF2B1C15")

CONSTS = dict(
    company_name="SixGardens", documents_folder_name="Mahjong", window_header="Mahjong: Journey of the Six Gardens",
    # no blank line between a trophy card's title and its description: a two-line title and a two-line
    # description then stay above the card's shelf
    blend_multiply="true", MUSIC="true", SOUND="true", trophies_store_header_text_space="0",
    save_folder_studio="SixGardens", save_folder_game="Mahjong",
    ability_tip_lvl1="0", ability_tip_lvl2="0", ability_tip_lvl3="25", ability_tip_lvl4="0",
    multiplier_sound_delay="0.5", pack_level_highlight="0.8", tutorial_flickering="0.45",
    storebtn_flickering="0.6", comics_fadein_speed="0.8", pause_fade_in_out="0.35",
    ability_show_tip_flickering="0.4")

# Every timing a player sees, in seconds unless the name says otherwise.
EFFECTS = [
    ("remove_chip_bezier_durration", dict(val="0.6")),
    ("tilestrail", dict(chip_trail_frequency="0.02", chip_trail_length="8")),
    ("remove_chip_level_complete", dict(val="0.05")),
    ("showspecial", dict(hide_speed="0.3", hide_layer_delay="0.1", show_speed="0.3", show_delay="0.1")),
    ("show_level_speed_up", dict(val="0.5")),
    ("alpha_additive", dict(transparency="75")),
    ("show_layers_delay", dict(val="0.15")),
    ("highligh_tile_duration", dict(val="0.2")),
    ("darken_tiles_duration", dict(val="0.4")),
    ("border_alpha_duration", dict(val="0.2")),
    ("remove_chip_bezier_end", dict(val_x="512", val_y="-120")),
    ("remove_chip_bezier_mid", dict(val_x="900", val_y="250")),
    ("pts_delay_time", dict(val="0.5")),
    ("pts_fade_time", dict(val="0.3")),
    ("pts_height", dict(val="60")),
    ("fade_time", dict(val="0.2")),
    ("delay_time", dict(val="0.3")),
    ("cicles_count", dict(val="2")),
    ("incr_to_scale", dict(val="1.3")),
    ("scale_dur", dict(val="0.3")),
    ("fade_durr", dict(val="0.3")),
    ("flash_delay", dict(val="0.5")),
    ("flash_count", dict(val="3")),
    ("fade_in_out_time", dict(val="0.4")),
    ("show_level_time", dict(val="0.6")),
    ("hide_level_time", dict(val="0.5")),
    ("increment_money_and_xp", dict(effect_delay="0.5", incr_delay="0.03", increment="5")),
    ("lvlbtn_unblock", dict(incr_to_scale="1.5", incr_time="0.3", fade_time="0.4")),
    ("flash_pack_lock", dict(incr_to_scale="1.5", incr_time="0.3", fade_time="0.4")),
    ("flash_pack_btn", dict(incr_to_scale="1.3", incr_time="0.25", fade_time="0.35")),
    ("browse_screens_speed", dict(trophy="0.5", levels="0.5")),
    ("flashrank", dict(duration="1.0", scale="1.5")),
    ("stars_blob", dict(duration="0.6", amplitude="0.3", frequency="8", decay="4", delayTime="0.2")),
]

# Emitters: title petals and sparks, end-comics petals and sparks.
EMITTERS = {
    "title_petals.xml": dict(texture="particle_petal.png", maxCount="60", spreadAngle="0.6", frequency="6",
                             gravity="0 18", area="900 20",
                             children=[("lifetime", "9"), ("velocity", "20 40"), ("tangent", "6"), ("radial", "0"),
                                       ("startSize", "14"), ("endSize", "9"), ("startColor", "FFFFC8D8"),
                                       ("averColor", "E0F4A8C0"), ("endColor", "00E88AA8")]),
    "title_sparks.xml": dict(texture="particle_spark.png", maxCount="40", spreadAngle="6.28", frequency="8",
                             gravity="0 -10", area="120",
                             children=[("lifetime", "2.5"), ("velocity", "10 30"), ("tangent", "0"), ("radial", "4"),
                                       ("startSize", "10"), ("endSize", "2"), ("startColor", "FFFFF4C0"),
                                       ("averColor", "C0FFD870"), ("endColor", "00FFB040")]),
    "comics_petals.xml": dict(texture="particle_petal.png", maxCount="90", spreadAngle="0.8", frequency="10",
                              gravity="0 22", area="1000 20",
                              children=[("lifetime", "8"), ("velocity", "25 45"), ("tangent", "8"), ("radial", "0"),
                                        ("startSize", "16"), ("endSize", "10"), ("startColor", "FFFFD0E0"),
                                        ("averColor", "E0F0A0C0"), ("endColor", "00E080A0")]),
    "comics_glow.xml": dict(texture="particle_dot.png", maxCount="80", spreadAngle="6.28", frequency="14",
                            gravity="0 -25", area="200 60",
                            children=[("lifetime", "3"), ("velocity", "15 40"), ("tangent", "0"), ("radial", "6"),
                                      ("startSize", "18"), ("endSize", "4"), ("startColor", "FFB8F0FF"),
                                      ("averColor", "B060C8F0"), ("endColor", "002080C0")]),
}
TITLE_EMITTERS = [("title_petals.xml", 512, -20), ("title_sparks.xml", 560, 108)]
COMICS_EMITTERS = [("comics_petals.xml", 512, -20), ("comics_glow.xml", 512, 600)]


def attrs(d):
    return " ".join("%s=%s" % (k, quoteattr(str(v))) for k, v in d.items())


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n' + text)
    os.replace(tmp, path)


def config(res):
    cfg = os.path.join(res, "XML/config")
    write(os.path.join(cfg, "consts.xml"),
          "<mahjong_consts %s>\n\t<colors %s/>\n</mahjong_consts>\n" % (attrs(CONSTS), attrs(COLORS)))
    write(os.path.join(cfg, "fx_params.xml"),
          "<effects>\n" + "".join("\t<%s %s/>\n" % (n, attrs(a)) for n, a in EFFECTS) + "</effects>\n")
    packs = "".join("\t<pack %s/>\n" % attrs(dict(zip(
        ["id", "score_one", "score_pair", "score_one_spec", "score_pair_spec", "score_all_clickable",
         "score_end_level", "xp1", "xp2", "xp3"], (p + 1,) + BALANCE[p] + (1, 2, 3)))) for p in range(6))
    write(os.path.join(cfg, "balance.xml"),
          "<multiplier %s/>\n<packs>\n%s</packs>\n" % (attrs(MULTIPLIER), packs))
    write(os.path.join(cfg, "loading_screen.xml"),
          '<loading font="bold_font_fnt" time_per_splash="1.5" percent_pos="512 560">\n'
          '\t<splashes>\n\t\t<splash param="Resources/data/logos/splash.png"/>\n\t</splashes>\n'
          '\t<background param="loading_back.jpg"/>\n</loading>\n')
    # Panel and buttons rest 300 pixels higher than written: the title slides them up on arrival. The
    # buttons' hit areas (Play and Players rectangles, Quit a circle) must not overlap.
    write(os.path.join(cfg, "title_screen_logo.xml"),
          "<title_screen_logo>\n"
          + "".join('\t<%s pos_x="%d" pos_y="%d"/>\n' % e for e in [
              ("logo", 560, 108), ("btn_back", 250, 770), ("btn_play", 250, 740), ("btn_select", 250, 820),
              ("btn_quit", 250, 898), ("text_shift", 0, -115)])
          + "</title_screen_logo>\n")
    # On the lit lake of the title picture, right of the button panel: the line is drawn in "text".
    write(os.path.join(cfg, "legalinfo.xml"),
          '<legalinfo pos_x="600" pos_y="560" value=%s/>\n' % quoteattr("(c) 2026 The Six Gardens team"))
    write(os.path.join(cfg, "particles.xml"),
          "<TITLE_PARTICLES>\n"
          + "".join('\t<emitter file="%s" x="%d" y="%d"/>\n' % e for e in TITLE_EMITTERS)
          + "</TITLE_PARTICLES>\n<END_COMICS_PARTICLES>\n"
          + "".join('\t<emitter file="%s" x="%d" y="%d"/>\n' % e for e in COMICS_EMITTERS)
          + "</END_COMICS_PARTICLES>\n")
    lines = ['<lastplayer lpname=""/>', "<packs>"]
    lines += ['\t<pack id="%d" name=%s rank=%s price="0"/>' % (p + 1, quoteattr(PACK_NAMES[p]), quoteattr(RANKS[p][0]))
              for p in range(6)]
    lines += ["</packs>", "<ranks>"]
    lines += ['\t<rank title=%s xp="%d"/>' % (quoteattr(t), xp) for t, xp in RANKS]
    lines += ["</ranks>"]
    write(os.path.join(cfg, "default_player.xml"), "\n".join(lines) + "\n")


def particles(res):
    folder = os.path.join(res, "data/particles")
    for name, d in EMITTERS.items():
        d = dict(d)
        children = d.pop("children")
        write(os.path.join(folder, name),
              "<particles %s>\n" % attrs(d) + "".join("\t<%s>%s</%s>\n" % (c, v, c) for c, v in children)
              + "</particles>\n")


def tiles(res):
    sets = "".join('\t<set name="%d" pic="%s.png" options_btn="%s_btn.png"/>\n' % (i + 1, n, n)
                   for i, n in enumerate(TILE_SETS))
    write(os.path.join(res, "data/tiles/tiles.xml"),
          '<tiles layer_offsetX="4" layer_offsetY="4" shadow_offsetX="3" shadow_offsetY="3" sizeX="48" sizeY="64">\n'
          + sets + '</tiles>\n<layout rows="10" columns="20"/>\n')


def trophies(res):
    write(os.path.join(res, "data/trophies/trophies.xml"),
          "".join('<trophy id="%d" pic="trophy%02d.png" title="trophy_title_%d"/>\n' % (i, i, i)
                  for i in range(1, 27)))


def localization(res):
    loc = os.path.join(res, "data/localization")
    write(os.path.join(loc, "game.xml"), '<game>\n\t<lang value="en"/>\n</game>\n')
    rows = []
    table = list(TEXTS) + [("trophy_title_%d" % i, t) for i, t in enumerate(TROPHY_TITLES, 1)]
    seen = set()
    for key, text in table:
        if key in seen:
            raise SystemExit("duplicate text key " + key)
        seen.add(key)
        data = escape(text).replace("\n", "&#10;")
        rows.append('\t\t\t<Row><Cell><Data ss:Type="String">%s</Data></Cell><Cell><Data ss:Type="String">%s</Data>'
                    '</Cell></Row>' % (escape(key), data))
    write(os.path.join(loc, "en/strings.xml"),
          '<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet" '
          'xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">\n'
          '\t<Worksheet ss:Name="en">\n\t\t<Table>\n' + "\n".join(rows) + "\n\t\t</Table>\n\t</Worksheet>\n</Workbook>\n")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    res = sys.argv[1]
    config(res)
    particles(res)
    tiles(res)
    trophies(res)
    localization(res)
