"""The sound effects, in the order of the SoundController clip table.

Each builder returns a mono clip (list of floats, arbitrary level); the main
script matches their loudness (less a clip's own offset, for the soft ones)
and writes them out.
"""

import math
import random

import instruments as ins
from dsp import (SR, Biquad, add_partial, attack_release, decay_factor, fade_edges, fm_tone,
                 midi_hz, mix_into, note_number as nn, noise, one_pole_lp, secs, soft_clip,
                 svf_sweep, sweep_sine)


def _env_decay(x, tau, start=0):
    k = decay_factor(tau)
    a = 1.0
    for i in range(start, len(x)):
        x[i] *= a
        a *= k
    return x


def click():
    """Soft wooden 'tock' with a bubbly lift: the button press."""
    n = secs(0.11)
    out = sweep_sine(n, 620.0, 1150.0, 0.012, 0.022, amp=0.9)
    tick = ins.woodblock(nn("E6"))
    mix_into(out, tick[:n], 0, 0.35)
    return out


def jewel_crash():
    """Pieces popping: a bubble 'bloop' under two bright mallet notes and a
    small sparkle on top."""
    out = []
    pop = sweep_sine(secs(0.09), 380.0, 1300.0, 0.02, 0.03, amp=0.7)
    mix_into(out, pop)
    mix_into(out, ins.marimba(nn("G5"), 0.35), secs(0.005), 0.55)
    mix_into(out, ins.marimba(nn("D6"), 0.35), secs(0.045), 0.5)
    mix_into(out, ins.bell(nn("G7"), 0.25, 0.6), secs(0.05), 0.12)
    return out


def lock_crash():
    """A lock springing open: a short metal clunk, a latch tick and a light
    rattle of links."""
    out = []
    clunk = fm_tone(secs(0.35), 260.0, 1.41, 2.2, 0.05, 0.09, amp=0.8)
    mix_into(out, attack_release(clunk, 0.001, 0.03))
    latch = Biquad("bp", 2600.0, 2.0).run(noise(secs(0.02), 71))
    mix_into(out, _env_decay(latch, 0.004), 0, 0.9)
    rnd = random.Random(72)
    for k, note in enumerate(("A6", "E7", "C7", "G7")):
        t = 0.07 + 0.045 * k + 0.01 * rnd.random()
        ting = fm_tone(secs(0.25), 2.0 ** ((nn(note) - 69) / 12.0) * 440.0,
                       2.76, 1.0, 0.03, 0.06, amp=0.22 * (0.85 ** k))
        mix_into(out, attack_release(ting, 0.001, 0.03), secs(t))
    return out


def ice_crash():
    """Ice cracking: a brief crisp crunch and a scatter of glassy tinkles."""
    out = [0.0] * secs(0.75)
    crunch = Biquad("bp", 3200.0, 0.8).run(noise(secs(0.16), 81))
    crunch = one_pole_lp(crunch, 7000.0)
    mix_into(out, attack_release(_env_decay(crunch, 0.035), 0.001, 0.02), 0, 0.9)
    body = sweep_sine(secs(0.08), 900.0, 500.0, 0.03, 0.025, amp=0.25)
    mix_into(out, body)
    rnd = random.Random(82)
    scale = [nn(x) for x in ("C7", "D7", "E7", "G7", "A6", "C6", "E6", "G6")]
    for k in range(9):
        t = 0.01 + 0.3 * (k / 9.0) ** 1.3 + 0.015 * rnd.random()
        f = 440.0 * 2.0 ** ((rnd.choice(scale) - 69) / 12.0)
        ting = fm_tone(secs(0.3), f, 2.41, 0.6, 0.02, 0.07 + 0.05 * rnd.random(),
                       amp=0.3 * (0.88 ** k))
        mix_into(out, attack_release(ting, 0.001, 0.03), secs(t))
    return out


