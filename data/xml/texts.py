"""The game's English texts, key by key. One voice: short sentences, spoken to the player.

Patterns keep exactly the placeholders the game fills in: one %s for a name, a value or a rank; one %i
for a count or a score. Line breaks are written as \\n.
"""

import textwrap


def card(text, letters):
    """A trophy card's words in lines of at most `letters`: beside its picture a card has about 185
    pixels, some 12 letters of its bold title or 20 of its description."""
    return "\n".join(textwrap.wrap(text, letters))


TROPHY_TITLES = [card(title, 12) for title in [
    "Rising Score", "Rich Harvest", "Million Blossoms",
    "Novice Seal", "Experienced Seal", "Expert Seal", "Master Seal", "Grand Master Seal",
    "Lotus Keeper", "Shadoof Keeper", "Bamboo Keeper", "Phoenix Keeper", "Sakura Keeper", "Dragon Keeper",
    "Busy Hands", "Tireless Hands", "Ten Thousand Tiles",
    "Shuffler", "Card Sharp", "Master of Chance",
    "Steady Streak", "Hot Streak", "Blazing Streak",
    "Bright Path", "Shining Path", "Perfect Journey",
]]

TEXTS = [
    # menus and questions
    ("page", "Page"),
    ("welcome", "Welcome,"),
    ("players", "Players"),
    ("quit", "quit"),
    ("changeplscr", "Who is playing?"),
    ("want2quit", "Do you want to leave?"),
    ("deleteplayer", "Delete the player"),
    ("typenewplname", "Type your name."),
    ("plexists", "That name is taken. Try another."),
    ("restartlevel", "Start this level again?"),
    ("options", "Options"),
    ("store", "Store"),
    ("trophies", "Trophies"),
    ("career", "Journey"),
    ("sound", "Sound"),
    ("music", "Music"),
    ("fullscr", "Full screen"),
    ("customcursor", "Game cursor"),
    ("fronts", "Tile set"),
    ("credits", "Credits"),
    ("rank2low", "This garden opens at the rank of %s.\nWin more stars to get there."),
    ("notmoney", "You need more coins for that."),
    ("buypack", "Open this garden?"),
    ("help", "Help"),
    ("level_start", "Level goals"),
    ("level_end", "Level cleared"),
    ("pleaseclickanywhere", "Click anywhere to go on."),
    # drawn large and tilted into the paper band of the second picture: short lines
    ("start_comics_text", "%s,\ntake this\njade tile and\nlet it lead you\nto six gardens."),
    ("end_comics_text", "The azure dragon wakes.\nThe six gardens bloom again."),
    ("level_fail", "No pairs are left. Try this level again?"),
    ("store_name", "Store"),
    ("trophies_name", "Trophies"),
    ("lastlevelpack", "Win the last level of the garden before it first."),
    ("no_moves_but_bonus", "No pairs are left. Use your shuffle to deal the tiles anew."),
    ("end_comics_player_name", "Well done, %s!"),
    ("task_money", "Earn %s coins"),
    ("task_moves", "Use at most %s moves"),
    ("task_time", "Finish within %s"),
    ("task_special", "Clear %i special tiles"),
    ("endlvl_best_score", "Best score"),
    ("endlvl_current_score", "This time"),
    ("endlvl_score", "%i"),
    ("endlvl_score_total", "Total score"),
    ("resources_warning", "The game's files are damaged.\nPlease install the game again."),
    # the profile file's troubles: the file's name, then its folder
    ("profile_kept", "Your players' file could not be read,\nso a new one was started.\n"
                     "The old file is kept as\n%s\nin %s"),
    ("profile_not_saved", "Your progress could not be saved.\nThe file %s\nin %s\ncannot be written."),
    # why it could not be written, told on the line below
    ("profile_cause_denied", "The game may not write there."),
    ("profile_cause_full", "The disk is full."),
    ("profile_cause_other", "The system said: %s."),
    # ranks and packs, by their English names
    ("Candidate", "Candidate"),
    ("Novice", "Novice"),
    ("Experienced", "Experienced"),
    ("Expert", "Expert"),
    ("Master", "Master"),
    ("Grand Master", "Grand Master"),
    ("Flourishing Lotus", "Flourishing Lotus"),
    ("Golden Shadoof", "Golden Shadoof"),
    ("Bamboo Coppice", "Bamboo Coppice"),
    ("Red Phoenix", "Red Phoenix"),
    ("Branch of Sakura", "Branch of Sakura"),
    ("Azure Dragon", "Azure Dragon"),
    # credits: plain lines, bold headings, outlined names; the two empty lines keep the first name clear of
    # the page's top edge
    ("credits_1", ""),
    ("credits_2", ""),
    ("credits_3_company", "Journey of the Six Gardens"),
    ("credits_4_b", "Game design and code"),
    ("credits_5", "The Six Gardens team"),
    ("credits_6_b", "Pictures"),
    ("credits_7", "Drawn by our own scripts from shapes and noise"),
    ("credits_8_b", "Music and sounds"),
    ("credits_9", "Played by our own small synthesiser"),
    ("credits_10_b", "Letters"),
    ("credits_11", "Made from the DejaVu fonts"),
    ("credits_12_b", "Levels"),
    ("credits_13", "Laid out by our level generator and tested by many deals"),
    ("credits_14_company", "Thank you for playing!"),
    # fonts
    ("regular_font_fnt", "regular.fnt"),
    ("regular_font_png", "regular_0.png"),
    ("font_normal_letterspace", "-8"),
    ("bold_font_fnt", "bold.fnt"),
    ("bold_font_png", "bold_0.png"),
    ("font_bold_letterspace", "-3"),
    ("bold_font_stroke_png", "bold_stroke_0.png"),
    # The outlined letters overlap their outlines a little, so that a rank fits its plate and a time line
    # of the end-level panel its room between icon and star.
    ("font_bold_stroke_letterspace", "-4"),
    ("big_font_fnt", "big.fnt"),
    ("big_font_png", "big_0.png"),
    # help pages
    ("help_header_1", "How to play"),
    ("help_header_2", "Goals of a level\nEach goal met earns a star"),
    ("help_header_3", "Skill and bonus"),
    ("help_text_1", "Click two free tiles with the same face.\nThey leave the board together."),
    ("help_text_2", "The four seasons match each other,\nthough their pictures differ."),
    ("help_text_3", "So do the four flowers."),
    ("help_text_4", "Quick pairs raise the multiplier.\nIt multiplies the coins of each pair."),
    ("help_text_5", "A bonus pair charges your shuffle."),
    ("help_text_6", "Clear every special tile to win.\nA special pair pays the most."),
    ("help_text_7", "Finish within the time limit\nthe level gives."),
    ("help_text_8", "Use at most the moves the level\nallows: each pair is one move."),
    ("help_text_9", "Clear every special tile to win\nthe level and its first star."),
    ("help_text_10", "Earn the coins the level asks for\nbefore its last tile is gone."),
    ("help_text_11", "Your skill darkens the tiles you\ncannot take yet, so the free ones\nstand out. Look among them for\nyour next pair. The skill waits in\nthe bottom left corner."),
    ("help_text_12", "The shuffle deals the tiles anew.\nIt charges as you clear pairs:\nkeep it for when no pair is left."),
    # tutorial
    # two or three short lines: the band is three lines high, and the arrows to the items at the
    # bottom (the multiplier's, the skill's and the shuffle's) pass beside the text, not over it
    ("tut1", "Here are the goals of the level.\nPress the button to begin."),
    ("tut2", "A tile is free when nothing lies on it\nand its left or right side is open.\n"
             "Click two free tiles with the same face."),
    ("tut3", "This is your skill. Click it to\ndarken the tiles you cannot take."),
    ("tut4", "Well done. Take this pair too,\nthen keep clearing tiles."),
    ("tut5", "Season tiles match each other,\neven when their pictures differ."),
    ("tut6", "Flower tiles work the same way.\nAny two of them make a pair."),
    ("tut7", "Your shuffle is charged.\nClick it to deal the tiles anew."),
    ("tut8", "Bonus tiles have a gold body.\nA bonus pair charges your shuffle."),
    ("tut9", "Special tiles have a red body.\nClear all of them to win the level."),
    ("tut10", "Quick pairs raise the multiplier.\nIt multiplies the coins you earn."),
    ("skiptutorial", "Skip the tutorial?"),
    # trophy descriptions
    ("tr1", card("Reach a total score of 100,000.", 20)),
    ("tr2", card("Reach a total score of 500,000.", 20)),
    ("tr3", card("Reach a total score of 1,000,000.", 20)),
    ("tr4", card("Earn the rank of Novice.", 20)),
    ("tr5", card("Earn the rank of Experienced.", 20)),
    ("tr6", card("Earn the rank of Expert.", 20)),
    ("tr7", card("Earn the rank of Master.", 20)),
    ("tr8", card("Earn the rank of Grand Master.", 20)),
    ("tr9", card("Win the last level of Flourishing Lotus.", 20)),
    ("tr10", card("Win the last level of Golden Shadoof.", 20)),
    ("tr11", card("Win the last level of Bamboo Coppice.", 20)),
    ("tr12", card("Win the last level of Red Phoenix.", 20)),
    ("tr13", card("Win the last level of Branch of Sakura.", 20)),
    ("tr14", card("Win the last level of Azure Dragon.", 20)),
    ("tr15", card("Remove 1,000 tiles.", 20)),
    ("tr16", card("Remove 5,000 tiles.", 20)),
    ("tr17", card("Remove 10,000 tiles.", 20)),
    ("tr18", card("Use the shuffle 50 times.", 20)),
    ("tr19", card("Use the shuffle 100 times.", 20)),
    ("tr20", card("Use the shuffle 250 times.", 20)),
    ("tr21", card("Raise the multiplier to x5.", 20)),
    ("tr22", card("Raise the multiplier to x10.", 20)),
    ("tr23", card("Raise the multiplier to x15.", 20)),
    ("tr24", card("Win 30 levels with three stars.", 20)),
    ("tr25", card("Win 60 levels with three stars.", 20)),
    ("tr26", card("Win all 120 levels with three stars.", 20)),
]
