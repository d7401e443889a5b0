"""The hundred levels of level mode and the classic board.

Each level names a board shape (shapes.py), the special pieces laid over
it, its animal goals and whether it asks for layered pieces (goal code 7,
counted on cells of code 5) or frozen pieces (goal code 8, counted on
cells of code 6), and its role in the difficulty curve:

  teach  a new element, shown alone, with an easy clock
  build  an ordinary step up
  peak   the hardest level of a stretch
  rest   the breather after a peak (or the opening level of a band)

Animal goal counts are not written here: the generator sizes them so that
the level takes the steady player model (sim.py) the effort the curve asks
for, and then sets the clock from the effort and the level's tightness.
Coordinates are (x, y): column 0..6 from the left, row 0..8 from the bottom.
"""

W, H = 7, 9


def pts(*xy):
    return list(xy)


def row(y, xs=range(W)):
    return [(x, y) for x in xs]


def col(x, ys):
    return [(x, y) for y in ys]


def mirror(points):
    """The points and their mirror images across the middle column."""
    out = []
    for x, y in points:
        for p in ((x, y), (W - 1 - x, y)):
            if p not in out:
                out.append(p)
    return out


def checker(x0, x1, y0, y1, parity=0):
    return [
        (x, y)
        for x in range(x0, x1 + 1)
        for y in range(y0, y1 + 1)
        if (x + y) % 2 == parity
    ]


def L(shape, role, animals, special=None, layered=False, frozen=False, note=""):
    return {
        "shape": shape,
        "role": role,
        "animals": list(animals),
        "special": special or {},
        "layered": layered,
        "frozen": frozen,
        "note": note,
    }


