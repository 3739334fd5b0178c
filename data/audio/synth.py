"""A small additive synthesiser for the game's sounds: voices, filters, reverb and Ogg output.

Every voice is computed over whole numpy arrays (no per-sample Python loops), so a three-minute
track renders in seconds. Randomness always comes from a numpy Generator the caller seeds.
"""
import io
import os
import subprocess
import wave

import numpy as np

SR = 44100


def samples(sec):
    return max(1, int(round(sec * SR)))


def timeline(n):
    return np.arange(n) / SR


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def attack_release(n, attack, release):
    """Raised-cosine attack and release around a flat hold; exactly 0 at both ends."""
    env = np.ones(n)
    a = min(samples(attack), n)
    env[:a] = 0.5 - 0.5 * np.cos(np.linspace(0.0, np.pi, a))
    r = min(samples(release), n)
    env[n - r:] *= 0.5 + 0.5 * np.cos(np.linspace(0.0, np.pi, r))
    return env


def fade(sig, fade_in=0.002, fade_out=0.004):
    """Soft edges, so a sound starts and stops without a click."""
    return sig * attack_release(sig.shape[-1], fade_in, fade_out)


def fast_size(n):
    """The power of two at or above n: FFTs of awkward lengths are many times slower."""
    return 1 << (n - 1).bit_length()


def spectral_filter(sig, gain_of_hz, rate=SR):
    """Filters through the spectrum: gain_of_hz maps an array of frequencies to gains."""
    n = sig.shape[-1]
    size = fast_size(n)
    spectrum = np.fft.rfft(sig, size, axis=-1)
    spectrum *= gain_of_hz(np.fft.rfftfreq(size, 1.0 / rate))
    return np.fft.irfft(spectrum, size, axis=-1)[..., :n]


def lowpass_gain(cutoff, order=2):
    return lambda f: 1.0 / np.sqrt(1.0 + (f / cutoff) ** (2 * order))


def bandpass_gain(centre, width_octaves):
    return lambda f: np.exp(-0.5 * (np.log2(np.maximum(f, 1.0) / centre) / (width_octaves / 2.0)) ** 2)


def partials(freq, dur, ratios, amps, decays, attack=0.003):
    """Sum of decaying sines: ratios of freq, amplitudes, and decay rates in 1/s.

    Each partial is computed only until it has decayed below -100 dB: upper partials die
    fast, and this is where most of the work would go.
    """
    n = samples(dur)
    t = timeline(n)
    out = np.zeros(n)
    for ratio, amp, decay in zip(ratios, amps, decays):
        f = freq * ratio
        if f >= SR * 0.45 or amp <= 1e-5:
            continue
        span = min(n, samples(np.log(amp / 1e-5) / decay)) if decay > 0 else n
        out[:span] += amp * np.exp(-decay * t[:span]) * np.sin(2.0 * np.pi * f * t[:span])
    return fade(out, attack, 0.01)


def pluck(freq, dur, brightness=0.55, decay=None, position=0.23):
    """A plucked string: harmonics shaped by the plucking point, upper ones dying faster."""
    base = decay if decay is not None else 0.9 + freq / 260.0
    count = max(1, min(14, int(9000 / freq)))
    ks = np.arange(1, count + 1)
    amps = brightness ** (ks - 1) * np.abs(np.sin(np.pi * ks * position)) / ks
    ratios = ks * np.sqrt(1.0 + 0.00012 * ks * ks)
    decays = base * (1.0 + 0.45 * (ks - 1) ** 1.3)
    return partials(freq, dur, ratios, amps / amps.sum(), decays, attack=0.0025)


def mallet(freq, dur, hardness=0.5):
    """A soft wooden bar: the bar's stretched partials, the upper ones short-lived."""
    ratios = [1.0, 3.93, 9.24, 16.0]
    amps = [1.0, 0.28 * hardness + 0.05, 0.09 * hardness, 0.03 * hardness]
    base = 2.2 + freq / 500.0
    decays = [base, base * 4.0, base * 9.0, base * 14.0]
    return partials(freq, dur, ratios, amps, decays, attack=0.0015)


def bell(freq, dur, decay=1.2, brightness=1.0):
    """A small bell or chime: inharmonic partials with a slow fundamental."""
    ratios = [0.5, 1.0, 1.183, 1.506, 2.0, 2.514, 2.662, 3.011, 4.166]
    amps = np.array([0.25, 1.0, 0.35, 0.45, 0.5, 0.25, 0.2, 0.15, 0.08])
    amps[2:] *= brightness
    decays = decay * np.array([0.6, 1.0, 1.6, 2.0, 2.4, 3.2, 3.6, 4.2, 6.0])
    return partials(freq, dur, ratios, amps, decays, attack=0.001)


