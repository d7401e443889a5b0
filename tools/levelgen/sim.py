"""A quick play model of a level, used to set level times.

This is a design aid, not the game: it follows the board rules closely
enough to say how long a steady player needs for a level's goals.

* 7 x 9 board, cell codes 0 (hole), 1 (plain), 2..6 (special pieces).
* Pieces fall straight down their column, passing over holes and over
  special pieces (which never fall); new pieces drop in from the top.
* A swap is legal when it lines up three or more of a kind.
* Every piece of a line hits each special piece next to it (once per
  neighbouring line piece).  Codes 2..5 lose one layer per hit (the hit
  on a 5 counts for a layered-piece goal), a 6 thaws after three hits
  (counts for a frozen-piece goal).  A piece that runs out of layers
  turns into an animal of the level.
* The energy tank puts a bomb marker (3 x 3 blast) on a random piece
  every 42 destroyed pieces; about one new piece in a hundred is a time
  piece, which also explodes.
* Timing: a player move costs THINK_TIME + SWAP_TIME, each cascade wave
  WAVE_TIME, a reshuffle RESHUFFLE_TIME.
"""

import random

W, H = 7, 9
THINK_TIME = 2.0
SWAP_TIME = 0.2
WAVE_TIME = 1.2
RESHUFFLE_TIME = 2.0
GIVE_UP_TIME = 600.0
MAX_FILL_ATTEMPTS = 200

LAYERED = (102, 103, 104, 105)
FROZEN = 106


def idx(x, y):
    return x * H + y


NEIGHBOURS = []
for _x in range(W):
    for _y in range(H):
        n = []
        for dx, dy in ((1, 0), (-1, 0), (0, -1), (0, 1)):
            nx, ny = _x + dx, _y + dy
            if 0 <= nx < W and 0 <= ny < H:
                n.append(idx(nx, ny))
        NEIGHBOURS.append(n)


class BoardError(Exception):
    pass


