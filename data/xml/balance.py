"""Scores and the multiplier, shared by balance.xml and the level tasks that are set from them."""

# Per pack: score_one, score_pair, score_one_spec, score_pair_spec, score_all_clickable, score_end_level.
# Pair scores grow with the packs, so later levels pay more.
BALANCE = [
    (5, 10, 25, 50, 5, 5),
    (6, 12, 30, 60, 6, 6),
    (7, 14, 35, 70, 7, 7),
    (8, 16, 40, 80, 8, 8),
    (9, 18, 45, 90, 9, 9),
    (10, 20, 50, 100, 10, 10),
]
# A pair fills 2 of the 5 units of a multiplier step; a unit drains every 2 seconds without a pair.
MULTIPLIER = dict(multi_bonus=1, multi_pair=2, multi_incr_ap=5, multi_time_decr=20)
