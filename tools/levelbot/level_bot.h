#pragma once

#include "session/game_session.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/cell_grid.h"
#include "board/piece.h"
#include "board/piece_spawner.h"
#include "board/records.h"
#include "modes/current_game.h"
#include "modes/goal_slot.h"
#include "modes/level_setup.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_driver.h"
#include "platform/render/camera.h"
#include "platform/store/preference_store.h"
#include "play/game_clock.h"
#include "play/move_finder.h"
#include "play/refill_loop.h"
#include "play/turn_controller.h"
#include "session/stored_names.h"

namespace zs::levelbot {

// How the bot plays a game.
struct PlayOptions {
    // Seconds of game time the bot waits on a board at rest before it moves,
    // with the clock running: a steady player's look at the board. 0 moves
    // at once (the fast mode).
    float think = 0;
    // For measuring: the clock is topped up whenever it runs low, so that the
    // game runs until it is won (or the frame limit is reached); `timeUsed`
    // then says how much clock the level needed.
    bool openClock = false;
};

// The thinking delay of the level reports and of the win-rate check.
inline constexpr float kSteadyThink = 1.5f;

// One game of a level played by the bot through the headless driver.
struct GameResult {
    bool won = false;
    float timeLeft = 0;  // seconds on the clock when the level was won
    float timeUsed = 0;  // seconds of clock spent (time added to it counted off)
    // The least clock that wins this game: the most clock spent at any moment
    // (time added so far counted off). Time pieces add to the clock during
    // the game, so a clock of `timeUsed` may run out before the bonus lands.
    float timeNeeded = 0;
    float clock = 0;  // the level's full time
    int moves = 0;
    // stars of a win by the fraction of the clock left: 3 above 0.66, 2 above
    // 0.33, else 1; 0 for a loss.
    int stars() const;
};

struct LevelReport {
    int level = 0;
    int games = 0;
    int wins = 0;
    float clock = 0;
    // Median of the time left over the won games; nothing when none was won.
    std::optional<float> medianTimeLeft;
    std::vector<float> timesUsed;    // clock spent in each won game, in seed order
    std::vector<float> timesNeeded;  // the least clock that wins each won game, in seed order
    std::array<int, 4> stars{};      // games by stars: [0] losses, [1..3] wins
    float winRate() const { return games ? float(wins) / float(games) : 0.0f; }
};

// Plays level `level` once with random seed `seed`: at every settled board,
// once it has looked at it for `options.think` seconds of game time, the bot
// makes a move that serves an open goal when one exists (the one serving
// most), otherwise the first move the game's move finder offers; it uses no
// items. The game runs until it is won or lost.
GameResult playLevel(int level, uint64_t seed, PlayOptions options = {});

// Plays `seeds` games of the level, seeds 1 to `seeds`.
LevelReport playLevelSeeds(int level, int seeds, PlayOptions options = {});

// Median of a list of values; nothing when it is empty.
std::optional<float> median(std::vector<float> values);

// stars earned with `left` of `clock` seconds left (the win panel's rule).
int starsFor(float left, float clock);

// The curve a band of levels keeps (docs/levels.md, "The curve's ranges"):
// the share of the band's games the steady bot wins, and the share of the
// clock its median won game keeps, each within a range. A band out of range
// in either direction is a fault: too hard, or too easy.
struct BandRange {
    int band = 0;
    int firstLevel = 0, lastLevel = 0;
    float minWinRate = 0, maxWinRate = 1;
    float minTimeLeft = 0, maxTimeLeft = 1;  // of the clock
};

inline constexpr std::array<BandRange, 4> kBandRanges{{
    {1, 1, 24, 0.97f, 1.00f, 0.66f, 0.82f},
    {2, 25, 49, 0.97f, 1.00f, 0.57f, 0.73f},
    {3, 50, 89, 0.93f, 1.00f, 0.38f, 0.54f},
    {4, 90, 100, 0.82f, 0.99f, 0.28f, 0.48f},
}};

// The games of a band pooled: wins and stars, and the median over the won
// games of the time left as a share of the clock (above 1 when time pieces
// raised the clock past its full time).
struct BandFigures {
    int band = 0;
    int levels = 0;  // levels of the band in the reports
    int games = 0;
    int wins = 0;
    std::array<int, 4> stars{};  // games by stars: [0] losses, [1..3] wins
    std::optional<float> medianTimeLeft;
    float winRate() const { return games ? float(wins) / float(games) : 0.0f; }
};

// The figures of the band's levels among `reports` (played on their own
// clocks: the time left of a win is its clock less the time it used).
BandFigures bandFigures(const BandRange& range, const std::vector<LevelReport>& reports);

// What is out of range in a band's figures, one line each; empty when the
// band keeps its range.
std::vector<std::string> outOfRange(const BandRange& range, const BandFigures& figures);

// --- implementation (header-only, so that the tests can play levels too) ---

namespace detail {

inline constexpr int kNone = -1;  // no piece, or a piece that never lines up
inline constexpr int kMagic = piece::kMagic;

struct Move {
    int ax, ay, bx, by;
};

// What the board holds, as the bot sees it: a type per slot, and which slots
// hold special pieces.
struct Board {
    BoardGrid<int> type{};
    BoardGrid<bool> special{};
    BoardGrid<bool> blocked{};  // a cell effect stops lines there
};

inline Board readBoard() {
    Board b;
    PieceSpawner* sp = PieceSpawner::instance.get();
    CellGrid* cellGrid = CellGrid::instance.get();
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            b.type[x][y] = kNone;
            Piece* p = sp ? sp->pieceAt(x, y) : nullptr;
            if (!p) continue;
            int t = p->data.type;
            b.special[x][y] = t >= piece::kSpecialBase;
            b.blocked[x][y] = cellGrid && cellGrid->effectAt(x, y) != 0;
            if (t < piece::kAnimalCount || t == kMagic) b.type[x][y] = t;
        }
    return b;
}

inline bool lines(const Board& b, int x, int y) {
    return onBoard(x, y) && !b.blocked[x][y] && b.type[x][y] >= 0 && b.type[x][y] < kMagic;
}

// The slots of the runs of three or more through (x, y).
inline std::vector<std::pair<int, int>> runsThrough(const Board& b, int x, int y) {
    std::vector<std::pair<int, int>> out;
    if (!lines(b, x, y)) return out;
    int t = b.type[x][y];
    for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
        std::vector<std::pair<int, int>> run{{x, y}};
        for (int s : {1, -1})
            for (int k = 1;; ++k) {
                int px = x + s * dx * k, py = y + s * dy * k;
                if (!lines(b, px, py) || b.type[px][py] != t) break;
                run.push_back({px, py});
            }
        if (run.size() >= 3) out.insert(out.end(), run.begin(), run.end());
    }
    return out;
}

