#!/usr/bin/env python3
"""Writes the level maps, the goal table and the level table of the docs.

    python3 tools/levelgen/levelgen.py          # from the repository root

Outputs (all committed; the game never runs this program):
  assets/Maps/1.txt .. assets/Maps/100.txt, assets/Maps/classic.txt
  assets/ExcelAsset/CheckpointsConditionsExcelData.csv
  the per-level table in docs/levels.md (between the level-table markers;
  the bot columns already filled in there are kept)

Input besides the level list: tools/levelgen/measured_times.json, the clock
the level bot (tools/levelbot, playing the real game at a steady pace) used
in each won game of each level and the least clock that wins it; the clocks
are set from it.

The output is the same on every run: every random draw comes from a
generator seeded with the level number.
"""

import argparse
import json
import math
import multiprocessing
import os
import re
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import levels  # noqa: E402
import shapes  # noqa: E402
import sim  # noqa: E402

W, H = 7, 9
LEVEL_COUNT = 100
TABLE_ROWS = 102  # goals of level N on row id N, time of level N on row id N + 1
NICE_COUNTS = [8, 10, 12, 15, 18, 20, 22, 25, 28, 30, 32, 35, 38, 40, 42, 45, 48, 50,
               55, 60, 65, 70, 75, 80, 90, 100]
SEARCH_GAMES = 24
FINAL_GAMES = 48
MIN_TIME, MAX_TIME = 30, 270

ROLE_EFFORT = {"teach": 0.7, "rest": 0.65, "build": 1.0, "peak": 1.25}
ROLE_SLACK = {"teach": 0.35, "rest": 0.35, "build": 0.0, "peak": -0.1}

# Clocks from the bot's measurements: the clock is the bot's median clear
# time times the level's clock factor, at least the clock that wins the
# level's share of its measured games (WIN_FLOOR), rounded up to 5 s.
MEASURED_TIMES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "measured_times.json")
# The factor of a build level, at the first and last level of each band.
BAND_FACTOR = {1: (3.7, 3.4), 2: (2.9, 2.1), 3: (1.9, 1.45), 4: (1.4, 1.2)}
ROLE_FACTOR = {"teach": 0.4, "rest": 0.4, "build": 0.0, "peak": -0.15}
LAST_BAND_PEAK_FACTOR = -0.1  # on top of the peak's, in the last band
# The share of its measured games a level's clock wins: all of them, but for
# the build levels and peaks of the last two bands.
WIN_FLOOR = {(3, "build"): 0.95, (3, "peak"): 0.9, (4, "build"): 0.9, (4, "peak"): 0.8}
# A measured game is won by a clock above the most it ever spent; the clock
# keeps a second more.
NEED_MARGIN = 1.0

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TABLE_BEGIN = "<!-- level-table:begin -->"
TABLE_END = "<!-- level-table:end -->"


def band(level):
    if level <= 24:
        return 1
    if level <= 49:
        return 2
    if level <= 89:
        return 3
    return 4


def target_effort(level, role):
    """Seconds the steady player should need for the goals."""
    t = (level - 1) / (LEVEL_COUNT - 1)
    return (20.0 + 110.0 * t ** 0.9) * ROLE_EFFORT[role]


def tightness(level, role):
    """Clock time as a multiple of the steady player's clear time.

    Three stars need more than 66 % of the clock left, that is a clock of
    about three times the clear time; the curve starts above that and ends
    near 1.4, where the steady player wins with one or two stars."""
    t = (level - 1) / (LEVEL_COUNT - 1)
    return 3.3 - 1.9 * t + ROLE_SLACK[role]


BAND_RANGE = {1: (1, 24), 2: (25, 49), 3: (50, 89), 4: (90, 100)}


def clock_factor(level, role):
    """The clock as a multiple of the bot's median clear time.

    Three stars need more than 66 % of the clock left, a factor above 1 / 0.34
    = 2.94; two stars a factor above 1.49.  The first band stays above three
    stars on every role, the second falls from three to two stars, the third
    from two stars towards one on its peaks, and the last band is the
    tightest.  Where time pieces pay for much of a level's clock, the win
    floor of measured_clock sets the clock instead."""
    b = band(level)
    first, last = BAND_RANGE[b]
    hi, lo = BAND_FACTOR[b]
    f = hi + (lo - hi) * (level - first) / (last - first)
    f += ROLE_FACTOR[role]
    if role == "peak" and b == 4:
        f += LAST_BAND_PEAK_FACTOR
    return f


