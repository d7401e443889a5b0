#!/usr/bin/env python3
"""Runs the game in a window under a virtual X server and summarises its frame log.

  scripts/frame-stats.py [--game build/release/app/zooswap] [--scene NAME]
                         [--size WxH] [--seconds S] [--settle S] [--drag]
                         [--log FILE]

  scripts/frame-stats.py --summarise FILE

With --size the X screen has that size and the game fills it (--fullscreen);
otherwise the window is the game's own 480 x 800. --drag scrolls by dragging
the pointer up and down the middle of the window (the map). The software
renderer is used (SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0).

Frame log lines: time_ns wall_us cpu_us changed|still. The summary counts
changed and still frames and gives the wall and CPU cost of changed frames
(median, 95th percentile, maximum, how many over 33 ms), after the settle time.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools", "perf"))
from xvfb import start_xvfb  # noqa: E402



def read_log(path):
    frames = []
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) == 4:
                frames.append((int(parts[0]), int(parts[1]) / 1000, int(parts[2]) / 1000,
                               parts[3] == "changed"))
    return frames


def pct(values, p):
    return values[min(len(values) - 1, int(len(values) * p))]


def summarise(frames, since_ns=0):
    frames = [f for f in frames if f[0] >= since_ns]
    changed = [f for f in frames if f[3]]
    print(f"frames {len(frames)}: changed {len(changed)}, still {len(frames) - len(changed)}")
    if not changed:
        return
    for name, index in (("wall", 1), ("cpu", 2)):
        v = sorted(f[index] for f in changed)
        over = sum(1 for x in v if x > 33)
        print(f"changed frames, {name} ms: median {statistics.median(v):.2f}, "
              f"p95 {pct(v, 0.95):.2f}, max {v[-1]:.2f}, over 33 ms {over}")
    still = sorted(f[2] for f in frames if not f[3])
    if still:
        print(f"still frames, cpu ms: median {statistics.median(still):.3f}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", default=os.path.join(ROOT, "build/release/app/zooswap"))
    ap.add_argument("--scene", default="HomeScene")
    ap.add_argument("--size")
    ap.add_argument("--seconds", type=float, default=8)
    ap.add_argument("--settle", type=float, default=0)
    ap.add_argument("--drag", action="store_true")
    ap.add_argument("--log")
    ap.add_argument("--summarise")
    a = ap.parse_args()
    if a.summarise:
        summarise(read_log(a.summarise))
        return
    xvfb, display = start_xvfb(a.size or "1024x900")
    try:
        with tempfile.TemporaryDirectory() as tmp:
            log = a.log or os.path.join(tmp, "frames.txt")
            env = dict(os.environ, DISPLAY=display, SDL_RENDER_DRIVER="software",
                       SDL_FRAMEBUFFER_ACCELERATION="0", SDL_AUDIODRIVER="dummy",
                       ZOOSWAP_DATA_DIR=tmp)
            args = [a.game, "--scene", a.scene, "--frame-log", log]
            if a.size:
                args.append("--fullscreen")
            start = time.monotonic_ns()
            game = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
            end = time.monotonic() + a.seconds
            if a.drag:
                time.sleep(min(3, a.seconds / 2))
                w, h = (int(x) for x in (a.size or "480x800").split("x"))
                x = w // 2
                window = subprocess.run(["xdotool", "search", "--sync", "--name", "Zoo Swap"],
                                        env=env, capture_output=True, text=True,
                                        timeout=20).stdout.split()[0]
                xdo = ["xdotool"]
                while time.monotonic() < end:
                    for y0, y1 in ((h * 3 // 4, h // 4), (h // 4, h * 3 // 4)):
                        cmds = xdo + ["mousemove", "--window", window, str(x), str(y0),
                                      "mousedown", "1"]
                        steps = 20
                        for i in range(1, steps + 1):
                            cmds += ["mousemove", "--window", window, str(x),
                                     str(y0 + (y1 - y0) * i // steps), "sleep", "0.016"]
                        cmds += ["mouseup", "1"]
                        subprocess.run(cmds, env=env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            else:
                time.sleep(max(0.0, end - time.monotonic()))
            game.terminate()
            game.wait(10)
            frames = read_log(log)
            if frames:
                print(f"first frame {(frames[0][0] - start) / 1e6:.0f} ms after exec")
            summarise(frames, start + int(a.settle * 1e9))
    finally:
        xvfb.terminate()
        xvfb.wait(10)


if __name__ == "__main__":
    main()