struct GoalNeeds {
    std::array<bool, 7> animal{};
    bool specials = false;  // a layered or frozen goal is open
};

inline GoalNeeds openGoals() {
    GoalNeeds g;
    LevelSetup* levelSetup = LevelSetup::instance.get();
    if (!levelSetup) return g;
    for (const auto& slot : levelSetup->goalSlots) {
        if (!slot || !slot->gameObject()->activeSelf() || slot->complete) continue;
        if (slot->type >= 0 && slot->type < 7) g.animal[static_cast<size_t>(slot->type)] = true;
        if (slot->type == 7 || slot->type == 8) g.specials = true;
    }
    return g;
}

// How much a move serves the open goals: goal pieces in its runs (or, for
// the magic piece, on the board) and special pieces its runs hit. -1 when the
// move makes no run.
inline int serves(const Board& before, const Move& m, const GoalNeeds& goals) {
    Board b = before;
    int ta = b.type[m.ax][m.ay], tb = b.type[m.bx][m.by];
    if (ta == kNone || tb == kNone) return -1;
    if (ta == kMagic || tb == kMagic) {
        int other = ta == kMagic ? tb : ta;
        if (other == kMagic || other < 0 || !goals.animal[static_cast<size_t>(other)]) return 0;
        int n = 0;
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y) n += b.type[x][y] == other;
        return n;
    }
    std::swap(b.type[m.ax][m.ay], b.type[m.bx][m.by]);
    auto runA = runsThrough(b, m.bx, m.by);
    auto runB = runsThrough(b, m.ax, m.ay);
    if (runA.empty() && runB.empty()) return -1;
    runA.insert(runA.end(), runB.begin(), runB.end());
    std::sort(runA.begin(), runA.end());
    runA.erase(std::unique(runA.begin(), runA.end()), runA.end());
    int score = 0;
    std::vector<std::pair<int, int>> hit;
    for (auto [x, y] : runA) {
        int t = b.type[x][y];
        if (t >= 0 && t < 7 && goals.animal[static_cast<size_t>(t)]) ++score;
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            int px = x + dx, py = y + dy;
            if (onBoard(px, py) && b.special[px][py]) hit.push_back({px, py});
        }
    }
    std::sort(hit.begin(), hit.end());
    hit.erase(std::unique(hit.begin(), hit.end()), hit.end());
    // Special pieces stand in the way of every goal; they count double when
    // a layered or frozen goal is open.
    score += static_cast<int>(hit.size()) * (goals.specials ? 2 : 1);
    return score;
}

