"""The game's sixteen sound effects, written as mono Ogg Vorbis files.

usage: effects.py --oggenc PATH --out DIR NAME...    writes NAME.ogg for each named effect
Short sounds stay short where the game repeats them (tile taps, clicks, the money tick).
Pitches keep to the C major pentatonic, save the error's one falling step outside it.
Each effect returns its samples and the peak it is scaled to, which sets its loudness.
"""
import argparse
import pathlib
import zlib

import numpy as np

import synth as s

C5, D5, E5, G5, A5 = 72, 74, 76, 79, 81
C6, D6, E6, G6, A6 = 84, 86, 88, 91, 93

hz = s.midi_hz


def canvas(dur):
    return np.zeros(s.samples(dur))


def at(sec):
    return s.samples(sec)


def tick(rng, dur=0.06):
    """The common soft wooden tick of buttons."""
    out = 0.7 * s.mallet(1760.0, dur, hardness=0.3)
    out += 0.35 * s.noise_burst(rng, dur, 3200.0, 1.5, 160.0)
    return out


def button_click(rng):
    out = canvas(0.07)
    s.place(out, tick(rng), 0)
    return out, 0.42


def button_play_click(rng):
    out = canvas(0.5)
    s.place(out, tick(rng), 0)
    s.place(out, s.pluck(hz(G5), 0.44), at(0.01), 0.8)
    s.place(out, s.pluck(hz(C6), 0.39), at(0.08), 0.9)
    return s.reverb(out, rng, 0.18, decay_time=0.7), 0.55


def button_level_click(rng):
    out = canvas(0.32)
    s.place(out, tick(rng), 0)
    s.place(out, s.mallet(hz(A5), 0.3, hardness=0.6), at(0.008), 0.9)
    return s.reverb(out, rng, 0.15, decay_time=0.5), 0.5


def button_pack_click(rng):
    out = canvas(0.55)
    s.place(out, s.mallet(hz(C5 - 12), 0.3, hardness=0.8), 0, 1.0)
    s.place(out, tick(rng), 0, 0.6)
    s.place(out, s.pluck(hz(C5), 0.5), at(0.03), 0.6)
    s.place(out, s.pluck(hz(G5), 0.45), at(0.09), 0.6)
    return s.reverb(out, rng, 0.2, decay_time=0.8), 0.55


def error(rng):
    """Two dull, falling notes: clearly 'no', never harsh."""
    out = canvas(0.42)
    for i, note in enumerate((E5 - 12, C5 - 12 - 1)):
        tone = s.fm_tone(hz(note), 0.26, ratio=1.0, index=1.4, index_decay=9.0, amp_decay=9.0)
        s.place(out, tone, at(0.13 * i), 1.0 - 0.15 * i)
    return s.spectral_filter(out, s.lowpass_gain(1800.0)), 0.5


def trophie(rng):
    out = canvas(2.4)
    run = (C5, D5, E5, G5, A5, C6, D6, E6)
    for i, note in enumerate(run):
        s.place(out, s.bell(hz(note), 1.2, decay=2.5, brightness=0.7), at(0.065 * i), 0.55 + 0.05 * i)
    chord_at = 0.065 * len(run) + 0.05
    for note in (C6, E6, G6, C6 + 12):
        s.place(out, s.bell(hz(note), 1.8, decay=1.4, brightness=0.6), at(chord_at), 0.35)
    for i in range(9):
        note = rng.choice((G6, A6, C6 + 12, D6 + 12))
        s.place(out, s.bell(hz(note), 0.6, decay=5.0, brightness=0.4), at(chord_at + 0.1 + 0.11 * i),
                0.18 * (1.0 - i / 10.0))
    return s.fade(s.reverb(out, rng, 0.3, decay_time=1.6), 0.001, 0.4), 0.7


