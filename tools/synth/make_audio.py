#!/usr/bin/env python3
"""Renders the game's sound effects and music loops.

    python3 tools/synth/make_audio.py            # everything into assets/
    python3 tools/synth/make_audio.py --effects  # only the effects
    python3 tools/synth/make_audio.py --music    # only the music

Effects: mono 16-bit 44.1 kHz WAV in assets/Sounds/<Operation>.wav.
Music:   stereo 44.1 kHz Ogg Vorbis in assets/Music/{menu,play}.ogg, encoded
         with `oggenc -q 3` from a temporary WAV (fixed stream serials, so
         the same run writes the same bytes).

All effects are matched to one gated loudness; the music sits MUSIC_BELOW
dB under them.  Every file is kept under PEAK_CEILING.  The tool prints a
level and spectrum summary of everything it writes.
"""

import argparse
import os
import pathlib
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import analysis  # noqa: E402
import effects  # noqa: E402
from dsp import SR, db_to_gain, limit, read_wav, write_wav  # noqa: E402

EFFECT_TARGET = -16.0       # gated loudness of every effect, dB
MUSIC_BELOW = 8.0           # music this many dB under the effects
PEAK_CEILING = -1.5         # dBFS, a little under -1 to allow for rounding

ROOT = pathlib.Path(__file__).resolve().parents[2]


def match_level(channels, target):
    """Gain to the target loudness, then limit peaks; repeat since limiting
    takes a little loudness away."""
    ceiling = db_to_gain(PEAK_CEILING)
    for _ in range(4):
        g = db_to_gain(target - analysis.loudness(channels))
        channels = [[v * g for v in ch] for ch in channels]
        channels = limit(channels, ceiling)
        if abs(analysis.loudness(channels) - target) < 0.05:
            break
    # the last gain step may only lower the level, never push a peak over
    pk = max(max(abs(v) for v in ch) for ch in channels)
    if pk > ceiling:
        channels = [[v * ceiling / pk for v in ch] for ch in channels]
    return channels


def summary_line(name, channels, extra=""):
    shares, centroid = analysis.spectrum(channels)
    return ("%-12s %6.2fs  peak %6.2f dBFS  rms %6.2f dBFS  loud %6.2f dB  "
            "bands %s  centroid %5.0f Hz%s" % (
                name, len(channels[0]) / SR, analysis.peak_db(channels),
                analysis.rms_db(channels), analysis.loudness(channels),
                " ".join("%5.1f" % s for s in shares), centroid, extra))


def make_effects(out_dir):
    out_dir.mkdir(parents=True, exist_ok=True)
    print("effects -> %s (target loudness %.1f dB)" % (out_dir, EFFECT_TARGET))
    print("band shares (dB of total): <150 Hz, 150-600, 600-2.5k, 2.5-6k, >6k")
    for index, entry in enumerate(effects.EFFECTS):
        name, builder = entry[0], entry[1]
        clip = effects.render(builder)
        clip = match_level([clip], EFFECT_TARGET - effects.level_offset(entry))
        path = out_dir / (name + ".wav")
        write_wav(path, clip)
        back = read_wav(path)
        first, last = analysis.edge_report(back[0])
        print("%d " % index + summary_line(
            name, back, "  ends %.4f/%.4f" % (first, last)))


def encode_ogg(wav, ogg, serial):
    subprocess.run(["oggenc", "-Q", "-q", "3", "--serial", str(serial),
                    "-o", str(ogg), str(wav)], check=True)


def make_music(out_dir):
    import music
    out_dir.mkdir(parents=True, exist_ok=True)
    target = EFFECT_TARGET - MUSIC_BELOW
    print("music -> %s (target loudness %.1f dB)" % (out_dir, target))
    with tempfile.TemporaryDirectory() as tmp:
        for serial, song in enumerate(music.SONGS, start=1):
            stereo = music.render(song)
            stereo = match_level(stereo, target)
            wav = pathlib.Path(tmp) / (song.name + ".wav")
            write_wav(wav, stereo)
            back = read_wav(wav)
            jump, curve = analysis.seam_report(back)
            print("  " + summary_line(
                song.name, back,
                "  %d bars @ %d bpm, seam jump %.2f slope %.2f" % (
                    song.bars, song.bpm, jump, curve)))
            ogg = out_dir / (song.name + ".ogg")
            encode_ogg(wav, ogg, serial)
            print("  %-12s %d bytes" % (ogg.name, ogg.stat().st_size))
            check_decoded(ogg, pathlib.Path(tmp) / (song.name + ".dec.wav"),
                          len(back[0]))


def check_decoded(ogg, wav, frames):
    """Decodes the written Ogg again (when oggdec is around) and reports
    what the game will hear at the loop point."""
    try:
        subprocess.run(["oggdec", "-Q", "-o", str(wav), str(ogg)], check=True)
    except (OSError, subprocess.CalledProcessError):
        print("  (oggdec not available; decoded check skipped)")
        return
    dec = read_wav(wav)
    jump, curve = analysis.seam_report(dec)
    ends = " ".join("%d|%d" % (round(ch[-1] * 32767), round(ch[0] * 32767))
                    for ch in dec)
    print("  %-12s decoded: %d frames (%s), peak %.2f dBFS, loud %.2f dB, "
          "seam jump %.2f slope %.2f, last|first L,R %s" % (
              ogg.name, len(dec[0]), "exact" if len(dec[0]) == frames else
              "expected %d" % frames, analysis.peak_db(dec),
              analysis.loudness(dec), jump, curve, ends))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--effects", action="store_true", help="only the effects")
    ap.add_argument("--music", action="store_true", help="only the music")
    ap.add_argument("--assets", type=pathlib.Path, default=ROOT / "assets",
                    help="assets folder to write into")
    args = ap.parse_args()
    both = not (args.effects or args.music)
    if args.effects or both:
        make_effects(args.assets / "Sounds")
    if args.music or both:
        make_music(args.assets / "Music")


if __name__ == "__main__":
    main()
