// Animation clip JSON (assets/Clips/<name>.json) through
// AnimationClip::fromJson, then played on a piece-like object.
//
// A clip that reads holds finite, non-negative times in order and finite
// values, every curve evaluates between its keys' values, and playing it
// in each wrap mode leaves the animated objects at finite places and scales.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/animation/animation.h"
#include "platform/animation/animation_clip.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_systems.h"
#include "platform/render/sprite_renderer.h"

using namespace zs;

namespace {

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void checkClip(const AnimationClip& clip) {
    FUZZ_CHECK(std::isfinite(clip.length()) && clip.length() >= 0, clip.name);
    for (const CurveBinding& b : clip.curves()) {
        FUZZ_CHECK(animatedPropertyFromName(b.property) == b.target, b.property);
        const auto& keys = b.curve.keys();
        FUZZ_CHECK(!keys.empty(), "a curve without keys: " + b.property);
        float lo = keys[0].value, hi = keys[0].value;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            FUZZ_CHECK(std::isfinite(keys[i].time) && keys[i].time >= 0, "key time");
            FUZZ_CHECK(std::isfinite(keys[i].value), "key value of " + b.property);
            FUZZ_CHECK(i == 0 || keys[i - 1].time <= keys[i].time, "keys out of order");
            lo = std::min(lo, keys[i].value);
            hi = std::max(hi, keys[i].value);
        }
        const float end = b.curve.endTime();
        for (float t : {-1.0f, 0.0f, end * 0.25f, end * 0.5f, end * 0.999f, end, end + 1})
            FUZZ_CHECK(b.curve.evaluate(t) >= lo && b.curve.evaluate(t) <= hi,
                       b.property + " leaves its keys' range at " + std::to_string(t));
    }
    float last = 0;
    for (const AnimationEvent& e : clip.events()) {
        FUZZ_CHECK(std::isfinite(e.time) && e.time >= last, "events out of time order");
        last = e.time;
    }
}

// A piece-like object: root, "render" with a sprite, "render/shadow" with a
// sprite; the clip played from the start for a second of frames.
void play(const std::shared_ptr<AnimationClip>& clip, WrapMode wrap) {
    Engine& engine = Engine::get();
    engine.reset();
    GameObject* root = engine.createObject("Jewel");
    GameObject* render = engine.createObject("render", &root->transform());
    render->addComponent<SpriteRenderer>();
    GameObject* shadow = engine.createObject("shadow", &render->transform());
    shadow->addComponent<SpriteRenderer>();
    auto* anim = root->addComponent<Animation>();
    anim->playAutomatically = false;
    anim->wrapMode = wrap;
    anim->addClip(clip, "fuzz");
    anim->play("fuzz");
    for (int frame = 0; frame < 40; ++frame) {
        engine.frame(frame % 7 == 0 ? 0.2f : 1.0f / 60);
        for (GameObject* o : {root, render, shadow})
            FUZZ_CHECK(
                finite(o->transform().localPosition()) && finite(o->transform().localScale()),
                "a clip of finite keys moved " + o->name + " to no finite place");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    registerEngineSystems();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto clip = AnimationClip::fromJson(std::string_view(reinterpret_cast<const char*>(data), size),
                                        "fuzz");
    if (!clip) return 0;
    checkClip(*clip);
    play(clip, WrapMode::Once);
    if (clip->wrapMode == WrapMode::Default) play(clip, WrapMode::PingPong);
    return 0;
}
