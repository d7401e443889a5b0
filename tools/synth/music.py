"""The two background loops: a relaxed menu tune and a livelier play tune.

A loop is a whole number of 4/4 bars.  Notes are written into circular
buffers, so anything that rings past the last bar lands at the start, and the
reverb and echo are run over the end of the loop first (warm-up) so their
tails wrap around as well: the last sample flows into the first.
"""

import math

import instruments as ins
from dsp import SR, Biquad, note_number

# ------------------------------------------------------------------ harmony

_QUALITIES = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10),
              "m7": (0, 3, 7, 10), "maj7": (0, 4, 7, 11), "sus4": (0, 5, 7),
              "add9": (0, 4, 7, 14)}


def chord(name):
    """'Am' -> (root pitch class, [pitch classes]), 'Bb' -> (10, [10, 2, 5])."""
    root = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}[name[0]]
    rest = name[1:]
    if rest[:1] in ("b", "#"):
        root += -1 if rest[0] == "b" else 1
        rest = rest[1:]
    root %= 12
    return root, [(root + i) % 12 for i in _QUALITIES[rest]]


def voices_in(pcs, lo, hi):
    """Every note of the chord between lo and hi (MIDI), ascending."""
    return [m for m in range(lo, hi + 1) if m % 12 in pcs]


def close_voicing(pcs, lo):
    """One note of each pitch class, the nearest at or above lo."""
    return sorted(lo + ((pc - lo) % 12) for pc in pcs)


def parse_line(text, bars):
    """'E5:1 G5:.5 r:.5 ...' bar strings -> [(beat, length, midi)] per loop."""
    notes = []
    for b, bar in enumerate(text):
        t = 0.0
        for tok in bar.split():
            name, length = tok.split(":")
            length = float(length)
            if name != "r":
                notes.append((b * 4 + t, length, note_number(name)))
            t += length
        assert abs(t - 4.0) < 1e-9, "bar %d of the tune has %.2f beats" % (b + 1, t)
    assert len(text) == bars
    return notes


# -------------------------------------------------------------- the mixer

class Loop:
    """Circular stereo buffers plus reverb and echo sends."""

    def __init__(self, bpm, bars):
        self.beat = SR * 60.0 / bpm
        self.n = int(round(bars * 4 * self.beat))
        self.L = [0.0] * self.n
        self.R = [0.0] * self.n
        self.verb = [0.0] * self.n
        self.echo = [0.0] * self.n

    def at(self, beat):
        return int(round(beat * self.beat)) % self.n

    def _add(self, buf, start, x, g):
        n = self.n
        pos = 0
        while pos < len(x):
            s = (start + pos) % n
            take = min(len(x) - pos, n - s)
            seg = x[pos:pos + take]
            buf[s:s + take] = [a + g * b for a, b in zip(buf[s:s + take], seg)]
            pos += take

    def place(self, x, beat, gain=1.0, pan=0.0, verb=0.2, echo=0.0):
        """Equal-power pan: -1 left, +1 right."""
        start = self.at(beat)
        ang = (pan + 1.0) * math.pi / 4.0
        self._add(self.L, start, x, gain * math.cos(ang) * math.sqrt(2) * 0.7071)
        self._add(self.R, start, x, gain * math.sin(ang) * math.sqrt(2) * 0.7071)
        if verb:
            self._add(self.verb, start, x, gain * verb)
        if echo:
            self._add(self.echo, start, x, gain * echo)


def _wrapped(signal, warm):
    """The signal preceded by its own last `warm` samples."""
    warm = min(warm, len(signal))
    return signal[len(signal) - warm:] + signal, warm