# Level N is LEVELS[N - 1].
LEVELS = [
    # ---- Band 1, levels 1-24: the meadow ---------------------------------
    L("Meadow", "teach", [2], note="first game: swap to line up three"),
    L("Meadow", "build", [0, 3], note="two goals at once"),
    L("Fenced Field", "teach", [1, 4], note="first holes: the top corners"),
    L("Paddock", "peak", [5, 2, 6], note="three goals, five kinds"),
    L("Pond", "rest", [3], note="a hole in the middle; pieces fall past it"),
    L("Meadow", "teach", [0, 1], {2: row(4)},
      note="first layered piece (one layer): a fence across the middle"),
    L("Diamond", "build", [2, 5],
      {2: pts((1, 1), (5, 1), (2, 4), (3, 4), (4, 4), (1, 7), (5, 7))}),
    L("Twin Pens", "peak", [0, 3, 4]),
    L("Fenced Field", "teach", [1, 6], {3: row(2, range(1, 6)) + row(6, range(1, 6))},
      note="first two-layer pieces"),
    L("Paddock", "rest", [4], {2: row(1, range(1, 6)), 3: pts((3, 4))}),
    L("Corridors", "build", [2, 3, 5], {2: pts((3, 1), (3, 7), (0, 4), (6, 4))}),
    L("Meadow", "teach", [0, 6], {4: pts((2, 4), (4, 4), (3, 3), (3, 5))},
      note="first three-layer pieces, around a free centre"),
    L("Hourglass", "peak", [1, 2, 4], {2: row(7, range(1, 6)), 3: pts((2, 4), (4, 4))}),
    L("Crossroads", "rest", [5]),
    L("Meadow", "teach", [3], {5: pts((1, 2), (5, 2), (3, 4), (1, 6), (5, 6), (3, 0))},
      layered=True, note="first four-layer pieces and the layered-piece goal"),
    L("Pond", "build", [0, 2],
      {5: mirror([(1, 3), (1, 5)]) + pts((3, 1), (3, 7))},
      layered=True, note="layered pieces ring the pond"),
    L("Two Meadows", "peak", [1, 4, 6], {3: pts((2, 4), (4, 4)), 2: pts((3, 4))},
      note="the gate between the meadows is fenced"),
    L("Pillars", "rest", [3, 5]),
    L("Diamond", "build", [0, 6], {5: mirror([(1, 4), (2, 2), (2, 6)]), 3: pts((3, 1), (3, 7))},
      layered=True),
    L("Four Islands", "build", [1, 2, 3], note="four separate islands"),
    L("Comb", "build", [4, 5],
      {2: pts((0, 3), (2, 3), (4, 3), (6, 3)), 3: pts((1, 4), (3, 4), (5, 4))}),
    L("Heart", "peak", [0, 1, 2, 3], {4: mirror([(1, 6), (2, 4)]) + pts((3, 2))}),
    L("Arches", "rest", [6], {5: pts((1, 2), (3, 2), (5, 2), (2, 5), (4, 5))}, layered=True),
    L("Lagoon", "peak", [0, 2, 5],
      {5: mirror([(1, 3), (1, 5)]), 4: pts((3, 1), (3, 7)), 2: mirror([(0, 0), (0, 8)])},
      layered=True, note="first band's finale"),
    # ---- Band 2, levels 25-49: the riverbank -----------------------------
    L("Meadow", "rest", [1, 4], note="second band opens"),
    L("Fenced Field", "teach", [3], {6: pts((2, 3), (4, 3), (3, 5), (3, 1))}, frozen=True,
      note="first frozen pieces and the frozen-piece goal"),
    L("Pond", "build", [0, 5], {6: mirror([(1, 2), (1, 6)])},
      frozen=True),
    L("Towers", "build", [2, 3, 6], {3: row(4, range(2, 5))}),
    L("Paddock", "build", [1], {5: mirror([(2, 2), (2, 6)]), 6: pts((3, 4), (1, 4), (5, 4))},
      layered=True, frozen=True, note="layered and frozen pieces together"),
    L("Corridors", "peak", [0, 4, 5], {2: pts((0, 3), (1, 5), (5, 3), (6, 5), (3, 4))}),
    L("Crossroads", "rest", [6]),
    L("Bridge", "build", [2, 3], {6: pts((2, 4), (4, 4), (3, 6), (1, 7), (5, 7))}, frozen=True),
    L("Stairs", "build", [0, 1, 4], {3: pts((3, 4), (2, 5), (4, 3))}),
    L("Checkered Edge", "build", [5, 6], {5: mirror([(1, 7), (1, 5), (1, 3), (1, 1)])},
      layered=True),
    L("Hourglass", "peak", [1, 2, 3], {6: pts((2, 4), (4, 4)), 3: pts((1, 7), (3, 7), (5, 7))},
      frozen=True),
    L("Two Meadows", "rest", [4, 0]),
    L("Diamond", "build", [2, 6], {4: pts((3, 2), (3, 6)), 5: pts((1, 4), (5, 4), (2, 3), (4, 5))},
      layered=True),
    L("Chevron", "build", [1, 3, 5], {2: pts((3, 5), (3, 1), (2, 2), (4, 2))}),
    L("Twin Pens", "build", [0, 4], {6: mirror([(2, 3), (2, 5), (0, 4)])}, frozen=True),
    L("Four Islands", "peak", [2, 3, 6],
      {5: mirror([(1, 1), (1, 7)]), 2: mirror([(1, 2), (1, 6)])}, layered=True),
    L("Meadow", "rest", [5], {2: checker(1, 5, 3, 5)}),
    L("Heart", "build", [1, 4], {6: pts((1, 6), (5, 6), (3, 4), (3, 2))}, frozen=True),
    L("Lagoon", "build", [0, 2, 3], {3: mirror([(0, 2), (0, 6)]) + pts((3, 1), (3, 7))}),
    L("Pillars", "build", [5, 6], {5: col(3, (6, 4, 2, 0)), 6: mirror([(1, 5), (1, 1)])},
      layered=True, frozen=True),
    L("Comb", "peak", [0, 1, 2, 4], {4: pts((1, 4), (3, 4), (5, 4), (3, 7))}),
    L("Fenced Field", "rest", [3, 6]),
    L("Canyon", "build", [1, 5], {6: mirror([(2, 5), (1, 7)]) + pts((3, 2), (3, 0))},
      frozen=True),
    L("Towers", "build", [0, 2, 4], {5: mirror([(1, 3), (2, 1)]) + pts((3, 4))},
      layered=True),
    L("Stairs", "peak", [1, 3, 6],
      {5: pts((3, 4), (1, 6), (5, 2)), 6: pts((4, 5), (5, 1), (3, 2), (2, 4))},
      layered=True, frozen=True, note="second band's finale"),
    # ---- Band 3, levels 50-89: the savanna -------------------------------
    L("Meadow", "rest", [0, 2], note="third band opens"),
    L("Paddock", "build", [1, 4, 5], {2: row(2, range(1, 6)), 3: row(6, range(1, 6))}),
    L("Pond", "build", [3, 6], {6: mirror([(1, 2), (1, 6)]) + pts((3, 7))}, frozen=True),
    L("Crossroads", "build", [0, 2, 4], {5: pts((1, 4), (5, 4), (3, 2), (3, 6))}, layered=True),
    L("Corridors", "build", [1, 3, 5], {6: pts((0, 4), (6, 4), (2, 7), (4, 1))}, frozen=True),
    L("Heart", "peak", [0, 2, 4],
      {5: mirror([(1, 6), (2, 3)]), 6: pts((3, 6), (3, 4))}, layered=True, frozen=True),
    L("Arches", "rest", [3, 5]),
    L("Twin Pens", "build", [0, 1, 6], {3: mirror([(2, 3), (2, 5)]), 4: mirror([(0, 4)])}),
    L("Bridge", "build", [2, 4, 5], {5: mirror([(1, 2), (1, 7)]) + row(5, range(2, 5))},
      layered=True),
    L("Chevron", "build", [1, 3, 6], {6: pts((3, 5), (3, 1), (1, 4), (5, 4), (3, 7))},
      frozen=True),
    L("Four Islands", "peak", [0, 2, 5],
      {5: mirror([(1, 1), (1, 7)]), 6: mirror([(1, 2), (1, 6)])}, layered=True, frozen=True),
    L("Meadow", "rest", [1, 6], {2: checker(0, 6, 1, 2)}),
    L("Lagoon", "build", [2, 3, 4], {6: mirror([(2, 7), (2, 1)])}, frozen=True),
    L("Hourglass", "build", [0, 5, 6], {5: pts((2, 3), (4, 3), (2, 5), (4, 5)) + mirror([(1, 7)])},
      layered=True),
    L("Stairs", "build", [1, 2, 3, 4], {2: pts((3, 4), (4, 5)), 3: pts((2, 3)), 4: pts((3, 2))}),
    L("Canyon", "peak", [0, 3, 5],
      {5: mirror([(2, 4), (2, 6)]), 6: mirror([(1, 1)]) + pts((3, 1))},
      layered=True, frozen=True),
    L("Fenced Field", "rest", [2, 4]),
    L("Pillars", "build", [1, 5, 6], {6: mirror([(1, 6), (1, 4), (1, 2)]) + pts((3, 6))},
      frozen=True),
    L("Diamond", "build", [0, 2, 3, 4], {5: mirror([(1, 3), (1, 5)]) + pts((3, 2), (3, 6))},
      layered=True),
    L("Comb", "build", [3, 4, 6], {6: pts((1, 4), (3, 4), (5, 4), (3, 7), (0, 6))}, frozen=True),
    L("Checkered Edge", "peak", [0, 1, 2],
      {4: mirror([(2, 4)]), 5: mirror([(1, 7), (1, 1)]), 6: pts((3, 2), (3, 6), (3, 8))},
      layered=True, frozen=True),
    L("Two Meadows", "rest", [5, 6]),
    L("Towers", "build", [1, 2, 4], {5: mirror([(0, 1), (1, 4), (2, 2)]) + pts((3, 0))},
      layered=True),
    L("Crossroads", "build", [0, 3, 5], {6: mirror([(1, 4), (2, 6), (2, 2)])}, frozen=True),
    L("Heart", "build", [1, 2, 4, 5, 6], {3: mirror([(1, 6), (2, 3)]) + pts((3, 4))},
      note="seven kinds for the first time"),
    L("Lagoon", "peak", [0, 3, 6],
      {5: mirror([(0, 2), (0, 6)]), 6: mirror([(2, 1), (2, 7)])}, layered=True, frozen=True),
    L("Paddock", "rest", [2, 3], {2: row(4, range(1, 6))}),
    L("Bridge", "build", [0, 1, 5], {6: mirror([(1, 4), (2, 6)]) + pts((3, 8))},
      frozen=True),
    L("Pond", "build", [2, 4, 6], {5: mirror([(1, 3), (1, 5), (2, 2)]) + pts((3, 6))},
      layered=True),
    L("Corridors", "build", [0, 1, 3, 5], {4: pts((3, 1), (3, 7)), 3: mirror([(0, 4)])}),
    L("Four Islands", "peak", [1, 2, 4],
      {5: mirror([(1, 6), (1, 2)])}, layered=True),
    L("Meadow", "rest", [0, 6], {5: pts((3, 4), (1, 2), (5, 6))}, layered=True),
    L("Stairs", "build", [2, 3, 5], {6: pts((3, 4), (2, 5), (4, 3), (1, 6), (5, 2))},
      frozen=True),
    L("Chevron", "build", [0, 1, 4, 6],
      {5: pts((3, 5), (3, 1)) + mirror([(1, 5), (2, 2)])}, layered=True),
    L("Twin Pens", "build", [1, 3, 5, 6],
      {2: mirror([(2, 2)]), 3: mirror([(2, 4)]), 4: mirror([(2, 6)])}),
    L("Canyon", "peak", [0, 2, 4],
      {5: mirror([(2, 3), (2, 5), (2, 7)]), 6: pts((3, 1)) + mirror([(0, 2)])},
      layered=True, frozen=True),
    L("Arches", "rest", [1, 3]),
    L("Hourglass", "build", [0, 2, 5], {6: pts((2, 4), (4, 4), (3, 2), (3, 6))}, frozen=True),
    L("Pillars", "build", [3, 4, 6],
      {5: col(3, (6, 4, 2)), 6: mirror([(1, 5), (1, 1)])}, layered=True, frozen=True),
    L("Heart", "peak", [0, 1, 2],
      {5: mirror([(1, 5), (2, 2)]), 6: pts((3, 7), (3, 4)) + mirror([(1, 6)])},
      layered=True, frozen=True, note="third band's finale"),
    # ---- Band 4, levels 90-100: the glacier ------------------------------
    L("Meadow", "rest", [2, 5], note="last band opens"),
    L("Diamond", "build", [0, 3, 4], {6: mirror([(1, 4), (2, 2), (2, 6)])}, frozen=True),
    L("Lagoon", "build", [1, 2, 6], {5: mirror([(1, 2), (1, 6)]) + pts((3, 1), (3, 7))}, layered=True),
    L("Four Islands", "peak", [0, 3, 4, 5, 6],
      {2: mirror([(1, 1)]), 3: mirror([(1, 3)]), 4: mirror([(1, 6)])}),
    L("Fenced Field", "rest", [1, 4]),
    L("Checkered Edge", "build", [0, 2, 5],
      {5: mirror([(1, 7), (1, 1)]), 6: mirror([(1, 3), (1, 5)])}, layered=True, frozen=True),
    L("Towers", "build", [1, 3, 4, 6], {6: mirror([(1, 3), (2, 1)]) + pts((3, 4))}, frozen=True),
    L("Crossroads", "peak", [0, 2, 5],
      {5: mirror([(1, 4), (2, 7)]), 6: mirror([(2, 2), (2, 5)])}, layered=True, frozen=True),
    L("Paddock", "rest", [3, 6]),
    L("Stairs", "build", [1, 4, 5],
      {5: pts((3, 4), (1, 6), (5, 2)), 6: pts((4, 5), (5, 1), (3, 2), (2, 4))},
      layered=True, frozen=True),
    L("Meadow", "peak", [0, 2, 3],
      {5: mirror([(1, 2), (1, 6), (3, 4)]), 6: mirror([(2, 4), (3, 7), (3, 1)]),
       4: mirror([(0, 0)])},
      layered=True, frozen=True, note="the finale"),
]

# The classic board: endless play with all seven kinds and no clock, so it
# is the full field (the most moves) and holds no special pieces.
CLASSIC = {"shape": "Meadow"}
