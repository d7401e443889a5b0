// One frame of a busy scene: 2,000 objects, a third of them with a per-frame
// behaviour, 500 routines waiting on timers and 300 running tweens.
#include <benchmark/benchmark.h>

#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"

namespace zs {
namespace {

// Gives the frame steady per-object work: at 90 degrees a second, a step of 1/60 s turns the
// object by 1.5 degrees.
class Spinner : public BehaviourT<Spinner> {
public:
    float angle = 0;
    void Update() override {
        angle += 90 * Time::deltaTime();
        transform().setLocalRotation(angle);
    }
};

class Waiter : public BehaviourT<Waiter> {
public:
    void Start() override { startRoutine(loop()); }
    // Never finishes: a wait comes due after about 60,000 frames of 1/60 s, and the loop then
    // starts the next. Nearly every measured frame therefore meets 500 routines that are still
    // waiting.
    Routine loop() {
        for (;;) co_await wait::seconds(1000.0f);
    }
};

void buildScene() {
    Engine& engine = Engine::get();
    engine.reset();
    Engine::Batch batch;
    GameObject* root = engine.createObject("root");
    for (int i = 0; i < 2000; ++i) {
        GameObject* o = engine.createObject("o" + std::to_string(i), &root->transform());
        // The integer division is meant: it lays the objects out in rows of seven, so number 15
        // sits at (1, 2).
        o->transform().setLocalPosition({static_cast<float>(i % 7), static_cast<float>(i / 7), 0});
        o->addComponent<SpriteRenderer>();
        if (i % 3 == 0) o->addComponent<Spinner>();
        if (i < 500) o->addComponent<Waiter>();
        // Objects 500 to 799 move, so no object has both a waiting routine and a tween.
        if (i >= 500 && i < 800)
            Tween::moveLocal(o, {3, 3, 0}, 1000.0f).setLoops(-1, LoopType::Yoyo);
    }
}

void BM_EngineFrame(benchmark::State& state) {
    buildScene();
    // One frame outside the timing absorbs the work that only a first frame has.
    Engine::get().frame(1.0f / 60);
    for (auto _ : state) Engine::get().frame(1.0f / 60);
    state.SetLabel("2000 objects, 667 updating, 500 routines, 300 tweens");
    Engine::get().reset();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zs