def reverb(send, rt60=1.7, predelay=0.018, damp_hz=5500.0, warm_s=8.0):
    """Small feedback-delay-network room, run over the loop's end first so the
    tail that would ring past the end lands on the loop's start."""
    x, warm = _wrapped(send, int(warm_s * SR))
    x = Biquad("hp", 180.0, 0.6).run(x)           # keep the low end dry
    # two input diffusers
    for d, g in ((142, 0.7), (379, 0.65)):
        buf = [0.0] * d
        out = [0.0] * len(x)
        j = 0
        for i, v in enumerate(x):
            z = buf[j]
            w = v + g * z
            buf[j] = w
            out[i] = z - g * w
            j += 1
            if j == d:
                j = 0
        x = out
    pd = int(predelay * SR)
    x = [0.0] * pd + x[:len(x) - pd]
    lens = (1693, 2081, 2459, 2953)
    gains = [10.0 ** (-3.0 * L / (rt60 * SR)) for L in lens]
    a = math.exp(-2.0 * math.pi * damp_hz / SR)
    b = 1.0 - a
    bufs = [[0.0] * L for L in lens]
    outL = [0.0] * len(x)
    outR = [0.0] * len(x)
    b0, b1, b2, b3 = bufs
    g0, g1, g2, g3 = gains
    n0, n1, n2, n3 = lens
    i0 = i1 = i2 = i3 = 0
    l0 = l1 = l2 = l3 = 0.0
    for i, v in enumerate(x):
        d0 = b0[i0]
        d1 = b1[i1]
        d2 = b2[i2]
        d3 = b3[i3]
        l0 = b * d0 + a * l0
        l1 = b * d1 + a * l1
        l2 = b * d2 + a * l2
        l3 = b * d3 + a * l3
        outL[i] = d0 - d2 + 0.5 * d1
        outR[i] = d1 - d3 + 0.5 * d2
        # Hadamard mix (orthogonal, scaled by 1/2)
        s01 = l0 + l1
        m01 = l0 - l1
        s23 = l2 + l3
        m23 = l2 - l3
        b0[i0] = v + g0 * 0.5 * (s01 + s23)
        b1[i1] = v + g1 * 0.5 * (m01 + m23)
        b2[i2] = v + g2 * 0.5 * (s01 - s23)
        b3[i3] = v + g3 * 0.5 * (m01 - m23)
        i0 += 1
        if i0 == n0:
            i0 = 0
        i1 += 1
        if i1 == n1:
            i1 = 0
        i2 += 1
        if i2 == n2:
            i2 = 0
        i3 += 1
        if i3 == n3:
            i3 = 0
    return outL[warm:], outR[warm:]


def echo(send, delay, feedback=0.35, tone_hz=3500.0, warm_s=8.0):
    """Ping-pong echo (left then right) with darkening repeats, wrapped like
    the reverb."""
    x, warm = _wrapped(send, int(warm_s * SR))
    d = int(round(delay))
    bl = [0.0] * d
    br = [0.0] * d
    a = math.exp(-2.0 * math.pi * tone_hz / SR)
    b = 1.0 - a
    sl = sr = 0.0
    outL = [0.0] * len(x)
    outR = [0.0] * len(x)
    j = 0
    for i, v in enumerate(x):
        yl = bl[j]
        yr = br[j]
        sl = b * yl + a * sl
        sr = b * yr + a * sr
        bl[j] = v + feedback * sr
        br[j] = feedback * sl
        outL[i] = yl
        outR[i] = yr
        j += 1
        if j == d:
            j = 0
    return outL[warm:], outR[warm:]


# ------------------------------------------------------------------ songs

class Song:
    def __init__(self, name, bpm, chords, melody, arrange):
        self.name = name
        self.bpm = bpm
        self.chords = chords
        self.bars = len(chords)
        self.melody = parse_line(melody, self.bars)
        self.arrange = arrange


MENU_CHORDS = ["C", "Am", "F", "G", "C", "Am", "Dm", "G",
               "F", "G", "Em", "Am", "F", "G", "C", "G7"]
MENU_TUNE = [
    "E5:1 G5:.5 E5:.5 C5:1 D5:1",
    "E5:1.5 C5:.5 A4:2",
    "F5:1 A5:.5 G5:.5 F5:1 E5:1",
    "D5:1.5 E5:.5 D5:1 B4:1",
    "C5:.5 E5:.5 G5:1 C6:1 B5:.5 A5:.5",
    "G5:1.5 E5:.5 A5:1 G5:1",
    "F5:1 E5:.5 D5:.5 A5:1 F5:1",
    "G5:3 r:1",
    "A5:1 G5:.5 F5:.5 C5:1 F5:1",
    "G5:1 F5:.5 E5:.5 D5:2",
    "E5:1 G5:.5 B5:.5 G5:1 E5:1",
    "A5:1.5 G5:.5 E5:2",
    "F5:.5 G5:.5 A5:1 C6:1 A5:1",
    "B5:1 A5:.5 G5:.5 D5:2",
    "E5:1 G5:1 C6:1.5 B5:.5",
    "D5:1 F5:.5 G5:.5 B4:1 D5:1",
]