def inc_multiplier(rng):
    out = canvas(0.26)
    s.place(out, s.mallet(hz(G5), 0.2, hardness=0.7), 0, 0.8)
    s.place(out, s.mallet(hz(D6), 0.2, hardness=0.7), at(0.045), 1.0)
    return s.fade(out, 0.001, 0.05), 0.55


def bonus_ready(rng):
    out = canvas(1.0)
    for i, note in enumerate((E6, G6, A6)):
        s.place(out, s.bell(hz(note), 0.9, decay=2.8, brightness=0.6), at(0.06 * i), 0.5)
    shimmer = s.noise_burst(rng, 0.8, 7000.0, 1.2, 5.0)
    s.place(out, shimmer * np.sin(2.0 * np.pi * 14.0 * s.timeline(shimmer.size)) ** 2, at(0.05), 0.12)
    return s.fade(s.reverb(out, rng, 0.25, decay_time=1.0), 0.001, 0.25), 0.6


def clack(rng, pitch):
    """Two tiles knocking: a short inharmonic ceramic ping with a hard edge."""
    ping = s.partials(pitch, 0.08, [1.0, 1.47, 2.31], [1.0, 0.6, 0.3], [70.0, 90.0, 120.0], attack=0.0005)
    s.place(ping, s.noise_burst(rng, 0.03, pitch * 1.6, 1.5, 200.0), 0, 0.5)
    return ping


def use_bonus_shuffle(rng):
    out = canvas(0.95)
    n = out.size
    t = s.timeline(n)
    # A whoosh: noise whose band rises and falls, shaped by a soft hump.
    sweep = np.zeros(n)
    noise = rng.standard_normal(n)
    for centre in (400.0, 800.0, 1600.0, 3200.0):
        band = s.spectral_filter(noise, s.bandpass_gain(centre, 1.0))
        weight = np.exp(-0.5 * ((np.log2(centre / 400.0) - 3.0 * np.sin(np.pi * t / t[-1])) / 0.8) ** 2)
        sweep += band * weight
    sweep *= np.sin(np.pi * t / t[-1]) ** 2
    out += 0.5 * sweep / np.abs(sweep).max()
    when = np.sort(rng.uniform(0.1, 0.75, 8))
    for w in when:
        s.place(out, clack(rng, rng.uniform(2000.0, 2900.0)), at(w), rng.uniform(0.35, 0.6))
    return s.fade(out, 0.02, 0.05), 0.55


def tile_collapse(rng):
    out = canvas(0.36)
    s.place(out, clack(rng, 2300.0), 0, 0.6)
    air = s.noise_burst(rng, 0.25, 5000.0, 1.5, 14.0)
    s.place(out, air * np.linspace(0.0, 1.0, air.size) ** 0.5, 0, 0.2)
    s.place(out, s.bell(hz(E6), 0.33, decay=8.0, brightness=0.4), at(0.03), 0.45)
    return s.fade(out, 0.001, 0.06), 0.5


def tile_select(rng):
    out = canvas(0.09)
    s.place(out, clack(rng, 2000.0), 0)
    return s.fade(out, 0.0005, 0.02), 0.45


def fanfare(rng, run, step, chord, chord_gain, dur, sparkle):
    """A rising run of plucks and mallets closed by a ringing chord; `sparkle` adds high bells."""
    out = canvas(dur)
    for i, note in enumerate(run):
        s.place(out, s.pluck(hz(note), 1.4, brightness=0.6), at(step * i), 0.6)
        s.place(out, s.mallet(hz(note + 12), 0.5, hardness=0.4), at(step * i), 0.25)
    close = step * len(run)
    ring = dur - close
    for j, note in enumerate(chord):
        s.place(out, s.pluck(hz(note), ring, brightness=0.5, decay=1.2), at(close + 0.012 * j), chord_gain)
        s.place(out, s.bell(hz(note + 12), ring, decay=1.1, brightness=0.4), at(close), chord_gain * 0.5)
    for i in range(sparkle):
        note = rng.choice((C6 + 12, D6 + 12, E6 + 12, G6 + 12))
        s.place(out, s.bell(hz(note), 0.5, decay=5.0, brightness=0.3), at(close + 0.08 + 0.09 * i),
                0.15 * (1.0 - i / (sparkle + 1)))
    return s.fade(s.reverb(out, rng, 0.3, decay_time=1.5), 0.001, 0.5)