inline std::optional<Move> bestGoalMove(const GoalNeeds& goals) {
    Board b = readBoard();
    std::optional<Move> best;
    int bestScore = 0;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                Move m{x, y, x + dx, y + dy};
                if (!onBoard(m.bx, m.by) || b.blocked[x][y] || b.blocked[m.bx][m.by]) continue;
                int s = serves(b, m, goals);
                if (s > bestScore) {
                    bestScore = s;
                    best = m;
                }
            }
    return best;
}

inline std::optional<Move> finderMove() {
    MoveFinder* s = MoveFinder::instance.get();
    if (!s || !s->findMove()) return std::nullopt;
    Piece* a = s->movePieces[0].get();
    Piece* b = s->movePieces[1].get();
    if (!a || !b) return std::nullopt;
    return Move{a->slotX(), a->slotY(), b->slotX(), b->slotY()};
}

// True when nothing moves: the refill loop is not armed, input is open,
// every cell holds a resting piece and no piece is being destroyed.
inline bool settled() {
    TurnController* gc = TurnController::instance.get();
    PieceSpawner* sp = PieceSpawner::instance.get();
    CellGrid* cellGrid = CellGrid::instance.get();
    if (!gc || !sp || !cellGrid || session().playState != PlayState::Playing) return false;
    if (gc->refillLoop && gc->refillLoop->enabled()) return false;
    if (gc->inputBlocker && gc->inputBlocker->activeSelf()) return false;
    for (const auto& o : Engine::get().objects())
        if (o->isDestroying() && o->getComponent<Piece>()) return false;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            if (!cellGrid->cellAt(x, y)) continue;
            Piece* p = sp->pieceAt(x, y);
            if (!p) return false;
            Vec3 lp = p->transform().localPosition();
            if (std::abs(lp.x - float(x)) > 1e-3f || std::abs(lp.y - float(y)) > 1e-3f)
                return false;
        }
    return true;
}

inline Vec2 screenOf(int x, int y) {
    Piece* p = PieceSpawner::instance->pieceAt(x, y);
    Camera* cam = Camera::main();
    Vec3 s = cam && p ? cam->worldToScreenPoint(p->transform().position()) : Vec3{};
    return {s.x, s.y};
}

inline void swap(HeadlessDriver& d, const Move& m) {
    Vec2 a = screenOf(m.ax, m.ay), b = screenOf(m.bx, m.by);
    d.press(a);
    d.hold(b);
    d.release(b);
}

}  // namespace detail

inline int starsFor(float left, float clock) {
    double v = clock > 0 ? std::clamp(double(left / clock), 0.0, 1.0) : 0.0;
    return v > 0.66 ? 3 : v > 0.33 ? 2 : 1;
}

inline int GameResult::stars() const {
    return won ? starsFor(timeLeft, clock) : 0;
}