PLAY_A_CHORDS = ["F", "C", "Dm", "Bb", "F", "C", "Bb", "C"]
PLAY_B_CHORDS = ["Dm", "Bb", "F", "C", "Gm", "Bb", "C", "C7"]
PLAY_CHORDS = PLAY_A_CHORDS + PLAY_B_CHORDS + PLAY_A_CHORDS
PLAY_A_TUNE = [
    "C5:.5 F5:.5 A5:.5 F5:.5 G5:.5 A5:.5 C6:1",
    "Bb5:.5 A5:.5 G5:1 E5:.5 G5:.5 C5:1",
    "A5:.5 F5:.5 D5:.5 F5:.5 A5:1 G5:.5 F5:.5",
    "F5:1 D5:.5 F5:.5 G5:2",
    "C5:.5 F5:.5 A5:.5 F5:.5 C6:.5 A5:.5 F6:1",
    "E6:.5 D6:.5 C6:1 G5:.5 A5:.5 Bb5:1",
    "D6:.5 C6:.5 Bb5:.5 A5:.5 G5:1 F5:1",
    "G5:1.5 A5:.5 G5:.5 E5:.5 C5:1",
]
PLAY_B_TUNE = [
    "D5:1 F5:.5 A5:.5 D6:1 C6:1",
    "Bb5:1 A5:.5 G5:.5 F5:1 D5:1",
    "C5:.5 D5:.5 F5:1 A5:1 G5:.5 F5:.5",
    "E5:1 G5:1 C6:2",
    "Bb5:.5 A5:.5 G5:.5 Bb5:.5 D6:1 Bb5:1",
    "D6:.5 C6:.5 Bb5:.5 A5:.5 F5:1 D5:1",
    "E5:.5 G5:.5 C6:.5 G5:.5 E6:1 D6:.5 C6:.5",
    "Bb5:1 G5:.5 E5:.5 C5:1 r:1",
]
PLAY_TUNE = PLAY_A_TUNE + PLAY_B_TUNE + PLAY_A_TUNE


def arrange_menu(song, loop):
    vary = ins.humanise(11)
    for bar, name in enumerate(song.chords):
        root, pcs = chord(name)
        t0 = bar * 4
        # soft pad, one chord a bar
        for m in close_voicing(pcs[:3], 55):
            loop.place(ins.pad_note(m, 4 * loop.beat / SR + 0.3), t0 - 0.05,
                       0.10, pan=0.0, verb=0.5)
        # marimba arpeggio in eighths
        tones = voices_in(pcs, 60, 79)
        pattern = (0, 2, 1, 2, 3, 2, 1, 2)
        for k, p in enumerate(pattern):
            acc = 1.0 if k % 2 == 0 else 0.75
            loop.place(ins.marimba(tones[min(p, len(tones) - 1)], 0.9),
                       t0 + 0.5 * k, 0.18 * acc * vary(), pan=-0.35, verb=0.25)
        # bass: root on one, fifth (or root) on three
        r = voices_in([root], 36, 47)[0]
        loop.place(ins.bass(r, 1.7), t0, 0.27, pan=0.0, verb=0.0)
        loop.place(ins.bass(r + 7 if bar % 2 == 0 else r, 1.4), t0 + 2, 0.23,
                   pan=0.0, verb=0.0)
        # gentle percussion
        loop.place(ins.kick(0), t0, 0.24, verb=0.0)
        if bar % 2 == 1:
            loop.place(ins.kick(1), t0 + 2.5, 0.14, verb=0.0)
        for beat in (1, 3):
            loop.place(ins.woodblock(nn_("G5")), t0 + beat, 0.13 * vary(), pan=0.3,
                       verb=0.3)
        for k in range(8):
            loop.place(ins.shaker(k % 3), t0 + 0.5 * k,
                       (0.15 if k % 2 else 0.08) * vary(), pan=0.45, verb=0.1)
    # the tune on a mellow electric piano, doubled softly by a bell
    for beat, length, m in song.melody:
        d = length * loop.beat / SR
        loop.place(ins.epiano(m, d), beat, 0.38, pan=0.1, verb=0.3, echo=0.22)
        loop.place(ins.bell(m + 12, min(1.4, d + 0.5), 0.6), beat, 0.09,
                   pan=0.2, verb=0.35)