def win():
    """Cheerful fanfare: a rising mallet arpeggio that lands on a ringing
    major chord with bells and a sparkle run."""
    out = []
    arp = ["C5", "E5", "G5", "C6", "E6"]
    for k, name in enumerate(arp):
        t = 0.1 * k
        mix_into(out, ins.marimba(nn(name), 0.6), secs(t), 0.6)
        mix_into(out, ins.bell(nn(name) + 12, 0.5, 0.7), secs(t), 0.12)
    land = 0.55
    for name in ("C5", "E5", "G5", "C6"):
        mix_into(out, ins.epiano(nn(name), 1.2), secs(land), 0.28)
        mix_into(out, ins.marimba(nn(name), 1.2), secs(land), 0.25)
    mix_into(out, ins.bell(nn("G6"), 1.6), secs(land), 0.22)
    mix_into(out, ins.bell(nn("C7"), 1.5), secs(land + 0.02), 0.15)
    for k, name in enumerate(("C7", "D7", "E7", "G7", "A7", "C8")):
        mix_into(out, ins.bell(nn(name), 0.5, 0.5), secs(land + 0.25 + 0.05 * k),
                 0.07 * (0.9 ** k))
    bass = ins.bass(nn("C3"), 1.3)
    mix_into(out, bass, secs(land), 0.35)
    out.extend([0.0] * secs(0.1))
    return out


def _soft_horn(freq, n, vib_from=None, glide_to=None):
    """Muted cartoon horn: a few soft harmonics, optional wobble and droop."""
    out = [0.0] * n
    ph = 0.0
    for i in range(n):
        t = i / SR
        f = freq
        if glide_to is not None and t > 0.45:
            f = glide_to + (freq - glide_to) * math.exp(-(t - 0.45) / 0.25)
        if vib_from is not None and t > vib_from:
            f *= 1.0 + 0.012 * math.sin(2 * math.pi * 5.5 * (t - vib_from))
        ph += 2 * math.pi * f / SR
        s = math.sin(ph) + 0.35 * math.sin(2 * ph) + 0.16 * math.sin(3 * ph) \
            + 0.06 * math.sin(4 * ph)
        out[i] = s
    return attack_release(out, 0.03, 0.08)


def lose():
    """Gentle 'aww': four falling notes, the last one wobbling down."""
    out = []
    notes = (("G4", 0.0, 0.3), ("F#4", 0.32, 0.3), ("F4", 0.64, 0.3),
             ("E4", 0.96, 0.95))
    for k, (name, t, d) in enumerate(notes):
        f = 440.0 * 2.0 ** ((nn(name) - 69) / 12.0)
        last = k == len(notes) - 1
        tone = _soft_horn(f, secs(d), vib_from=0.15 if last else None,
                          glide_to=f * 0.9 if last else None)
        mix_into(out, tone, secs(t), 0.5)
        mix_into(out, ins.marimba(nn(name) - 12, 0.4), secs(t), 0.3)
    out = one_pole_lp(out, 3000.0)
    out.extend([0.0] * secs(0.05))
    return out


def star_in():
    """Magic twinkle: a quick rising bell run over a soft airy swish."""
    out = [0.0] * secs(0.95)
    air = one_pole_lp(noise(secs(0.45), 91), 6000.0)
    swish = svf_sweep(air, 1500.0, 7000.0, 0.2, q=2.0)
    swish = attack_release(swish, 0.15, 0.25)
    mix_into(out, swish, 0, 0.12)
    for k, name in enumerate(("C6", "E6", "G6", "A6", "C7", "E7")):
        mix_into(out, ins.bell(nn(name), 0.6, 0.8), secs(0.045 * k),
                 0.28 * (0.92 ** k))
    mix_into(out, ins.bell(nn("G7"), 0.65, 0.6), secs(0.3), 0.1)
    return out


