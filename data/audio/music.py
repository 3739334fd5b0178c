"""The game's background music: calm pentatonic pieces, each written from a seed, and "music.xml".

usage: music.py --oggenc PATH --track N OUT.ogg     renders track N (1-based) of TRACKS
       music.py --list OUT.xml FILE...               writes the track list the music player reads

A piece is a form of sections (intro, themes, an airy break, an outro) over pentatonic chords.
Themes are composed once per piece and come back varied: ornamented, moved an octave, echoed by a
second voice. The piece starts and ends on silence so one track can follow another without a click.
"""
import argparse
import dataclasses
import pathlib
from xml.sax.saxutils import quoteattr

import numpy as np

import synth as s

SCALES = {
    "major": (0, 2, 4, 7, 9),
    "minor": (0, 3, 5, 7, 10),
    "yo": (0, 2, 5, 7, 9),
    "suspended": (0, 2, 5, 7, 10),
}

# Chord roots as scale steps from the tonic, one per bar; a chord stacks every other scale step.
PROGRESSIONS = (
    (0, -1, -2, 0),
    (0, 2, -1, -2),
    (-1, -2, 0, 0),
    (2, -1, 1, 0),
    (0, 3, 2, -1),
    (-2, -1, 0, 2),
)

# Rhythms of one bar, in eighth notes; a negative length is a rest.
RHYTHMS = {
    4: ((2, 2, 4), (3, 1, 2, 2), (2, 1, 1, 4), (4, 2, 2), (1, 1, 2, 4), (6, 2), (2, 2, 2, 2),
        (-2, 2, 2, 2), (3, 1, 4)),
    3: ((2, 2, 2), (4, 2), (3, 1, 2), (2, 4), (-2, 2, 2), (1, 1, 4)),
}


@dataclasses.dataclass
class Piece:
    seed: int
    root: int            # MIDI note of the tonic, in the melody's lower octave
    scale: str
    bpm: float
    beats: int           # beats per bar: 4 or 3
    form: tuple          # (section, bars, intensity)
    lead: str            # instrument of the themes
    second: str          # instrument of the echo and of the break's line
    arp: str             # instrument of the broken chords
    drums: bool
    arp_pattern: tuple   # (eighth, chord tone, length in eighths)


TRACKS = (
    Piece(seed=11, root=62, scale="major", bpm=76, beats=4, lead="flute", second="mallet", arp="pluck",
          drums=False, arp_pattern=((0, 0, 3), (1, 1, 2), (2, 2, 2), (3, 3, 2), (4, 2, 2), (5, 1, 2),
                                    (6, 2, 2), (7, 4, 1)),
          form=(("intro", 4, 0.35), ("A", 8, 0.6), ("B", 8, 0.75), ("A", 8, 0.65), ("C", 8, 0.4),
                ("B", 8, 0.7), ("A", 8, 0.6), ("outro", 4, 0.35))),
    Piece(seed=23, root=57, scale="minor", bpm=66, beats=4, lead="mallet", second="flute", arp="pluck",
          drums=True, arp_pattern=((0, 0, 2), (2, 2, 2), (3, 3, 1), (4, 1, 2), (6, 2, 1), (7, 4, 1)),
          form=(("intro", 4, 0.3), ("A", 8, 0.55), ("B", 8, 0.7), ("C", 8, 0.4), ("A", 8, 0.6),
                ("B", 8, 0.65), ("outro", 4, 0.3))),
    Piece(seed=37, root=65, scale="yo", bpm=54, beats=3, lead="bell", second="flute", arp="mallet",
          drums=False, arp_pattern=((0, 0, 2), (2, 1, 2), (4, 2, 2)),
          form=(("intro", 4, 0.3), ("A", 8, 0.5), ("A", 8, 0.6), ("B", 8, 0.65), ("C", 8, 0.35),
                ("A", 8, 0.55), ("outro", 4, 0.3))),
    Piece(seed=41, root=63, scale="suspended", bpm=84, beats=4, lead="pluck", second="flute",
          arp="mallet", drums=True,
          arp_pattern=((0, 0, 2), (1, 2, 1), (2, 1, 2), (3, 3, 1), (4, 2, 2), (5, 4, 1), (6, 1, 2),
                       (7, 2, 1)),
          form=(("intro", 4, 0.35), ("A", 8, 0.6), ("B", 8, 0.7), ("A", 8, 0.65), ("C", 8, 0.4),
                ("B", 8, 0.75), ("A", 8, 0.6), ("outro", 4, 0.3))),
)