def arrange_play(song, loop):
    vary = ins.humanise(21)
    for bar, name in enumerate(song.chords):
        root, pcs = chord(name)
        t0 = bar * 4
        section = bar // 8           # 0 A, 1 B, 2 A again
        for m in close_voicing(pcs[:3], 53):
            loop.place(ins.pad_note(m, 4 * loop.beat / SR + 0.2), t0 - 0.03,
                       0.06, verb=0.5)
        # plucked arpeggio in eighths
        tones = voices_in(pcs, 57, 77)
        pattern = (0, 1, 2, 3, 2, 1, 3, 2) if section != 1 else (0, 2, 1, 3, 2, 4, 3, 1)
        for k, p in enumerate(pattern):
            acc = 1.0 if k % 2 == 0 else 0.8
            loop.place(ins.pluck(tones[min(p, len(tones) - 1)], 0.6),
                       t0 + 0.5 * k, 0.2 * acc * vary(), pan=-0.4, verb=0.2)
        # off-beat marimba chord stabs
        stab = close_voicing(pcs[:3], 64)
        for beat in (0.5, 1.5, 2.5, 3.5):
            for m in stab[1:]:
                loop.place(ins.marimba(m, 0.4), t0 + beat, 0.07 * vary(),
                           pan=0.4, verb=0.25)
        # bouncy bass
        r = voices_in([root], 34, 45)[0]
        for beat, iv, length, g in ((0, 0, 0.9, 0.3), (1.5, 12, 0.4, 0.2),
                                    (2, 7, 0.9, 0.26), (3, 0, 0.4, 0.22),
                                    (3.5, 12, 0.4, 0.2)):
            loop.place(ins.bass(r + iv, length * loop.beat / SR), t0 + beat,
                       g * vary(0.08), verb=0.0)
        # drums
        loop.place(ins.kick(0), t0, 0.38, verb=0.0)
        loop.place(ins.kick(1), t0 + 2, 0.34, verb=0.0)
        if bar % 2 == 1:
            loop.place(ins.kick(2), t0 + 3.5, 0.22, verb=0.0)
        for beat in (1, 3):
            loop.place(ins.clap(bar % 3), t0 + beat, 0.22 * vary(0.08), pan=0.05,
                       verb=0.3)
        for k in range(8):
            off = k % 2 == 1
            loop.place(ins.hat(k % 4), t0 + 0.5 * k,
                       (0.17 if off else 0.09) * vary(), pan=0.3, verb=0.05)
        for k in range(16):
            if k % 2:
                loop.place(ins.shaker(k % 3), t0 + 0.25 * k, 0.055 * vary(),
                           pan=-0.3, verb=0.05)
        if bar % 4 == 3:
            loop.place(ins.hat(5, True), t0 + 3.5, 0.07, pan=0.3, verb=0.2)
    # the tune on marimba with an electric-piano body; bells join the reprise
    for beat, length, m in song.melody:
        d = length * loop.beat / SR
        loop.place(ins.marimba(m, max(0.5, d + 0.2)), beat, 0.34, pan=0.05,
                   verb=0.25, echo=0.16)
        loop.place(ins.epiano(m, d), beat, 0.16, pan=0.05, verb=0.2)
        if beat >= 64:
            loop.place(ins.bell(m + 12, min(1.2, d + 0.4), 0.7), beat, 0.09,
                       pan=-0.15, verb=0.35)


def nn_(name):
    return note_number(name)


SONGS = [
    Song("menu", 100, MENU_CHORDS, MENU_TUNE, arrange_menu),
    Song("play", 126, PLAY_CHORDS, PLAY_TUNE, arrange_play),
]


def render(song):
    """The loop as [left, right] floats (level not yet matched)."""
    loop = Loop(song.bpm, song.bars)
    song.arrange(song, loop)
    el, er = echo(loop.echo, 0.75 * loop.beat)
    send = [v + 0.15 * (a + b) for v, a, b in zip(loop.verb, el, er)]
    vl, vr = reverb(send)
    L = [d + 0.45 * v + 0.6 * e for d, v, e in zip(loop.L, vl, el)]
    R = [d + 0.45 * v + 0.6 * e for d, v, e in zip(loop.R, vr, er)]
    return [_sparkle(L), _sparkle(R)]


def _sparkle(ch):
    """A gentle presence lift for the bright cartoon colour.  The filter is
    run twice over the loop and the second pass kept, so its state carries
    across the seam as well."""
    out = Biquad("highshelf", 2500.0, 0.707, 2.5).run(ch + ch)
    return out[len(ch):]