def fire():
    """Lightning streak: a bright zip that rises and fizzles, over a rushing
    swoosh."""
    n = secs(0.6)
    out = [0.0] * n
    air = one_pole_lp(one_pole_lp(noise(n, 101), 5000.0), 5000.0)
    rush = svf_sweep(air, 400.0, 4500.0, 0.12, q=1.6)
    rush = attack_release(_env_decay(rush, 0.2), 0.02, 0.2)
    mix_into(out, rush, 0, 0.6)
    zip_ = [0.0] * secs(0.35)
    ph = 0.0
    for i in range(len(zip_)):
        t = i / SR
        f = 300.0 + 1700.0 * (1.0 - math.exp(-t / 0.08))
        ph += 2 * math.pi * f / SR
        zip_[i] = math.sin(ph + 1.2 * math.exp(-t / 0.15) * math.sin(2.0 * ph))
    zip_ = attack_release(_env_decay(zip_, 0.12), 0.004, 0.08)
    mix_into(out, zip_, 0, 0.4)
    crackle = Biquad("bp", 4500.0, 1.5).run(noise(secs(0.25), 102))
    rnd = random.Random(103)
    for i in range(len(crackle)):       # sparse crackle = sparks
        crackle[i] *= 1.0 if rnd.random() < 0.08 else 0.15
    mix_into(out, attack_release(_env_decay(crackle, 0.07), 0.002, 0.05),
             secs(0.08), 0.25)
    return out


def gun():
    """Toy blaster 'pew': a quick downward FM sweep with a puff of air."""
    n = secs(0.28)
    out = [0.0] * n
    ph = 0.0
    for i in range(n):
        t = i / SR
        f = 260.0 + 1500.0 * math.exp(-t / 0.05)
        ph += 2 * math.pi * f / SR
        out[i] = math.sin(ph + 0.9 * math.exp(-t / 0.03) * math.sin(ph)) \
            * math.exp(-t / 0.08)
    out = attack_release(out, 0.002, 0.06)
    puff = one_pole_lp(noise(secs(0.06), 111), 2500.0)
    mix_into(out, attack_release(_env_decay(puff, 0.015), 0.001, 0.02), 0, 0.3)
    return out


def bomb_sound():
    """Cartoon bomb: a round thump with a warm, rolled-off rumble."""
    n = secs(1.0)
    out = [0.0] * n
    thump = sweep_sine(secs(0.6), 220.0, 45.0, 0.05, 0.18, amp=0.8)
    thump = soft_clip(thump, 2.2)
    mix_into(out, attack_release(thump, 0.001, 0.1))
    pop = sweep_sine(secs(0.2), 520.0, 160.0, 0.03, 0.05, amp=0.5)
    mix_into(out, attack_release(pop, 0.001, 0.05))
    rumble = svf_sweep(noise(n, 121), 2500.0, 180.0, 0.12, q=0.8, mode="lp")
    rumble = attack_release(_env_decay(rumble, 0.22), 0.003, 0.3)
    mix_into(out, rumble, 0, 0.9)
    # a second smaller puff so it 'blooms' rather than just hits
    puff = svf_sweep(noise(secs(0.5), 122), 900.0, 200.0, 0.1, q=0.7, mode="lp")
    puff = attack_release(_env_decay(puff, 0.12), 0.02, 0.15)
    mix_into(out, puff, secs(0.07), 0.5)
    return out


def swap_back():
    """A refused swap: a soft, low wooden 'bup-bup' as the pieces slide home,
    two muffled notes a fourth apart, falling, rolled off at the top so it
    never sounds like an error buzzer."""
    out = []
    mix_into(out, ins.marimba(nn("A4"), 0.16), 0, 0.6)
    mix_into(out, ins.marimba(nn("E4"), 0.18), secs(0.075), 0.55)
    thud = sweep_sine(secs(0.06), 300.0, 180.0, 0.004, 0.03, amp=0.25)
    mix_into(out, thud, secs(0.075))
    out = one_pole_lp(one_pole_lp(out, 1800.0), 2200.0)
    out.extend([0.0] * secs(0.03))
    return out


# The cascade chimes climb the C major pentatonic scale, one note a step.
CHIME_NOTES = ("C6", "D6", "E6", "G6", "A6", "C7")


def cascade_chime(step):
    """Cascade step `step` (1 and up) of one turn: a short, round bell on the
    step's note with a soft mallet under it, a fifth above as a glint."""
    note = nn(CHIME_NOTES[step - 1])

    def build():
        out = []
        mix_into(out, ins.bell(note, 0.5, 0.55), 0, 0.45)
        mix_into(out, ins.marimba(note - 12, 0.35), 0, 0.35)
        mix_into(out, ins.bell(note + 7, 0.3, 0.4), secs(0.02), 0.08)
        return out
    return build