# Loudness of each part before mastering, and of each instrument: struck and plucked sounds die away
# at once, so they need more level than a held flute to carry a tune as clearly.
LEVELS = {"lead": 0.34, "second": 0.2, "arp": 0.09, "pad": 0.15, "bass": 0.2, "drum": 0.22, "drop": 0.12}
INSTRUMENT_GAIN = {"flute": 1.0, "pluck": 2.0, "mallet": 2.2, "bell": 1.8}
TAIL = 4.0     # seconds of ringing after the last bar
LEAD_IN = 0.25  # seconds of silence before the first note, so a track also begins on silence


class Score:
    """Collects notes in musical time and knows the piece's scale."""

    def __init__(self, piece):
        self.piece = piece
        self.steps = SCALES[piece.scale]
        self.beat = 60.0 / piece.bpm
        self.eighth = self.beat / 2.0
        self.bar = self.beat * piece.beats
        self.notes = []  # (time s, part, midi, length s, velocity, pan)

    def midi(self, degree):
        octave, step = divmod(degree, 5)
        return self.piece.root + 12 * octave + self.steps[step]

    def chord(self, root_degree, count=5):
        return [root_degree + 2 * i for i in range(count)]

    def add(self, time, part, degree, length, velocity, pan=0.0):
        self.notes.append((time, part, self.midi(degree), length, velocity, pan))


def nearest(degree, choices):
    return min(choices, key=lambda c: (abs(c - degree), c))


def chord_tones(root_degree, around):
    """Every chord tone within an octave and a half of `around`."""
    tones = set()
    for octave in range(-3, 4):
        for t in (0, 2, 4):
            tones.add(root_degree + t + 5 * octave)
    return sorted(t for t in tones if abs(t - around) <= 7)


def in_range(tones, low, high):
    return [t for t in tones if low <= t <= high]


def make_motif(rng, beats, chord_root, start, low, high, direction):
    """One bar of melody: a rhythm and a walk of small steps, mostly going `direction` (+1 up, -1 down),
    that starts on a chord tone and lands on one at the half bar."""
    rhythm = RHYTHMS[beats][rng.integers(len(RHYTHMS[beats]))]
    notes, pos = [], 0
    degree = nearest(start, in_range(chord_tones(chord_root, start), low, high))
    for length in rhythm:
        if length < 0:
            pos -= length
            continue
        if notes:
            step = int(rng.choice((1, 1, 1, 2, 2, 3)))
            if rng.random() < 0.3 or not low <= degree + direction * step <= high:
                direction = -direction
            degree = int(np.clip(degree + direction * step, low, high))
            if pos % 4 == 0:
                degree = nearest(degree, in_range(chord_tones(chord_root, degree), low, high))
        notes.append((pos, length, degree))
        pos += length
    return notes


def fit(motif, shift, chord_root, low, high):
    """The motif moved by about `shift` scale steps so that it starts on a tone of the new chord;
    its shape is kept, so the ear hears the same figure again."""
    first = motif[0][2] + shift
    move = shift + nearest(first, in_range(chord_tones(chord_root, first), low - 5, high + 5)) - first
    top, bottom = max(d for _, _, d in motif) + move, min(d for _, _, d in motif) + move
    if top > high + 1:
        move -= 5
    elif bottom < low - 1:
        move += 5
    return [(pos, length, degree + move) for pos, length, degree in motif]


def cadence(beats, chord_root, near, low, high, final):
    """A held note closing a phrase: the tonic for a final cadence, else the nearest chord tone."""
    tones = in_range(chord_tones(0 if final else chord_root, near), low, high)
    if final:
        tones = [t for t in tones if t % 5 == 0] or tones
    return [(0, 2 * beats - 2 if beats == 4 else 2 * beats, nearest(near, tones))]


def make_theme(rng, beats, chords, low, high):
    """Eight bars: a rising question of four bars and an answer that repeats its opening and falls home."""
    centre = (low + high) // 2
    motif = make_motif(rng, beats, chords[0], centre - 1, low, high, +1)
    shift = int(rng.choice((-2, -1, 1, 2)))
    second = fit(motif, shift, chords[1], low, high)
    turn = make_motif(rng, beats, chords[2], second[-1][2] + 1, low, high, +1)
    bars = [motif, second, turn, cadence(beats, chords[3], turn[-1][2], low, high, final=False)]
    answer = make_motif(rng, beats, chords[6], second[-1][2], low, high, -1)
    bars += [fit(motif, 0, chords[4], low, high), second, answer,
             cadence(beats, chords[7], answer[-1][2], low, high, final=True)]
    return bars