def load_measured(path=MEASURED_TIMES):
    """{level: (clock used on each of the bot's wins, least clock that wins each)}.

    Time pieces add to the clock during a game, so the clock a game used in
    the end ("used", the time added counted off) can be far less than the
    clock it needs not to run out on the way ("need"). Empty without the file;
    a measurement without "need" stands for both."""
    if not os.path.exists(path):
        return {}
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    out = {}
    for k, v in data["levels"].items():
        if v["used"]:
            out[int(k)] = (sorted(v["used"]), sorted(v.get("need", v["used"])))
    return out


def measured_clock(level, role, measured):
    """The clock of a level from the bot's clear times and the clocks its games need."""
    used, need = measured
    clear = statistics.median(used)
    share = WIN_FLOOR.get((band(level), role), 1.0)
    floor = need[min(len(need) - 1, math.ceil(share * len(need)) - 1)] + NEED_MARGIN
    clock = 5 * math.ceil(max(clear * clock_factor(level, role), floor) / 5)
    return max(MIN_TIME, min(MAX_TIME, clock))


# ----- maps ---------------------------------------------------------------------


def idx(x, y):
    return x * H + y


def build_cells(shape_name, special):
    rows = shapes.SHAPES[shape_name]
    cells = [0] * (W * H)
    for r, line in enumerate(rows):
        y = H - 1 - r
        for x, ch in enumerate(line):
            cells[idx(x, y)] = 1 if ch == "#" else 0
    for code, points in special.items():
        for x, y in points:
            if not (0 <= x < W and 0 <= y < H):
                raise ValueError("special cell (%d, %d) is off the board" % (x, y))
            if cells[idx(x, y)] == 0:
                raise ValueError("special cell (%d, %d) lies on a hole" % (x, y))
            if cells[idx(x, y)] != 1:
                raise ValueError("special cell (%d, %d) given twice" % (x, y))
            cells[idx(x, y)] = code
    return cells


def map_text(cells):
    lines = []
    for y in range(H - 1, -1, -1):
        lines.append("\t".join(str(cells[idx(x, y)]) for x in range(W)))
    return "\n".join(lines) + "\n"


def count_code(cells, code):
    return sum(1 for c in cells if c == code)


def line_windows(cells):
    """Every stretch of three plain cells in a row or a column."""
    out = []
    for x in range(W):
        for y in range(H):
            if x + 2 < W and all(cells[idx(x + k, y)] == 1 for k in range(3)):
                out.append({idx(x + k, y) for k in range(3)})
            if y + 2 < H and all(cells[idx(x, y + k)] == 1 for k in range(3)):
                out.append({idx(x, y + k) for k in range(3)})
    return out


def hit_lines(cells, i):
    """How many plain three-cell stretches would hit the piece on cell i."""
    near = set(sim.NEIGHBOURS[i])
    return sum(1 for w in line_windows(cells) if w & near)


def check_board(name, cells):
    """Structural rules every shipped board keeps."""
    problems = []
    if any(c < 0 or c > 6 for c in cells):
        problems.append("cell code outside 0..6")
    plain = count_code(cells, 1)
    if plain < 25:
        problems.append("only %d plain cells" % plain)
    for i, c in enumerate(cells):
        if c >= 2:
            x, y = divmod(i, H)
            if not any(cells[n] == 1 for n in sim.NEIGHBOURS[i]):
                problems.append("special piece at (%d, %d) has no plain neighbour" % (x, y))
    # A special piece is hit only by lines next to it: it needs enough
    # three-cell stretches of plain cells touching its neighbours.  Goal
    # pieces need more of them than plain obstacles, frozen ones the most.
    for i, c in enumerate(cells):
        if c >= 2:
            x, y = divmod(i, H)
            need = {5: 4, 6: 5}.get(c, 2)
            have = hit_lines(cells, i)
            if have < need:
                problems.append("special piece at (%d, %d) has %d lines to be hit from, needs %d"
                                % (x, y, have, need))
    # The largest group of plain cells joined side by side must be roomy
    # enough that lines and moves exist wherever the kinds fall.
    seen = set()
    largest = 0
    for i, c in enumerate(cells):
        if c != 1 or i in seen:
            continue
        stack, size = [i], 0
        seen.add(i)
        while stack:
            j = stack.pop()
            size += 1
            for n in sim.NEIGHBOURS[j]:
                if cells[n] == 1 and n not in seen:
                    seen.add(n)
                    stack.append(n)
        largest = max(largest, size)
    if largest < 10:
        problems.append("largest plain area has %d cells" % largest)
    if problems:
        raise ValueError("%s: %s" % (name, "; ".join(problems)))