def fm_tone(freq, dur, ratio, index, index_decay, amp_decay, attack=0.004):
    """Two-operator FM: a decaying modulation index makes a bright attack settle into a sine."""
    n = samples(dur)
    t = timeline(n)
    mod = index * np.exp(-index_decay * t) * np.sin(2.0 * np.pi * freq * ratio * t)
    return fade(np.exp(-amp_decay * t) * np.sin(2.0 * np.pi * freq * t + mod), attack, 0.01)


def flute(freq, dur, rng, breath=0.06, vibrato=0.0035, attack=0.09, release=0.25):
    """A soft flute: nearly pure tone, a late gentle vibrato and a little breath noise."""
    n = samples(dur + release)
    t = timeline(n)
    depth = vibrato * np.clip((t - 0.25) / 0.6, 0.0, 1.0)
    rate = 4.8 + rng.uniform(-0.3, 0.3)
    phase = 2.0 * np.pi * np.cumsum(freq * (1.0 + depth * np.sin(2.0 * np.pi * rate * t))) / SR
    tone = np.sin(phase) + 0.18 * np.sin(2.0 * phase + 0.3) + 0.05 * np.sin(3.0 * phase + 1.1)
    noise = spectral_filter(rng.standard_normal(n), bandpass_gain(freq * 2.0, 1.6))
    noise /= max(1e-9, np.abs(noise).max())
    swell = 1.0 + 0.06 * np.sin(np.pi * np.clip(t / max(dur, 1e-3), 0.0, 1.0))
    env = attack_release(n, attack, release) * swell
    return env * (tone + breath * noise)


TABLE_SIZE = 4096


def pad(freq, dur, rng, voices=3, detune_cents=7.0, harmonics=6, attack=1.2, release=1.8, rolloff=1.8):
    """A warm pad: a few slightly detuned voices of softly rolled-off harmonics.

    Each voice reads one period from a table: a long sustained note would otherwise cost a sine per
    harmonic per sample.
    """
    n = samples(dur + release)
    t = timeline(n)
    cycle = np.arange(TABLE_SIZE) / TABLE_SIZE
    out = np.zeros(n)
    for v in range(voices):
        cents = detune_cents * (v - (voices - 1) / 2.0) + rng.uniform(-1.5, 1.5)
        f = freq * 2.0 ** (cents / 1200.0)
        table = np.zeros(TABLE_SIZE)
        for k in range(1, harmonics + 1):
            if f * k < 7000:
                table += np.sin(2.0 * np.pi * k * cycle + rng.uniform(0, 2 * np.pi)) / k ** rolloff
        index = (np.mod(f * t + rng.uniform(), 1.0) * TABLE_SIZE).astype(np.int64) % TABLE_SIZE
        out += table[index]
    slow = 1.0 + 0.08 * np.sin(2.0 * np.pi * rng.uniform(0.08, 0.15) * t + rng.uniform(0, 2 * np.pi))
    return attack_release(n, attack, release) * slow * out / voices


def bass(freq, dur, release=0.4):
    """A round bass note: a sine with a touch of octave, swelling in softly and decaying."""
    n = samples(dur + release)
    t = timeline(n)
    tone = np.sin(2.0 * np.pi * freq * t) + 0.22 * np.sin(4.0 * np.pi * freq * t)
    return attack_release(n, 0.03, release) * np.exp(-0.35 * t) * tone


def drum(freq, dur=0.6, drop=1.6, decay=9.0, rng=None, noise=0.15):
    """A soft hand drum: a sine whose pitch falls a little, with a brushed skin noise."""
    n = samples(dur)
    t = timeline(n)
    inst = freq * (1.0 + (drop - 1.0) * np.exp(-t * 40.0))
    body = np.sin(2.0 * np.pi * np.cumsum(inst) / SR) * np.exp(-decay * t)
    if rng is not None and noise > 0.0:
        hiss = spectral_filter(rng.standard_normal(n), bandpass_gain(freq * 6.0, 2.5))
        body += noise * hiss / max(1e-9, np.abs(hiss).max()) * np.exp(-decay * 3.0 * t)
    return fade(body, 0.001, 0.02)


def noise_burst(rng, dur, centre, width_octaves, decay):
    """Coloured noise around `centre`, decaying at `decay` 1/s; peak 1."""
    n = samples(dur)
    sig = spectral_filter(rng.standard_normal(n), bandpass_gain(centre, width_octaves))
    sig *= np.exp(-decay * timeline(n))
    return fade(sig / max(1e-9, np.abs(sig).max()), 0.0005, 0.005)