def _clock_tick(midi, length, body_tau, tap_gain):
    """One clock tick: a small, high wooden knock that dies in a few tens of
    milliseconds (drier than the button's tock), a hint of its lower body
    under it and a short band-passed tap for the edge, rolled off at the top
    so a run of them stays soft."""
    n = secs(length)
    f = midi_hz(midi)
    out = [0.0] * n
    add_partial(out, 0, n, f, 1.0, body_tau)
    add_partial(out, 0, n, f * 2.71, 0.3, body_tau * 0.4)
    add_partial(out, 0, n, f * 0.5, 0.25, body_tau * 0.6)
    tap = Biquad("bp", 3800.0, 1.5).run(noise(secs(0.004), midi))
    mix_into(out, _env_decay(tap, 0.0012), 0, tap_gain)
    out = one_pole_lp(out, 6000.0)
    return attack_release(out, 0.0006, 0.012)


def clock_tick():
    """The low-time warning's tick, once a second of the clock's last ten:
    a soft, dry knock on B6, a little higher than the button's tock."""
    return _clock_tick(nn("B6"), 0.07, 0.010, 0.25)


def clock_tick_urgent():
    """The tick of the clock's last three seconds: the same knock a fourth
    higher (E7), a touch longer and with a firmer edge."""
    return _clock_tick(nn("E7"), 0.09, 0.013, 0.4)


def reward():
    """A reward handed out: a quick rising mallet arpeggio (G5 C6 E6 G6)
    with bell shadows, landing on a ringing C7 bell with two sparkles."""
    out = []
    for k, name in enumerate(("G5", "C6", "E6", "G6")):
        t = 0.06 * k
        mix_into(out, ins.marimba(nn(name), 0.3), secs(t), 0.5)
        mix_into(out, ins.bell(nn(name) + 12, 0.3, 0.5), secs(t), 0.1)
    land = 0.24
    mix_into(out, ins.bell(nn("C7"), 0.48, 0.7), secs(land), 0.55)
    mix_into(out, ins.marimba(nn("C6"), 0.45), secs(land), 0.3)
    for k, name in enumerate(("E7", "G7")):
        mix_into(out, ins.bell(nn(name), 0.3, 0.5), secs(land + 0.08 + 0.06 * k), 0.08)
    out.extend([0.0] * secs(0.02))
    return out


# (file name = SoundController operation, builder, what it sounds like[, dB
# under the common loudness])
EFFECTS = [
    ("Click", click, "soft wooden tock with a bubbly lift"),
    ("JewelCrash", jewel_crash, "bubble pop under two bright mallet notes"),
    ("LockCrash", lock_crash, "metal clunk, latch tick and a rattle of links"),
    ("IceCrash", ice_crash, "crisp crunch and a scatter of glassy tinkles"),
    ("Win", win, "rising mallet arpeggio landing on a ringing C major chord"),
    ("Lose", lose, "gentle falling 'aww' of four soft horn notes"),
    ("StarIn", star_in, "quick rising bell twinkle over an airy swish"),
    ("Fire", fire, "lightning zip rising over a rushing swoosh with sparks"),
    ("Gun", gun, "toy blaster 'pew' with a puff of air"),
    ("Boom", bomb_sound, "round cartoon thump with a warm rumble"),
    ("SwapBack", swap_back, "soft low wooden 'bup-bup' falling a fourth", 6.0),
] + [("Chime%d" % k, cascade_chime(k), "round bell on %s with a soft mallet under it"
      % CHIME_NOTES[k - 1], 4.0) for k in range(1, len(CHIME_NOTES) + 1)] + [
    ("Tick", clock_tick, "soft dry wooden clock tick on B6", 6.0),
    ("TickUrgent", clock_tick_urgent, "the clock tick a fourth higher, a little firmer", 3.0),
    ("Reward", reward, "rising mallet arpeggio with bells onto a ringing C7 bell"),
]


def level_offset(entry):
    """How many dB an effect sits under the common loudness (0 for most)."""
    return entry[3] if len(entry) > 3 else 0.0


def render(builder):
    # a gentle top roll-off keeps every clip free of fizz on small speakers
    clip = Biquad("lp", 11000.0, 0.6).run(builder())
    return fade_edges(clip, 0.002, 0.02)