def level_normal(rng):
    return fanfare(rng, (C5, E5, G5), 0.12, (C6,), 0.6, 1.6, 0), 0.6


def level_good(rng):
    return fanfare(rng, (C5, D5, E5, G5, A5), 0.1, (C6, E6), 0.45, 2.2, 3), 0.65


def level_excellent(rng):
    run = (C5 - 12, G5 - 12, C5, D5, E5, G5, A5, C6)
    return fanfare(rng, run, 0.085, (C5, G5, C6, E6, G6), 0.32, 3.0, 8), 0.72


def pack_lock_broken(rng):
    out = canvas(1.5)
    # The lock: a short dark metallic knock with a scrape of noise.
    s.place(out, s.bell(hz(C5 - 24), 0.25, decay=14.0, brightness=1.0), 0, 0.8)
    s.place(out, s.noise_burst(rng, 0.12, 1500.0, 1.0, 35.0), 0, 0.3)
    s.place(out, s.bell(hz(G5 - 12), 0.2, decay=18.0, brightness=1.0), at(0.09), 0.5)
    # The opening: a quick glissando of chimes up to a held chord.
    for i, note in enumerate((G5, A5, C6, D6, E6, G6)):
        s.place(out, s.bell(hz(note), 1.0, decay=2.2, brightness=0.5), at(0.22 + 0.045 * i), 0.35)
    for note in (C6, G6):
        s.place(out, s.pluck(hz(note), 1.0, brightness=0.5, decay=1.5), at(0.5), 0.45)
    return s.fade(s.reverb(out, rng, 0.28, decay_time=1.2), 0.001, 0.35), 0.65


def money(rng):
    """A coin tick, short enough to repeat on every step of a count."""
    out = canvas(0.05)
    s.place(out, s.partials(2637.0, 0.05, [1.0, 1.34, 2.03], [1.0, 0.5, 0.25], [55.0, 75.0, 95.0],
                            attack=0.0004), 0)
    s.place(out, s.noise_burst(rng, 0.012, 6000.0, 1.2, 300.0), 0, 0.3)
    return s.fade(out, 0.0004, 0.012), 0.4


EFFECTS = {
    "button_click": button_click,
    "button_play_click": button_play_click,
    "button_level_click": button_level_click,
    "button_pack_click": button_pack_click,
    "error": error,
    "trophie": trophie,
    "inc_multiplier": inc_multiplier,
    "bonus_ready": bonus_ready,
    "use_bonus_shuffle": use_bonus_shuffle,
    "tile_collapse": tile_collapse,
    "tile_select": tile_select,
    "level_normal": level_normal,
    "level_good": level_good,
    "level_excellent": level_excellent,
    "pack_lock_broken": pack_lock_broken,
    "money": money,
}


def render(name):
    """The effect as floats at its loudness; each effect has its own seed so one edit changes one file."""
    seed = zlib.crc32(name.encode())
    sig, peak = EFFECTS[name](np.random.default_rng(seed))
    return s.normalise(s.fade(sig, 0.0005, 0.003), peak), seed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--oggenc", required=True)
    parser.add_argument("--out", required=True, type=pathlib.Path)
    parser.add_argument("names", nargs="+", choices=sorted(EFFECTS), metavar="NAME")
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    for name in args.names:
        sig, seed = render(name)
        s.write_ogg(args.out / f"{name}.ogg", sig, args.oggenc, 4, seed & 0x7FFFFFFF)


if __name__ == "__main__":
    main()