inline GameResult playLevel(int level, uint64_t seed, PlayOptions options) {
    Engine::get().reset();
    Time::setTimeScale(1);
    auto player = std::make_shared<LevelRecord>();
    player->level = level;
    player->name = std::to_string(level);
    session().chosenLevel = player;
    session().mode = Mode::Level;
    GameResult result;
    {
        HeadlessDriver d(RuntimeOptions{
            .dataDir = std::nullopt, .persistent = false, .seed = seed, .firstScene = kPlayScene});
        // Both guided first games done: no tutorial.
        PreferenceStore::current().setInt(kTutorialProgressKey, 4);
        d.frames(1);
        // A board at rest for this many frames has surely ended its cascade;
        // the thinking delay is counted from the same moment.
        const int quietFrames =
            std::max(3, static_cast<int>(std::lround(options.think / d.step())));
        // Room for the longest clock with the slowest pace; an open clock
        // gets more, for levels the clock would not allow.
        const int maxFrames = static_cast<int>((options.openClock ? 1200 : 400) / d.step());
        // Clock added by the open clock; counted off the time used.
        float added = 0;
        int idle = 0;
        for (int f = 0; f < maxFrames; ++f) {
            TurnController* gc = TurnController::instance.get();
            if (!gc) break;
            if (GameClock::instance)
                result.timeNeeded =
                    std::max(result.timeNeeded, GameClock::instance->fullTime() + added -
                                                    GameClock::instance->timeLeft);
            if (session().playState == PlayState::Won || session().playState == PlayState::Lost)
                break;
            if (options.openClock && GameClock::instance && GameClock::instance->timeLeft < 60) {
                GameClock::instance->timeLeft += 100;
                added += 100;
            }
            if (!detail::settled()) {
                idle = 0;
                d.frames(1);
                continue;
            }
            if (++idle < quietFrames) {
                d.frames(1);
                continue;
            }
            std::optional<detail::Move> m = detail::bestGoalMove(detail::openGoals());
            if (!m) m = detail::finderMove();
            if (!m) {
                d.frames(1);
                continue;
            }
            detail::swap(d, *m);
            ++result.moves;
            idle = 0;
        }
        TurnController* gc = TurnController::instance.get();
        result.won = gc && session().playState == PlayState::Won;
        if (GameClock::instance) {
            result.clock = GameClock::instance->fullTime();
            if (result.won) {
                result.timeLeft = GameClock::instance->timeLeft;
                result.timeUsed = result.clock + added - result.timeLeft;
            }
        }
    }
    Engine::get().reset();
    return result;
}

inline std::optional<float> median(std::vector<float> values) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline LevelReport playLevelSeeds(int level, int seeds, PlayOptions options) {
    LevelReport r;
    r.level = level;
    std::vector<float> left;
    for (int s = 1; s <= seeds; ++s) {
        GameResult g = playLevel(level, static_cast<uint64_t>(s), options);
        ++r.games;
        r.clock = g.clock;
        ++r.stars[static_cast<size_t>(g.stars())];
        if (g.won) {
            ++r.wins;
            left.push_back(g.timeLeft);
            r.timesUsed.push_back(g.timeUsed);
            r.timesNeeded.push_back(g.timeNeeded);
        }
    }
    r.medianTimeLeft = median(left);
    return r;
}

inline BandFigures bandFigures(const BandRange& range, const std::vector<LevelReport>& reports) {
    BandFigures f;
    f.band = range.band;
    std::vector<float> left;
    for (const auto& r : reports) {
        if (r.level < range.firstLevel || r.level > range.lastLevel) continue;
        ++f.levels;
        f.games += r.games;
        f.wins += r.wins;
        for (size_t s = 0; s < f.stars.size(); ++s) f.stars[s] += r.stars[s];
        if (r.clock > 0)
            for (float used : r.timesUsed) left.push_back((r.clock - used) / r.clock);
    }
    f.medianTimeLeft = median(left);
    return f;
}

inline std::vector<std::string> outOfRange(const BandRange& range, const BandFigures& figures) {
    std::vector<std::string> out;
    auto percent = [](float v) { return std::to_string(static_cast<int>(std::lround(v * 100))); };
    const std::string band = "band " + std::to_string(range.band) + ": ";
    if (figures.games == 0) {
        out.push_back(band + "no games");
        return out;
    }
    const float rate = figures.winRate();
    if (rate < range.minWinRate)
        out.push_back(band + "too hard, won " + percent(rate) + " % of its games, under " +
                      percent(range.minWinRate) + " %");
    if (rate > range.maxWinRate)
        out.push_back(band + "too easy, won " + percent(rate) + " % of its games, over " +
                      percent(range.maxWinRate) + " %");
    const float left = figures.medianTimeLeft.value_or(0);
    if (left < range.minTimeLeft)
        out.push_back(band + "too hard, the median win keeps " + percent(left) +
                      " % of the clock, under " + percent(range.minTimeLeft) + " %");
    if (left > range.maxTimeLeft)
        out.push_back(band + "too easy, the median win keeps " + percent(left) +
                      " % of the clock, over " + percent(range.maxTimeLeft) + " %");
    return out;
}

}  // namespace zs::levelbot
