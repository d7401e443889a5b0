"""The tool's instrument voices: mallets, bells, plucks, bass, pad and a soft
drum kit.  Each voice returns one note as a mono list of floats that starts
and ends at rest (short attack, release fade at the end of the note).
"""

import math
import random

from dsp import (SR, Biquad, add_partial, attack_release, decay_factor,
                 fm_tone, midi_hz, noise, one_pole_hp, one_pole_lp, secs,
                 sweep_sine)

_cache = {}


def cached(fn):
    """Notes repeat a lot in the loops; render each distinct one once."""
    def wrapper(*args):
        key = (fn.__name__,) + args
        if key not in _cache:
            _cache[key] = fn(*args)
        return _cache[key]
    wrapper.__name__ = fn.__name__
    return wrapper


# ------------------------------------------------------------ pitched voices

@cached
def marimba(midi, length=1.2):
    """Wooden bar: a fundamental with the bar's 3.9x and 9.2x modes that die
    away quickly, plus a tiny mallet knock."""
    f = midi_hz(midi)
    tau = 0.42 * (440.0 / f) ** 0.35
    n = secs(min(length, 6 * tau + 0.05))
    out = [0.0] * n
    add_partial(out, 0, n, f, 1.0, tau)
    add_partial(out, 0, n, f * 3.93, 0.20, tau * 0.22)
    add_partial(out, 0, n, f * 9.24, 0.05, tau * 0.07)
    knock = one_pole_lp(noise(secs(0.004), midi), 2500.0)
    for i, v in enumerate(knock):
        out[i] += 0.15 * v * (1.0 - i / len(knock))
    return attack_release(out, 0.0015, min(0.04, length * 0.3))


@cached
def bell(midi, length=1.6, brightness=1.0):
    """Glassy FM bell (1:3.5) with a soft octave partial under it."""
    f = midi_hz(midi)
    n = secs(length)
    out = fm_tone(n, f, 3.5, 1.4 * brightness, 0.18, 0.55, amp=0.8)
    add_partial(out, 0, n, f * 2.0, 0.12, 0.3)
    return attack_release(out, 0.002, min(0.08, length * 0.3))


@cached
def epiano(midi, length=1.0):
    """Mellow FM electric piano: 1:1 body with a brief, quiet tine."""
    f = midi_hz(midi)
    n = secs(length + 0.35)
    out = fm_tone(n, f, 1.0, 1.1, 0.35, 0.9, amp=0.8,
                  ratio2=7.0, index2=0.35, index2_tau=0.02)
    # hold for the written length, then release gently
    rel = secs(0.35)
    for i in range(rel):
        out[n - rel + i] *= 0.5 + 0.5 * math.cos(math.pi * i / rel)
    return attack_release(out, 0.004, 0.01)


@cached
def pluck(midi, length=0.9, bright=3500.0):
    """Plucked string (Karplus-Strong) with a softened excitation."""
    f = midi_hz(midi)
    n = secs(length)
    period = SR / f
    # loop delay = p samples + 0.5 (two-point average) + d (all-pass tuning)
    p = int(math.floor(period - 0.6))
    d = period - 0.5 - p
    c = (1.0 - d) / (1.0 + d)
    line = one_pole_lp(noise(p, 1000 + midi), bright)
    m = sum(line) / p
    line = [v - m for v in line]
    damp = 0.996
    out = [0.0] * n
    idx = 0
    last = 0.0
    ax = ay = 0.0
    for i in range(n):
        x = line[idx]
        avg = 0.5 * (x + last)
        last = x
        ay = c * avg + ax - c * ay
        ax = avg
        line[idx] = damp * ay
        out[i] = x
        idx += 1
        if idx == p:
            idx = 0
    out = one_pole_hp(out, 40.0)
    return attack_release(out, 0.001, min(0.05, length * 0.3))


@cached
def bass(midi, length=0.5):
    """Round plucked bass; upper harmonics keep it audible on phone speakers."""
    f = midi_hz(midi)
    n = secs(length)
    out = [0.0] * n
    for h, amp, tau in ((1, 1.0, 0.7), (2, 0.5, 0.35), (3, 0.25, 0.2),
                        (4, 0.1, 0.12), (5, 0.04, 0.08)):
        add_partial(out, 0, n, f * h, amp, tau)
    return attack_release(out, 0.004, min(0.05, length * 0.3))


@cached
def pad_note(midi, length):
    """Soft pad voice: two slightly detuned, gently filtered tones that swell in
    and fade out over the length of the chord."""
    f = midi_hz(midi)
    n = secs(length)
    out = [0.0] * n
    for det in (0.997, 1.003):
        for h, amp in ((1, 0.5), (2, 0.12), (3, 0.05)):
            add_partial(out, 0, n, f * det * h, amp, 0.0, phase=(midi * h) % 6.28)
    return attack_release(out, min(0.35, length * 0.3), min(0.5, length * 0.4))


# ------------------------------------------------------------------ drums

@cached
def kick(variant=0):
    n = secs(0.35)
    body = sweep_sine(n, 140.0, 48.0, 0.035, 0.14)
    click = one_pole_lp(noise(secs(0.006), 50 + variant), 1800.0)
    for i, v in enumerate(click):
        body[i] += 0.2 * v * (1.0 - i / len(click))
    return attack_release(body, 0.0008, 0.05)


@cached
def clap(variant=0):
    """Soft hand clap: three quick band-passed noise bursts and a short tail."""
    n = secs(0.25)
    src = noise(n, 200 + variant)
    bp = Biquad("bp", 1400.0, 0.9).run(src)
    out = [0.0] * n
    starts = (0, secs(0.009), secs(0.019))
    for s in starts:
        k = decay_factor(0.006)
        a = 0.7
        for i in range(s, min(n, s + secs(0.03))):
            out[i] += a * bp[i]
            a *= k
    k = decay_factor(0.07)
    a = 0.6
    for i in range(starts[-1], n):
        out[i] += a * bp[i]
        a *= k
    return attack_release(out, 0.0005, 0.03)


@cached
def hat(variant=0, open_=False):
    n = secs(0.25 if open_ else 0.06)
    src = Biquad("hp", 7000.0, 0.7).run(noise(n, 300 + variant))
    src = Biquad("lp", 12000.0, 0.7).run(src)
    k = decay_factor(0.08 if open_ else 0.016)
    a = 1.0
    for i in range(n):
        src[i] *= a
        a *= k
    return attack_release(src, 0.0005, 0.01)


@cached
def shaker(variant=0):
    n = secs(0.09)
    src = Biquad("bp", 6500.0, 1.2).run(noise(n, 400 + variant))
    out = [0.0] * n
    att = secs(0.012)
    k = decay_factor(0.025)
    a = 1.0
    for i in range(n):
        env = (i / att) if i < att else a
        if i >= att:
            a *= k
        out[i] = src[i] * env
    return attack_release(out, 0.001, 0.01)


@cached
def woodblock(midi=84):
    f = midi_hz(midi)
    n = secs(0.12)
    out = [0.0] * n
    add_partial(out, 0, n, f, 1.0, 0.03)
    add_partial(out, 0, n, f * 2.71, 0.3, 0.012)
    return attack_release(out, 0.0008, 0.01)


def humanise(seed):
    """A seeded source of small level variations for repeated hits."""
    rnd = random.Random(seed)
    return lambda spread=0.12: 1.0 - spread * rnd.random()
