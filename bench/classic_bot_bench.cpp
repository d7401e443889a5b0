// A headless classic game played by a bot for ten minutes of game time: the
// bot waits until the board is at rest, then drags the first move the move
// finder offers. Reports simulated seconds per real second (goal: 200 in a
// Release build) and the peak resident memory of the process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>

#include "board/piece.h"
#include "board/piece_spawner.h"
#include "modes/current_game.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_driver.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/store/preference_store.h"
#include "play/board_rest.h"
#include "play/game_clock.h"
#include "play/move_finder.h"
#include "play/refill_loop.h"
#include "play/turn_controller.h"
#include "session/game_session.h"
#include "session/stored_names.h"

namespace zs {
namespace {

constexpr float kGameSeconds = 600;

Vec2 screenOf(const Piece* piece) {
    Vec3 s = Camera::main()->worldToScreenPoint(piece->transform().position());
    return {s.x, s.y};
}

struct GameResult {
    int moves = 0;
    int accepted = 0;
    int score = 0;
    int objects = 0;  // scene objects at the end
};

// Plays one classic game for kGameSeconds of game time.
GameResult playClassicGame(HeadlessDriver& d) {
    GameResult r;
    const int totalFrames = int(std::ceil(kGameSeconds / d.step()));
    int frame = 0;
    while (frame < totalFrames) {
        MoveFinder* finder = MoveFinder::instance.get();
        if (boardAtRest() && finder && finder->findMove()) {
            Piece* a = finder->movePieces[0].get();
            Piece* b = finder->movePieces[1].get();
            if (a && b) {
                Ref<Piece> first(a);
                Vec2 slot = a->data.slot;
                d.press(screenOf(a));
                d.hold(screenOf(b));
                // An accepted swap moves the piece to its partner's slot.
                if (!first || first->data.slot.x != slot.x || first->data.slot.y != slot.y)
                    ++r.accepted;
                d.release(screenOf(b));
                frame += 3;
                ++r.moves;
                continue;
            }
        }
        d.frames(1);
        ++frame;
    }
    if (CurrentGame* info = CurrentGame::instance.get()) r.score = info->score;
    r.objects = int(Engine::get().objects().size());
    return r;
}

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_ClassicBotTenMinutes(benchmark::State& state) {
    Log::setCapture(true);
    GameResult last;
    double realSeconds = 0;
    for (auto _ : state) {
        Engine::get().reset();
        Time::setTimeScale(1);
        session().mode = Mode::Classic;
        session().chosenLevel = std::make_shared<LevelRecord>();
        session().chosenLevel->level = 1;
        auto begin = std::chrono::steady_clock::now();
        {
            HeadlessDriver d(RuntimeOptions{
                .dataDir = std::nullopt, .persistent = false, .seed = 1, .firstScene = kPlayScene});
            // A player who has finished both guided games: no tutorial.
            PreferenceStore::current().setInt(kTutorialProgressKey, 4);
            last = playClassicGame(d);
        }
        realSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        Log::takeCaptured();
        Engine::get().reset();
    }
    double games = double(state.iterations());
    state.counters["sim_s_per_real_s"] = games * kGameSeconds / realSeconds;
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
    state.counters["moves"] = last.moves;
    state.counters["accepted"] = last.accepted;
    state.counters["score"] = last.score;
    state.counters["objects"] = last.objects;
    Log::setCapture(false);
}
BENCHMARK(BM_ClassicBotTenMinutes)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace zs