def ornament(rng, bar, low, high):
    """Passing notes filling some leaps: the same tune, said a little differently."""
    out = []
    for i, (pos, length, degree) in enumerate(bar):
        nxt = bar[i + 1][2] if i + 1 < len(bar) else None
        if nxt is not None and length >= 2 and abs(nxt - degree) >= 2 and rng.random() < 0.6:
            out.append((pos, length - 1, degree))
            out.append((pos + length - 1, 1, int(np.clip((degree + nxt) // 2, low, high))))
        else:
            out.append((pos, length, degree))
    return out


class Composer:
    def __init__(self, piece):
        self.piece = piece
        self.rng = np.random.default_rng(piece.seed)
        self.score = Score(piece)
        self.low, self.high = 4, 12            # melody range in scale steps above the root
        progs = [PROGRESSIONS[i] for i in self.rng.permutation(len(PROGRESSIONS))]
        self.chords = {"A": progs[0] + progs[0][:3] + (0,), "B": progs[1] + progs[2][:3] + (0,),
                       "C": progs[3] + progs[3], "intro": (0, -1, 0, 0), "outro": (0, -2, 0, 0)}
        self.themes = {name: make_theme(self.rng, piece.beats, self.chords[name], self.low + (name == "B"),
                                        self.high + (name == "B"))
                       for name in ("A", "B")}
        self.seen = {}
        self.line = self.low + 2

    def write(self):
        t = LEAD_IN
        for index, (name, bars, intensity) in enumerate(self.piece.form):
            count = self.seen.get(name, 0)
            self.seen[name] = count + 1
            last = index == len(self.piece.form) - 1
            for b in range(bars):
                chord = self.chords[name][b % len(self.chords[name])]
                self.bar(name, count, b, bars, chord, t, intensity, last)
                t += self.score.bar
        return t

    def humanise(self, time, spread=0.006):
        return max(0.0, time + self.rng.normal(0.0, spread))

    def velocity(self, base):
        return base * self.rng.uniform(0.88, 1.0)

    def bar(self, name, count, b, bars, chord, t, intensity, last):
        sc, piece = self.score, self.piece
        final_bar = last and b == bars - 1
        # Pad: the chord held through the bar, in a low-middle voicing spread across the field.
        for i, degree in enumerate(sc.chord(chord - 5, 3)):
            sc.add(t, "pad", degree, sc.bar, 0.5 + 0.5 * intensity, pan=(-0.5, 0.0, 0.5)[i])
        # Bass: the root on the downbeat, and the fifth mid-bar when the music is fuller.
        if name != "intro" or b >= 2:
            full = intensity >= 0.6 and not final_bar
            sc.add(t, "bass", chord - 10, sc.bar * (0.5 if full else 1.0), 0.6 + 0.4 * intensity)
            if full:
                sc.add(t + sc.bar / 2, "bass", chord - 10 + 2, sc.bar / 2, 0.5 + 0.3 * intensity)
        # Broken chords: the piece's pattern, thinned to the beats when the music is quiet.
        tones = sc.chord(chord, 5)
        for pos, tone, length in piece.arp_pattern:
            if final_bar and pos > 0:
                break
            if intensity < 0.45 and pos % 2:
                continue
            accent = 1.0 if pos == 0 else 0.8 if pos % 2 == 0 else 0.65
            sc.add(self.humanise(t + pos * sc.eighth, 0.004), "arp", tones[tone], length * sc.eighth,
                   self.velocity(accent * (0.55 + 0.45 * intensity)), pan=-0.35)
        if name in ("A", "B"):
            self.theme_bar(name, count, b, t, intensity)
        elif name == "C":
            self.break_bar(chord, t, intensity, b)
        elif name == "outro" and b < 2:
            self.play_bar(self.themes["A"][b], t, "lead", 0.7 * intensity + 0.2, 0.0, 0)
        if piece.drums and (name == "B" or (name == "A" and count > 0)):
            self.drum_bar(t, intensity, b)
        if final_bar:
            sc.add(t, "drop", chord + 10, sc.bar + TAIL, 0.8, pan=0.3)

    def theme_bar(self, name, count, b, t, intensity):
        notes = self.themes[name][b]
        octave = 0
        if count % 2 == 1:  # every second return is ornamented and, for a high theme, an octave down
            notes = ornament(self.rng, notes, self.low, self.high + 2)
            octave = -5 if name == "B" else 0
        self.play_bar(notes, t, "lead", 0.75 + 0.25 * intensity, 0.05, octave)
        if count >= 1 and intensity >= 0.6:  # a second voice answers a beat later, softly
            self.play_bar(notes, t + self.score.beat, "second", 0.45 + 0.2 * intensity, -0.15,
                          octave - 5 if octave == 0 else octave + 5)

    def play_bar(self, notes, t, part, velocity, pan, shift):
        sc = self.score
        for pos, length, degree in notes:
            sc.add(self.humanise(t + pos * sc.eighth), part, degree + shift, length * sc.eighth * 0.95,
                   self.velocity(velocity), pan)

    def break_bar(self, chord, t, intensity, b):
        """The break: a slow line in the second voice and chord tones falling like drops of rain."""
        sc = self.score
        if b % 2 == 0:  # the line moves to a neighbouring chord tone every two bars
            moves = [d for d in chord_tones(chord, self.line) if 0 < abs(d - self.line) <= 2]
            self.line = int(np.clip(self.rng.choice(moves) if moves else self.line, self.low, self.high))
            sc.add(t, "second", self.line, sc.bar * 1.9, 0.5 + 0.3 * intensity, pan=0.2)
        drops = [d for d in chord_tones(chord, self.high) if self.high - 4 <= d <= self.high + 2]
        for pos in range(2 * self.piece.beats):
            if self.rng.random() < 0.22:
                degree = int(self.rng.choice(drops))
                sc.add(self.humanise(t + pos * sc.eighth), "drop", degree, sc.bar, self.velocity(0.55),
                       pan=float(self.rng.uniform(-0.7, 0.7)))

    def drum_bar(self, t, intensity, b):
        sc = self.score
        hits = [(0, 1.0, 0)] + ([(3, 0.55, 0), (6, 0.5, 1)] if self.piece.beats == 4 else [(4, 0.5, 1)])
        if b % 4 == 3:
            hits.append((2 * self.piece.beats - 1, 0.4, 1))
        for pos, accent, high in hits:
            sc.add(self.humanise(t + pos * sc.eighth, 0.003), "drum", -10 + 7 * high, 0.6,
                   self.velocity(accent * (0.6 + 0.4 * intensity)), pan=0.1 if high else 0.0)


class Voices:
    """Renders one note of a part; equal notes share one rendering."""

    def __init__(self, piece, rng):
        self.piece, self.rng, self.cache = piece, rng, {}

    def instrument(self, part):
        return {"lead": self.piece.lead, "second": self.piece.second, "arp": self.piece.arp,
                "drop": "bell"}.get(part, part)

    def render(self, part, midi, length):
        key = (part, midi, round(length, 2))
        if key not in self.cache:
            kind = self.instrument(part)
            self.cache[key] = self.make(kind, midi, length) * INSTRUMENT_GAIN.get(kind, 1.0)
        return self.cache[key]

    def make(self, kind, midi, length):
        f = s.midi_hz(midi)
        rng = self.rng
        if kind == "flute":
            return s.flute(f, length, rng)
        if kind == "pluck":  # rings on past its written length, then is damped
            ring = length + 1.2
            return s.pluck(f, ring, brightness=0.5) * s.attack_release(s.samples(ring), 0.001, 0.6)
        if kind == "mallet":
            return s.mallet(f, length + 0.8, hardness=0.35)
        if kind == "bell":
            return s.bell(f, length + 1.5, decay=1.4, brightness=0.45) * 0.8
        if kind == "pad":
            return s.pad(f, length + 0.6, rng)
        if kind == "bass":
            return s.bass(f, length)
        if kind == "drum":
            return s.drum(f, rng=rng)
        raise ValueError(kind)


def render(piece):
    composer = Composer(piece)
    length = composer.write() + TAIL
    rng = np.random.default_rng(piece.seed + 1)
    voices = Voices(piece, rng)
    mix = np.zeros((2, s.samples(length)))
    for time, part, midi, dur, velocity, pan in composer.score.notes:
        s.place(mix, voices.render(part, midi, dur), s.samples(time), LEVELS[part] * velocity, pan)
    wet = s.reverb(mix, rng, 0.32, decay_time=2.8, brightness_hz=5000.0)
    # Mastering: the same loudness for every track; a peak above 0.8 lowers the whole track instead.
    wet *= 0.085 / np.sqrt(np.mean(wet ** 2))
    wet = s.normalise(wet, min(0.8, np.abs(wet).max()))
    return s.fade(wet, 0.01, 2.5)


def write_list(path, files):
    lines = ["<MUSIC>"]
    for i, name in enumerate(files):
        lines.append(f"\t<{'first_track' if i == 0 else 'track'} file={quoteattr(name)}/>")
    lines.append("</MUSIC>")
    pathlib.Path(path).write_text('<?xml version="1.0"?>\n' + "\n".join(lines) + "\n", encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--oggenc")
    parser.add_argument("--track", type=int)
    parser.add_argument("--list", action="store_true")
    parser.add_argument("out", type=pathlib.Path)
    parser.add_argument("files", nargs="*")
    args = parser.parse_args()
    args.out.parent.mkdir(parents=True, exist_ok=True)
    if args.list:
        write_list(args.out, args.files)
        return
    if args.track is None or not 1 <= args.track <= len(TRACKS) or not args.oggenc:
        parser.error(f"--oggenc and --track 1..{len(TRACKS)} are needed to render a track")
    piece = TRACKS[args.track - 1]
    s.write_ogg(args.out, render(piece), args.oggenc, 3, piece.seed)


if __name__ == "__main__":
    main()