def check_teaching(plan):
    """Each special code first appears on a level where it is the only one."""
    seen = set()
    for n, lv in enumerate(plan, start=1):
        codes = set(lv["special"])
        new = codes - seen
        if new and len(codes) > 1:
            raise ValueError("level %d brings code %s in among others" % (n, sorted(new)))
        seen |= codes


# ----- goals and times ----------------------------------------------------------


def special_goals(lv, cells):
    goals = {}
    if lv["layered"]:
        # One hit on a four-layer piece counts.  Outside the teaching level
        # a quarter of them may stay whole, so one piece tucked away in a
        # corner does not decide the level.
        n = count_code(cells, 5)
        goals[7] = n if lv["role"] == "teach" else n - n // 4
    if lv["frozen"]:
        # Three hits free a frozen piece; asking for about two thirds of
        # them spares the player a hunt for the last one in a corner.
        n = count_code(cells, 6)
        goals[8] = n - n // 3
    return goals


def median_time(cells, animals, goals, games, seed):
    return statistics.median(sim.clear_times(cells, animals, goals, games, seed))


def design_level(args):
    number, lv, measured = args
    cells = build_cells(lv["shape"], lv["special"])
    check_board("level %d" % number, cells)
    animals = lv["animals"]
    if not animals or len(set(animals)) != len(animals) or any(a < 0 or a > 6 for a in animals):
        raise ValueError("level %d: animal goals must be distinct kinds 0..6" % number)
    fixed = special_goals(lv, cells)
    if len(animals) + len(fixed) > 5:
        raise ValueError("level %d: more than five goals" % number)
    effort = target_effort(number, lv["role"])
    seed = number * 7919

    def goals_for(count):
        g = {a: count for a in animals}
        g.update(fixed)
        return g

    lo, hi = 0, len(NICE_COUNTS) - 1
    while lo < hi:
        mid = (lo + hi) // 2
        if median_time(cells, animals, goals_for(NICE_COUNTS[mid]), SEARCH_GAMES, seed) < effort:
            lo = mid + 1
        else:
            hi = mid
    best = lo
    if lo > 0:
        below = median_time(cells, animals, goals_for(NICE_COUNTS[lo - 1]), SEARCH_GAMES, seed)
        at = median_time(cells, animals, goals_for(NICE_COUNTS[lo]), SEARCH_GAMES, seed)
        if abs(below - effort) < abs(at - effort):
            best = lo - 1
    count = NICE_COUNTS[best]
    goals = goals_for(count)
    times = sorted(sim.clear_times(cells, animals, goals, FINAL_GAMES, seed + 1))
    clear = statistics.median(times)
    slow = times[int(0.9 * (len(times) - 1))]
    # The slow tail (nine games in ten are faster) still gets to finish.
    clock = 5 * round(max(clear * tightness(number, lv["role"]), slow) / 5)
    clock = max(MIN_TIME, min(MAX_TIME, clock))
    bot_clear = None
    if measured:
        # The bot's measured clear times replace the model's for the clock.
        clock = measured_clock(number, lv["role"], measured)
        bot_clear = statistics.median(measured[0])
    conditions = ["%dC%d" % (a, count) for a in animals]
    conditions += ["%dC%d" % (code, n) for code, n in sorted(fixed.items())]
    return {
        "number": number,
        "cells": cells,
        "conditions": conditions,
        "kinds": len(animals) + 2,
        "time": clock,
        "clear": clear,
        "bot_clear": bot_clear,
        "slow": slow,
        "effort": effort,
        "lv": lv,
    }


# ----- writers ------------------------------------------------------------------


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def goal_table_text(results):
    by_level = {r["number"]: r for r in results}
    out = [
        "# Zoo Swap level goals and clocks. Written by tools/levelgen/levelgen.py; edit the",
        "# level list there, not this file.",
        "# Rows are found by their id:",
        "#   the goals of level N are on the row with id N;",
        "#   the clock of level N is the time on the row with id N + 1.",
        "# So the time on a row belongs to the level before it; row 1's time is unused.",
        "# A condition <code>C<count> asks for <count> pieces of goal code <code>:",
        "#   0-6 an animal kind, 7 layered pieces (first hit on a four-layer piece),",
        "#   8 frozen pieces (released from the ice).",
        "id,condition1,condition2,condition3,condition4,condition5,time",
    ]
    for r in range(TABLE_ROWS):
        level = r + 1
        conditions = by_level[level]["conditions"] if level in by_level else []
        conditions = conditions + [""] * (5 - len(conditions))
        if r == 0:
            time = 0
        elif r in by_level:
            time = by_level[r]["time"]
        else:
            time = by_level[LEVEL_COUNT]["time"]
        out.append(",".join([str(level)] + conditions + [str(time)]))
    return "\n".join(out) + "\n"


