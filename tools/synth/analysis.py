"""Level and spectrum measurements used to match and check the clips."""

import cmath
import math

from dsp import SR, Biquad, gain_to_db


def _weighted(ch):
    """Rough loudness weighting: cut the deep bass, lift the presence range
    a little (the ear, and a phone speaker, care less about lows)."""
    x = Biquad("hp", 80.0, 0.5).run(ch)
    return Biquad("highshelf", 1500.0, 0.707, 4.0).run(x)


def loudness(channels, window=0.1, hop=0.025):
    """Gated short-window loudness in dB (full scale sine of 1 kHz ~ -3 dB).

    Mean power of 100 ms windows, ignoring windows more than 10 dB below the
    ungated mean, so silence and tails do not dilute short clips.
    """
    w = [_weighted(ch) for ch in channels]
    n = len(w[0])
    win = min(n, int(window * SR))
    step = max(1, int(hop * SR))
    powers = []
    start = 0
    while True:
        p = 0.0
        for ch in w:
            seg = ch[start:start + win]
            p += sum(v * v for v in seg) / win
        powers.append(p / len(w))
        start += step
        if start + win > n:
            break
    powers = [p for p in powers if p > 1e-9]
    if not powers:
        return -120.0
    mean = sum(powers) / len(powers)
    gated = [p for p in powers if p > mean * 0.1] or powers
    return 10.0 * math.log10(sum(gated) / len(gated))


def rms_db(channels):
    tot = sum(sum(v * v for v in ch) for ch in channels)
    return gain_to_db(math.sqrt(tot / (len(channels) * len(channels[0]))))


def peak_db(channels):
    return gain_to_db(max(max(abs(v) for v in ch) for ch in channels))


def _fft(a):
    n = len(a)
    if n == 1:
        return a
    even = _fft(a[0::2])
    odd = _fft(a[1::2])
    out = [0j] * n
    for k in range(n // 2):
        t = cmath.exp(-2j * math.pi * k / n) * odd[k]
        out[k] = even[k] + t
        out[k + n // 2] = even[k] - t
    return out


BANDS = [(0, 150), (150, 600), (600, 2500), (2500, 6000), (6000, 22050)]


def spectrum(channels, size=2048, frames=24):
    """Share of energy (dB relative to total) in a few broad bands, plus the
    spectral centroid in Hz, from Hann-windowed frames spread over the clip."""
    mono = [sum(v) / len(channels) for v in zip(*channels)]
    if len(mono) < size:
        mono = mono + [0.0] * (size - len(mono))
    hann = [0.5 - 0.5 * math.cos(2 * math.pi * i / (size - 1)) for i in range(size)]
    span = len(mono) - size
    count = min(frames, max(1, span // (size // 2) + 1))
    acc = [0.0] * (size // 2)
    for f in range(count):
        s = span * f // max(1, count - 1) if count > 1 else 0
        bins = _fft([mono[s + i] * hann[i] for i in range(size)])
        for k in range(size // 2):
            acc[k] += abs(bins[k]) ** 2
    total = sum(acc) or 1e-30
    df = SR / size
    shares = []
    for lo, hi in BANDS:
        e = sum(acc[k] for k in range(size // 2) if lo <= k * df < hi)
        shares.append(10.0 * math.log10(max(e / total, 1e-12)))
    centroid = sum(k * df * acc[k] for k in range(size // 2)) / total
    return shares, centroid


def edge_report(ch):
    """First/last sample values of a one-shot clip (both should be ~0)."""
    return abs(ch[0]), abs(ch[-1])


def seam_report(channels):
    """How the end of a loop joins its start, per channel.

    Returns the worst ratio of the jump across the seam (last sample to first
    sample) to the clip's typical step between neighbouring samples, and the
    worst change of slope across the seam against the typical slope change.
    A seamless loop reads about 1 or less on both.
    """
    worst_jump = worst_curve = 0.0
    for ch in channels:
        steps = [abs(ch[i + 1] - ch[i]) for i in range(0, len(ch) - 1, 7)]
        curves = [abs(ch[i + 1] - 2 * ch[i] + ch[i - 1])
                  for i in range(1, len(ch) - 1, 7)]
        typ_step = (sum(s * s for s in steps) / len(steps)) ** 0.5 or 1e-9
        typ_curve = (sum(c * c for c in curves) / len(curves)) ** 0.5 or 1e-9
        jump = abs(ch[0] - ch[-1])
        # slope into the seam against slope out of it, on both sides
        curve = max(abs(ch[0] - 2 * ch[-1] + ch[-2]),
                    abs(ch[1] - 2 * ch[0] + ch[-1]))
        worst_jump = max(worst_jump, jump / typ_step)
        worst_curve = max(worst_curve, curve / typ_curve)
    return worst_jump, worst_curve