def place(buffer, sig, at, gain=1.0, pan=None):
    """Adds sig into buffer starting at sample `at`; pan (-1..1, equal power) for stereo buffers."""
    if at >= buffer.shape[-1]:
        return
    sig = sig[: buffer.shape[-1] - at]
    end = at + sig.shape[-1]
    if buffer.ndim == 1:
        buffer[at:end] += gain * sig
    else:
        angle = (0.0 if pan is None else pan) * 0.25 * np.pi + 0.25 * np.pi
        buffer[0, at:end] += gain * np.cos(angle) * sig
        buffer[1, at:end] += gain * np.sin(angle) * sig


HALL_DIVISOR = 4  # the hall runs at a quarter of the rate


def reverb_kernel(rng, rate, decay_time, brightness_hz, predelay=0.012):
    """A hall-like impulse response at `rate`: sparse early reflections, then a darkening noise tail."""
    n = int(rate * decay_time * 1.2)
    t = np.arange(n) / rate
    tail = rng.standard_normal(n) * np.exp(-6.9 * t / decay_time)
    # Darken the tail as it goes by blending a low-passed copy in over time.
    dark = spectral_filter(tail, lowpass_gain(brightness_hz / 4.0, 1), rate)
    mix = np.clip(t / (decay_time * 0.6), 0.0, 1.0)
    tail = spectral_filter((1.0 - mix) * tail + mix * dark, lowpass_gain(brightness_hz, 1), rate)
    tail *= np.clip(t / 0.03, 0.0, 1.0)
    early = np.zeros(n)
    for _ in range(10):
        early[int(rate * (predelay + rng.uniform(0.0, 0.06)))] += rng.uniform(-1.0, 1.0) * 0.6
    kernel = early + tail
    kernel[: int(rate * predelay)] = 0.0
    return kernel / np.sqrt(np.sum(kernel ** 2))


def reverb(sig, rng, mix, decay_time=2.2, brightness_hz=6000.0):
    """Dry plus `mix` of a hall, each channel with its own kernel so stereo stays wide.

    The hall is fed a quarter-rate copy (averages of four samples) and its output is interpolated
    back: a hall's tail is dark anyway, and its long FFTs get many times cheaper. The result keeps
    the input's length: a tail past the end is cut.
    """
    q = HALL_DIVISOR
    rate = SR / q
    channels = sig.reshape(-1, sig.shape[-1])
    n = channels.shape[-1]
    m = -(-n // q)
    low = np.zeros((channels.shape[0], m * q))
    low[:, :n] = channels
    low = low.reshape(-1, m, q).mean(axis=2)
    steps = np.arange(q) / q
    size = fast_size(m + int(rate * decay_time * 1.2))
    out = np.array(channels, dtype=np.float64, copy=True)
    for c in range(channels.shape[0]):
        kernel = reverb_kernel(rng, rate, decay_time, min(brightness_hz, 0.4 * rate))
        hall = np.fft.irfft(np.fft.rfft(low[c], size) * np.fft.rfft(kernel, size), size)[: m + 1]
        # Linear interpolation back to the full rate (1.5 samples early: far inside the pre-delay).
        out[c] += mix * (hall[:-1, None] * (1.0 - steps) + hall[1:, None] * steps).ravel()[:n]
    return out.reshape(sig.shape)


def normalise(sig, peak):
    top = np.abs(sig).max()
    return sig if top == 0.0 else sig * (peak / top)


def to_pcm16(sig, rng):
    """Float (-1..1) to interleaved 16-bit PCM with triangular dither."""
    frames = sig if sig.ndim == 1 else sig.T
    dither = rng.random(frames.shape, dtype=np.float32) - rng.random(frames.shape, dtype=np.float32)
    scaled = frames * 32767.0 + dither
    return np.clip(np.rint(scaled), -32767, 32767).astype("<i2")


def wav_bytes(sig, rng):
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1 if sig.ndim == 1 else sig.shape[0])
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(to_pcm16(sig, rng).tobytes())
    return buf.getvalue()


def write_ogg(path, sig, oggenc, quality, seed):
    """Encodes sig as Ogg Vorbis through oggenc. A fixed stream serial keeps the file reproducible;
    the file appears under its name only once it is complete, so a failed run leaves nothing stale."""
    rng = np.random.default_rng(seed)
    part = f"{path}.part"
    subprocess.run([oggenc, "-Q", "-q", str(quality), "-s", str(seed), "-o", part, "-"],
                   input=wav_bytes(sig, rng), check=True)
    os.replace(part, path)
