"""Small signal-processing kit for the game's sound tool.

Everything works on plain Python lists of floats at 44.1 kHz.  Nothing here
draws on the clock or on unseeded randomness, so a run always writes the
same samples.
"""

import math
import random
from collections import deque
import struct
import wave

SR = 44100
TAU = 2.0 * math.pi

_NOTE_PC = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_number(name):
    """'C5' -> 72, 'F#4' -> 66, 'Bb3' -> 58 (MIDI numbering, A4 = 69)."""
    pc = _NOTE_PC[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        pc += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return pc + 12 * (int(rest) + 1)


def midi_hz(n):
    return 440.0 * 2.0 ** ((n - 69) / 12.0)


def secs(n):
    return int(round(n * SR))


def db_to_gain(db):
    return 10.0 ** (db / 20.0)


def gain_to_db(g):
    return 20.0 * math.log10(g) if g > 1e-12 else -240.0


# ---------------------------------------------------------------- envelopes

def fade_edges(x, fade_in=0.002, fade_out=0.015):
    """Raised-cosine fades at both ends so a clip starts and stops at rest."""
    n = len(x)
    a = min(secs(fade_in), n // 2)
    b = min(secs(fade_out), n // 2)
    for i in range(a):
        x[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(b):
        x[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / b)
    if n:
        x[0] = 0.0
        x[-1] = 0.0
    return x


def attack_release(x, attack, release):
    """Linear-in-time raised-cosine attack and release applied in place."""
    n = len(x)
    a = min(secs(attack), n)
    r = min(secs(release), n - a)
    for i in range(a):
        x[i] *= 0.5 - 0.5 * math.cos(math.pi * (i + 0.5) / a)
    for i in range(r):
        x[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * (i + 0.5) / r)
    return x


def decay_factor(tau):
    """Per-sample multiplier for an exponential decay with time constant tau."""
    return math.exp(-1.0 / (tau * SR))


# -------------------------------------------------------------- oscillators

def add_partial(out, offset, n, freq, amp, tau, phase=0.0):
    """Adds amp * e^(-t/tau) * sin(2 pi f t + phase) over n samples.

    A two-term recurrence keeps the inner loop to a few multiplies.
    """
    if freq >= SR * 0.45 or amp == 0.0:
        return
    w = TAU * freq / SR
    r = decay_factor(tau) if tau else 1.0
    c = 2.0 * r * math.cos(w)
    r2 = r * r
    # y[k] = r^k amp sin(w k + phase), so y[-1] = amp sin(phase - w) / r
    prev = amp * math.sin(phase - w) / r
    cur = amp * math.sin(phase)
    end = min(n, len(out) - offset)
    for k in range(end):
        out[offset + k] += cur
        nxt = c * cur - r2 * prev
        prev = cur
        cur = nxt


def sweep_sine(n, f0, f1, sweep_tau, amp_tau, amp=1.0, phase=0.0):
    """Sine whose frequency glides exponentially from f0 towards f1."""
    out = [0.0] * n
    ph = phase
    f = f0
    fk = decay_factor(sweep_tau)
    ak = decay_factor(amp_tau) if amp_tau else 1.0
    a = amp
    for i in range(n):
        out[i] = a * math.sin(ph)
        ph += TAU * f / SR
        f = f1 + (f - f1) * fk
        a *= ak
    return out


def fm_tone(n, freq, ratio, index, index_tau, amp_tau, amp=1.0,
            ratio2=None, index2=0.0, index2_tau=None, detune=0.0):
    """Two-operator FM (optionally a second, parallel modulator).

    The modulation index decays with index_tau, so the tone starts bright and
    mellows, which is what gives the bell and mallet colours.
    """
    out = [0.0] * n
    wc = TAU * (freq + detune) / SR
    wm = TAU * freq * ratio / SR
    ik = decay_factor(index_tau)
    ak = decay_factor(amp_tau) if amp_tau else 1.0
    idx = index
    a = amp
    if ratio2 is not None:
        wm2 = TAU * freq * ratio2 / SR
        ik2 = decay_factor(index2_tau or index_tau)
        idx2 = index2
        sin = math.sin
        for i in range(n):
            out[i] = a * sin(wc * i + idx * sin(wm * i) + idx2 * sin(wm2 * i))
            idx *= ik
            idx2 *= ik2
            a *= ak
    else:
        sin = math.sin
        for i in range(n):
            out[i] = a * sin(wc * i + idx * sin(wm * i))
            idx *= ik
            a *= ak
    return out


def noise(n, seed):
    rnd = random.Random(seed)
    u = rnd.random
    return [2.0 * u() - 1.0 for _ in range(n)]


# ------------------------------------------------------------------ filters

def one_pole_lp(x, cutoff):
    a = math.exp(-TAU * cutoff / SR)
    b = 1.0 - a
    y = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y = b * v + a * y
        out[i] = y
    return out


def one_pole_hp(x, cutoff):
    lp = one_pole_lp(x, cutoff)
    return [v - l for v, l in zip(x, lp)]


class Biquad:
    """RBJ cookbook biquad (direct form I)."""

    def __init__(self, kind, freq, q=0.707, gain_db=0.0):
        w = TAU * freq / SR
        cw, sw = math.cos(w), math.sin(w)
        alpha = sw / (2.0 * q)
        A = 10.0 ** (gain_db / 40.0)
        if kind == "lp":
            b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
            a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
        elif kind == "hp":
            b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
            a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
        elif kind == "bp":
            b0, b1, b2 = alpha, 0.0, -alpha
            a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
        elif kind == "highshelf":
            sq = 2 * math.sqrt(A) * alpha
            b0 = A * ((A + 1) + (A - 1) * cw + sq)
            b1 = -2 * A * ((A - 1) + (A + 1) * cw)
            b2 = A * ((A + 1) + (A - 1) * cw - sq)
            a0 = (A + 1) - (A - 1) * cw + sq
            a1 = 2 * ((A - 1) - (A + 1) * cw)
            a2 = (A + 1) - (A - 1) * cw - sq
        elif kind == "peak":
            b0, b1, b2 = 1 + alpha * A, -2 * cw, 1 - alpha * A
            a0, a1, a2 = 1 + alpha / A, -2 * cw, 1 - alpha / A
        else:
            raise ValueError(kind)
        self.c = (b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0)

    def run(self, x):
        b0, b1, b2, a1, a2 = self.c
        x1 = x2 = y1 = y2 = 0.0
        out = [0.0] * len(x)
        for i, v in enumerate(x):
            y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1 = x1, v
            y2, y1 = y1, y
            out[i] = y
        return out


def svf_sweep(x, f0, f1, sweep_tau, q=1.0, mode="bp"):
    """State-variable filter whose cutoff glides from f0 towards f1."""
    out = [0.0] * len(x)
    low = band = 0.0
    f = f0
    fk = decay_factor(sweep_tau)
    damp = 1.0 / q
    for i, v in enumerate(x):
        g = 2.0 * math.sin(math.pi * min(f, SR / 6.0) / SR)
        low += g * band
        high = v - low - damp * band
        band += g * high
        out[i] = band if mode == "bp" else low if mode == "lp" else high
        f = f1 + (f - f1) * fk
    return out


# ---------------------------------------------------------------- shaping

def scale(x, g):
    return [v * g for v in x]


def mix_into(dst, src, offset=0, gain=1.0):
    """Adds src into dst at offset, growing dst when needed (one-shot clips)."""
    need = offset + len(src)
    if need > len(dst):
        dst.extend([0.0] * (need - len(dst)))
    for i, v in enumerate(src):
        dst[offset + i] += gain * v
    return dst


def soft_clip(x, drive=1.0):
    t = math.tanh
    k = t(drive)
    return [t(drive * v) / k for v in x]


def peak(x):
    return max((abs(v) for v in x), default=0.0)


def limit(channels, ceiling, attack=0.003, release=0.080, hold=0.006):
    """Look-ahead peak limiter shared across channels.

    The gain never rises above one; it ramps down linearly over `attack`
    before each peak that would pass `ceiling` and recovers over `release`.
    """
    n = len(channels[0])
    need = [1.0] * n
    for ch in channels:
        for i, v in enumerate(ch):
            a = abs(v)
            if a > ceiling:
                g = ceiling / a
                if g < need[i]:
                    need[i] = g
    if min(need) >= 1.0:
        return channels
    # hold the deepest cut across each crest, so the gain is steady over it
    # instead of tracing (and so flattening) the waveform
    g = sliding_min(need, secs(hold))
    step_a = 1.0 / max(1, secs(attack))
    step_r = 1.0 / max(1, secs(release))
    for i in range(n - 2, -1, -1):          # ramp down ahead of each peak
        if g[i + 1] + step_a < g[i]:
            g[i] = g[i + 1] + step_a
    for i in range(1, n):                   # recover after it
        if g[i - 1] + step_r < g[i]:
            g[i] = g[i - 1] + step_r
    return [[v * gi for v, gi in zip(ch, g)] for ch in channels]


def sliding_min(x, half):
    """Minimum of x over [i - half, i + half] for every i (monotonic queue)."""
    n = len(x)
    out = [0.0] * n
    q = deque()
    for j in range(n + half):
        if j < n:
            while q and x[q[-1]] >= x[j]:
                q.pop()
            q.append(j)
        i = j - half
        if i >= 0:
            while q[0] < i - half:
                q.popleft()
            out[i] = x[q[0]]
    return out


# --------------------------------------------------------------- writing

def to_pcm16(channels):
    """Interleaves and rounds channels (floats in -1..1) to 16-bit bytes."""
    n = len(channels[0])
    frames = []
    for i in range(n):
        for ch in channels:
            v = int(round(ch[i] * 32767.0))
            frames.append(32767 if v > 32767 else -32768 if v < -32768 else v)
    return struct.pack("<%dh" % len(frames), *frames)


def write_wav(path, channels):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(to_pcm16(channels))


def read_wav(path):
    with wave.open(str(path), "rb") as w:
        nch = w.getnchannels()
        n = w.getnframes()
        data = struct.unpack("<%dh" % (n * nch), w.readframes(n))
    return [[v / 32767.0 for v in data[c::nch]] for c in range(nch)]
