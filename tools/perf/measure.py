#!/usr/bin/env python3
"""Measures the running game under a virtual X server (Xvfb).

  tools/perf/measure.py [--game build/rel/app/zooswap] [--quick]

Figures, each from a fresh process with SDL_RENDER_DRIVER=software,
SDL_FRAMEBUFFER_ACCELERATION=0 and SDL_AUDIODRIVER=dummy:
  idle    CPU of one core over 20 s on a still screen ("DemoStill"), after a
          5 s settle, from utime + stime in /proc/PID/stat; peak RSS (VmHWM)
  pacing  intervals between presented frames on a moving screen ("Demo")
          over 20 s after a 5 s settle, from the game's --frame-log
  startup exec to the first presented frame, warm (median of 5 runs)
Only the standard library is used.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
from xvfb import start_xvfb  # noqa: E402



def game_env(display, data_dir):
    env = dict(os.environ)
    env.update(DISPLAY=display, SDL_RENDER_DRIVER="software", SDL_FRAMEBUFFER_ACCELERATION="0",
               SDL_AUDIODRIVER="dummy", ZOOSWAP_DATA_DIR=data_dir)
    return env


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime (fields 14 and 15)


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def presented_stamps(text):
    """Times (steady clock, ns) of the presented frames in a frame log: one line a frame,
    "<steady clock, ns> <wall us> <CPU us> changed|still"; only "changed"
    frames presented a picture. Only complete lines are read."""
    stamps = []
    for line in text.splitlines(keepends=True):
        fields = line.split()
        if not line.endswith("\n") or not fields:
            continue
        if len(fields) >= 4 and fields[3] != "changed":
            continue
        stamps.append(int(fields[0]))
    return stamps


def run_game(game, display, tmp, scene, settle, span, frame_log=None):
    args = [game, "--scene", scene]
    if frame_log:
        args += ["--frame-log", frame_log]
    p = subprocess.Popen(args, env=game_env(display, tmp), stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    time.sleep(settle)
    t0, c0 = time.monotonic(), cpu_ticks(p.pid)
    time.sleep(span)
    t1, c1 = time.monotonic(), cpu_ticks(p.pid)
    rss = peak_rss_mb(p.pid)
    p.terminate()
    code = p.wait(10)
    cpu = (c1 - c0) / os.sysconf("SC_CLK_TCK") / (t1 - t0) * 100
    return cpu, rss, code, t0, t1


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", default=os.path.join(ROOT, "build/rel/app/zooswap"))
    ap.add_argument("--quick", action="store_true", help="2 s settle and 5 s spans")
    a = ap.parse_args()
    settle, span = (2, 5) if a.quick else (5, 20)
    xvfb, display = start_xvfb()
    try:
        with tempfile.TemporaryDirectory() as tmp:
            cpu, rss, code, _, _ = run_game(a.game, display, tmp, "DemoStill", settle, span)
            print(f"idle: cpu {cpu:.2f} % of one core, peak rss {rss:.1f} MB, exit {code}")

            log = os.path.join(tmp, "frames.txt")
            cpu, rss, code, t0, t1 = run_game(a.game, display, tmp, "Demo", settle, span, log)
            with open(log) as f:
                stamps = [t / 1e9 for t in presented_stamps(f.read())]
            window = [s for s in stamps if t0 <= s <= t1]
            gaps = [(b - x) * 1000 for x, b in zip(window, window[1:])]
            gaps.sort()
            late = sum(1 for g in gaps if g > 17.5) / len(gaps) * 100
            print(f"pacing: {len(gaps)} intervals, median {statistics.median(gaps):.3f} ms, "
                  f"above 17.5 ms {late:.2f} %, p99 {gaps[int(len(gaps) * 0.99)]:.2f} ms, "
                  f"max {gaps[-1]:.2f} ms; cpu {cpu:.1f} %, peak rss {rss:.1f} MB, exit {code}")

            starts = []
            for _ in range(6):  # the first run warms the caches and is dropped
                log = os.path.join(tmp, "start.txt")
                if os.path.exists(log):
                    os.remove(log)
                begin = time.monotonic_ns()
                p = subprocess.Popen([a.game, "--frame-log", log], env=game_env(display, tmp),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                first = None
                deadline = time.monotonic() + 10
                while first is None and time.monotonic() < deadline:
                    time.sleep(0.005)
                    with open(log) if os.path.exists(log) else open(os.devnull) as f:
                        # The log is written by lines; a line is complete once flushed.
                        shown = presented_stamps(f.read())
                    if shown:
                        first = shown[0]
                p.terminate()
                p.wait(10)
                if first is not None:
                    starts.append((first - begin) / 1e6)
            warm = starts[1:] or starts
            print(f"startup: exec to first presented frame {statistics.median(warm):.1f} ms "
                  f"(median of {len(warm)} warm runs: {', '.join(f'{s:.0f}' for s in warm)})")
    finally:
        xvfb.terminate()
        xvfb.wait(10)


if __name__ == "__main__":
    main()