def special_summary(cells):
    parts = []
    for code in range(2, 7):
        n = count_code(cells, code)
        if n:
            parts.append("c%dx%d" % (code, n))
    return " ".join(parts) if parts else "-"


def level_table(results, old_rows):
    head = ("| Level | Band | Role | Shape | Kinds | Goals | Time (s) | Special cells "
            "| Model clear (s) | Bot clear (s) | bot win rate | median time left |")
    lines = [head, "|---|---|---|---|---|---|---|---|---|---|---|---|"]
    for r in results:
        n = r["number"]
        bot = old_rows.get(n, ("-", "-"))
        bot_clear = "-" if r["bot_clear"] is None else "%.0f" % r["bot_clear"]
        lines.append("| %d | %d | %s | %s | %d | %s | %d | %s | %.0f | %s | %s | %s |" % (
            n, band(n), r["lv"]["role"], r["lv"]["shape"], r["kinds"],
            " ".join(r["conditions"]), r["time"], special_summary(r["cells"]), r["clear"],
            bot_clear, bot[0], bot[1]))
    return "\n".join(lines)


def read_bot_columns(doc):
    rows = {}
    m = re.search(re.escape(TABLE_BEGIN) + "(.*?)" + re.escape(TABLE_END), doc, re.S)
    if not m:
        return rows
    for line in m.group(1).splitlines():
        fields = [f.strip() for f in line.strip().strip("|").split("|")]
        if len(fields) >= 11 and fields[0].isdigit():
            rows[int(fields[0])] = (fields[-2], fields[-1])
    return rows


def update_doc(path, results):
    doc = open(path, encoding="utf-8").read() if os.path.exists(path) else ""
    table = level_table(results, read_bot_columns(doc))
    block = TABLE_BEGIN + "\n" + table + "\n" + TABLE_END
    if TABLE_BEGIN in doc and TABLE_END in doc:
        doc = re.sub(re.escape(TABLE_BEGIN) + ".*?" + re.escape(TABLE_END),
                     lambda _: block, doc, flags=re.S)
    else:
        doc = doc + ("\n" if doc else "") + block + "\n"
    write(path, doc)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", default=ROOT, help="repository root")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--only-check", action="store_true",
                    help="check the level list and the boards, write nothing")
    opts = ap.parse_args()

    plan = levels.LEVELS
    if len(plan) != LEVEL_COUNT:
        raise SystemExit("the level list has %d levels" % len(plan))
    check_teaching(plan)
    classic = build_cells(levels.CLASSIC["shape"], {})
    check_board("classic", classic)
    if opts.only_check:
        bad = 0
        for n, lv in enumerate(plan, start=1):
            try:
                check_board("level %d" % n, build_cells(lv["shape"], lv["special"]))
            except ValueError as e:
                print(e)
                bad += 1
        print("level list ok" if not bad else "%d levels to fix" % bad)
        return

    measured = load_measured()
    work = [(n, lv, measured.get(n)) for n, lv in enumerate(plan, start=1)]
    if opts.jobs > 1:
        with multiprocessing.Pool(opts.jobs) as pool:
            results = pool.map(design_level, work, chunksize=1)
    else:
        results = [design_level(w) for w in work]

    maps = os.path.join(opts.root, "assets", "Maps")
    for r in results:
        write(os.path.join(maps, "%d.txt" % r["number"]), map_text(r["cells"]))
    write(os.path.join(maps, "classic.txt"), map_text(classic))
    write(os.path.join(opts.root, "assets", "ExcelAsset", "CheckpointsConditionsExcelData.csv"),
          goal_table_text(results))
    update_doc(os.path.join(opts.root, "docs", "levels.md"), results)
    for r in results:
        bot = "-" if r["bot_clear"] is None else "%5.1f" % r["bot_clear"]
        print("%3d %-15s %-5s kinds %d  effort %5.1f clear %5.1f slow %5.1f bot %s time %3d  %s" % (
            r["number"], r["lv"]["shape"], r["lv"]["role"], r["kinds"], r["effort"], r["clear"],
            r["slow"], bot, r["time"], " ".join(r["conditions"])))


if __name__ == "__main__":
    main()