class Game:
    def __init__(self, cells, kinds, goals, rng):
        """cells: 63 codes indexed idx(x, y); kinds: the animal list;
        goals: dict goal code -> count needed."""
        self.cells = cells
        self.kinds = list(kinds)
        self.rng = rng
        self.need = dict(goals)
        self.done = {code: 0 for code in goals}
        self.piece = [None] * (W * H)
        self.bomb = [False] * (W * H)
        self.frozen_hits = [0] * (W * H)
        self.frozen_animal = [0] * (W * H)
        self.energy = 0.0
        self.time = 0.0
        self.moves = 0
        self.reshuffles = 0
        self.fill_attempts = 0
        self.build()

    # ----- board building -------------------------------------------------

    def draw_kind(self):
        return self.kinds[self.rng.randrange(len(self.kinds))]

    def fill_without_lines(self):
        p = self.piece
        for x in range(W):
            for y in range(H):
                i = idx(x, y)
                if self.cells[i] < 1 or (p[i] is not None and p[i] >= 100):
                    continue
                t = 0
                for _ in range(101):
                    c = self.draw_kind()
                    if x >= 2 and p[idx(x - 1, y)] == c and p[idx(x - 2, y)] == c:
                        continue
                    if y >= 2 and p[idx(x, y - 1)] == c and p[idx(x, y - 2)] == c:
                        continue
                    t = c
                    break
                p[i] = t
                self.bomb[i] = False

    def build(self):
        for attempt in range(MAX_FILL_ATTEMPTS):
            self.piece = [None] * (W * H)
            self.fill_without_lines()
            self.fill_attempts = attempt + 1
            if self.any_move():
                break
        else:
            raise BoardError("no board with a move after %d fills" % MAX_FILL_ATTEMPTS)
        for i, code in enumerate(self.cells):
            if code >= 2:
                self.piece[i] = 100 + code
                if code == 6:
                    self.frozen_hits[i] = 3
                    self.frozen_animal[i] = self.draw_kind()

    def reshuffle(self):
        for attempt in range(MAX_FILL_ATTEMPTS):
            for i in range(W * H):
                if self.piece[i] is not None and self.piece[i] < 100:
                    self.piece[i] = None
            self.fill_without_lines()
            if self.any_move():
                return
        raise BoardError("no reshuffle with a move")

    # ----- lines and moves --------------------------------------------------

    def ordinary(self, i):
        t = self.piece[i]
        return t is not None and t < 100

    def line_through(self, i, t):
        """Pieces of kind t lining up through slot i (i itself excluded)."""
        p = self.piece
        x, y = divmod(i, H)
        row = []
        k = x - 1
        while k >= 0 and p[idx(k, y)] == t:
            row.append(idx(k, y))
            k -= 1
        k = x + 1
        while k < W and p[idx(k, y)] == t:
            row.append(idx(k, y))
            k += 1
        col = []
        k = y - 1
        while k >= 0 and p[idx(x, k)] == t:
            col.append(idx(x, k))
            k -= 1
        k = y + 1
        while k < H and p[idx(x, k)] == t:
            col.append(idx(x, k))
            k += 1
        out = []
        if len(row) >= 2:
            out += row
        if len(col) >= 2:
            out += col
        return out

    def swap_lines(self, a, b):
        """Lines made by swapping a and b, or [] (board left unchanged)."""
        p = self.piece
        ta, tb = p[a], p[b]
        if ta == tb:
            return []
        p[a], p[b] = tb, ta
        lines = []
        la = self.line_through(b, ta)
        if la:
            lines.append(set(la + [b]))
        lb = self.line_through(a, tb)
        if lb:
            lines.append(set(lb + [a]))
        p[a], p[b] = ta, tb
        return lines

    def candidate_pairs(self):
        for x in range(W):
            for y in range(H):
                a = idx(x, y)
                if not self.ordinary(a):
                    continue
                if x + 1 < W and self.ordinary(idx(x + 1, y)):
                    yield a, idx(x + 1, y)
                if y + 1 < H and self.ordinary(idx(x, y + 1)):
                    yield a, idx(x, y + 1)

    def any_move(self):
        for a, b in self.candidate_pairs():
            if self.swap_lines(a, b):
                return True
        return False

    def all_lines(self):
        """Groups of pieces standing in lines of three or more."""
        p = self.piece
        marked = set()
        for y in range(H):
            x = 0
            while x < W:
                t = p[idx(x, y)]
                e = x + 1
                if t is not None and t < 100:
                    while e < W and p[idx(e, y)] == t:
                        e += 1
                    if e - x >= 3:
                        marked.update(idx(k, y) for k in range(x, e))
                x = e
        for x in range(W):
            y = 0
            while y < H:
                t = p[idx(x, y)]
                e = y + 1
                if t is not None and t < 100:
                    while e < H and p[idx(x, e)] == t:
                        e += 1
                    if e - y >= 3:
                        marked.update(idx(x, k) for k in range(y, e))
                y = e
        return [marked] if marked else []

    # ----- resolution -----------------------------------------------------------

    def goal_open(self, code):
        return code in self.need and self.done[code] < self.need[code]

    def count(self, code):
        if code in self.done:
            self.done[code] += 1

    def won(self):
        return all(self.done[c] >= self.need[c] for c in self.need)

    def hit(self, i):
        t = self.piece[i]
        if t == FROZEN:
            self.frozen_hits[i] -= 1
            if self.frozen_hits[i] <= 0:
                self.count(8)
                self.piece[i] = self.frozen_animal[i]
        elif t in LAYERED:
            if t == 105:
                self.count(7)
            self.piece[i] = t - 1 if t > 102 else self.draw_kind()
            self.bomb[i] = False

    def destroy(self, group):
        """Destroys a set of ordinary pieces with hits, blasts and energy."""
        hits = []
        todo = list(group)
        gone = set()
        for i in todo:
            for n in NEIGHBOURS[i]:
                t = self.piece[n]
                if t is not None and t >= 100:
                    hits.append(n)
        while todo:
            i = todo.pop()
            if i in gone or self.piece[i] is None or self.piece[i] >= 100:
                continue
            gone.add(i)
            self.count(self.piece[i])
            self.energy += 1.0 / 42.0
            if self.bomb[i]:
                x, y = divmod(i, H)
                for bx in range(x - 1, x + 2):
                    for by in range(y - 1, y + 2):
                        if 0 <= bx < W and 0 <= by < H and (bx, by) != (x, y):
                            j = idx(bx, by)
                            t = self.piece[j]
                            if t is None:
                                continue
                            if t >= 100:
                                hits.append(j)
                            elif j not in gone:
                                todo.append(j)
        for i in gone:
            self.piece[i] = None
            self.bomb[i] = False
        for i in hits:
            self.hit(i)
        if self.energy >= 1.0:
            self.energy = 0.0
            choices = [i for i in range(W * H) if self.ordinary(i) and not self.bomb[i]]
            if choices:
                self.bomb[self.rng.choice(choices)] = True

    def settle(self):
        """Lets pieces fall and fills the empty cells from the top."""
        p = self.piece
        for x in range(W):
            slots = []
            falling = []
            for y in range(H):
                i = idx(x, y)
                if self.cells[i] < 1:
                    continue
                t = p[i]
                if t is not None and t >= 100:
                    continue
                slots.append(i)
                if t is not None:
                    falling.append((t, self.bomb[i]))
            for k, i in enumerate(slots):
                if k < len(falling):
                    p[i], self.bomb[i] = falling[k]
                else:
                    p[i] = self.draw_kind()
                    self.bomb[i] = self.rng.random() > 0.99

    def resolve(self, groups):
        while groups:
            for g in groups:
                self.destroy(g)
            self.time += WAVE_TIME
            if self.won():
                return
            self.settle()
            groups = self.all_lines()

    # ----- the player -------------------------------------------------------------

    def value(self, group):
        v = 0.0
        for i in group:
            v += 1.0 if self.goal_open(self.piece[i]) else 0.15
            for n in NEIGHBOURS[i]:
                t = self.piece[n]
                if t == 105 and self.goal_open(7):
                    v += 1.2
                elif t == FROZEN and self.goal_open(8):
                    v += 0.9
                elif t is not None and t >= 100:
                    v += 0.4
        return v

    def choose(self, skill):
        moves = []
        for a, b in self.candidate_pairs():
            lines = self.swap_lines(a, b)
            if lines:
                moves.append((a, b, lines))
        if not moves:
            return None
        if self.rng.random() > skill:
            return self.rng.choice(moves)
        best, best_v = None, -1.0
        for a, b, lines in moves:
            self.piece[a], self.piece[b] = self.piece[b], self.piece[a]
            v = sum(self.value(g) for g in lines) + self.rng.random() * 0.5
            self.piece[a], self.piece[b] = self.piece[b], self.piece[a]
            if v > best_v:
                best, best_v = (a, b, lines), v
        return best

    def play(self, skill=0.7):
        """Plays until the goals are met; returns the clock time used."""
        while not self.won() and self.time < GIVE_UP_TIME:
            move = self.choose(skill)
            if move is None:
                self.reshuffles += 1
                self.time += RESHUFFLE_TIME
                self.reshuffle()
                continue
            a, b, lines = move
            self.moves += 1
            self.time += THINK_TIME + SWAP_TIME
            self.piece[a], self.piece[b] = self.piece[b], self.piece[a]
            self.bomb[a], self.bomb[b] = self.bomb[b], self.bomb[a]
            group = set()
            for g in lines:
                group |= g
            self.resolve([group])
        return self.time


def clear_times(cells, goal_animals, goals, games, seed):
    """Clock times a steady player needs, one per simulated game.

    goal_animals: the animal goal codes in goal order; the level plays
    with them plus two other kinds, drawn per game like the game does."""
    rng = random.Random(seed)
    times = []
    for _ in range(games):
        others = [k for k in range(7) if k not in goal_animals]
        a = rng.randrange(len(others))
        b = rng.randrange(len(others))
        while b == a:
            b = rng.randrange(len(others))
        kinds = list(goal_animals) + [others[a], others[b]]
        g = Game(cells, kinds, goals, rng)
        times.append(g.play())
    return times
