/*
 * Moves clips forward in time and writes their values onto game objects. stepAll walks a static
 * list of players; a player's step hands its scaled time delta to Playback::advance, which moves
 * the time, applies the curves through sample and then sends the events that fell due. Animation
 * chooses among named clips, Animator runs the single clip in controller, and both rely on
 * Playback. A curve or an event handler may destroy the player or start another clip midway, so
 * Playback rechecks the player and its generation count after each such call. A player is stepped
 * only once enlist has put it on its list.
 */
#include "platform/animation/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/widgets.h"

namespace zs {

namespace animation_detail {

namespace {
// Float rounding of many small frame steps must not cost a frame at an end.
constexpr double kEps = 1e-6;
// More passes than this in one step are not worth their events.
constexpr int kMaxPassesPerStep = 64;

// An empty path means the player's own object; a path that matches nothing gives null, which
// sample skips.
GameObject* resolve(GameObject& root, const std::string& path) {
    if (path.empty()) return &root;
    Transform* t = root.transform().find(path);
    return t ? t->gameObject() : nullptr;
}

void setChannel(Color& c, AnimatedProperty p, float v) {
    switch (p) {
        case AnimatedProperty::ColorR:
            c.r = v;
            break;
        case AnimatedProperty::ColorG:
            c.g = v;
            break;
        case AnimatedProperty::ColorB:
            c.b = v;
            break;
        default:
            c.a = v;
            break;
    }
}

void apply(GameObject& object, AnimatedProperty property, float v, Behaviour& player, bool self) {
    Transform& t = object.transform();
    switch (property) {
        case AnimatedProperty::PositionX:
        case AnimatedProperty::PositionY:
        case AnimatedProperty::PositionZ: {
            // The whole vector is read and written back, so the two axes this curve does not drive
            // keep their current values.
            Vec3 p = t.localPosition();
            (property == AnimatedProperty::PositionX   ? p.x
             : property == AnimatedProperty::PositionY ? p.y
                                                       : p.z) = v;
            t.setLocalPosition(p);
            break;
        }
        case AnimatedProperty::ScaleX:
        case AnimatedProperty::ScaleY:
        case AnimatedProperty::ScaleZ: {
            Vec3 s = t.localScale();
            (property == AnimatedProperty::ScaleX   ? s.x
             : property == AnimatedProperty::ScaleY ? s.y
                                                    : s.z) = v;
            t.setLocalScale(s);
            break;
        }
        case AnimatedProperty::RotationZ:
            t.setLocalRotation(v);
            break;
        case AnimatedProperty::ColorR:
        case AnimatedProperty::ColorG:
        case AnimatedProperty::ColorB:
        case AnimatedProperty::ColorA:
            // Only the first component found takes the colour, in this order, so an object with
            // both a sprite and a text has just its sprite tinted.
            if (auto* r = object.getComponent<SpriteRenderer>())
                setChannel(r->color, property, v);
            else if (auto* i = object.getComponent<Image>())
                setChannel(i->color, property, v);
            else if (auto* x = object.getComponent<Text>())
                setChannel(x->color, property, v);
            else if (auto* m = object.getComponent<TextMesh>())
                setChannel(m->color, property, v);
            break;
        case AnimatedProperty::FillAmount:
            if (auto* i = object.getComponent<Image>()) i->fillAmount = v;
            break;
        case AnimatedProperty::IsActive:
            // Curves write on each sample, so setActive is called only when the state really
            // changes.
            if (object.activeSelf() != (v > 0)) object.setActive(v > 0);
            break;
        case AnimatedProperty::Enabled: {
            bool on = v > 0;
            // A curve on the player's own object switches the player itself, not a renderer beside
            // it. Switching it off makes stepList pass over it from then on.
            if (self) {
                if (player.enabled() != on) player.setEnabled(on);
            } else if (auto* r = object.getComponent<SpriteRenderer>()) {
                r->enabled = on;
            } else if (auto* i = object.getComponent<Image>()) {
                i->enabled = on;
            } else if (auto* x = object.getComponent<Text>()) {
                x->enabled = on;
            }
            break;
        }
    }
}

// One event with its moment on the unwrapped time line. The pointer leads into the clip's own
// event list, so the clip must outlive it; advance holds a reference for that.
struct Due {
    double at;
    const AnimationEvent* event;
};

// The events met while the unwrapped time goes from `from` to `to`.
std::vector<Due> eventsBetween(const AnimationClip& clip, WrapMode wrap, double from, double to,
                               bool includeFrom) {
    std::vector<Due> due;
    if (clip.events().empty() || to < from) return due;
    double length = clip.length();
    // A clip shorter than the time tolerance does not repeat its events: its
    // pass numbers would run past what a long holds.
    bool repeats = (wrap == WrapMode::Loop || wrap == WrapMode::PingPong) && length > kEps;
    // Passes are whole clip lengths since the start. For a looping clip of length 2 stepped from
    // 1.9 to 4.1, passes 0 to 2 are looked at; an event at 0.5 falls at 0.5, 2.5 and 4.5, and only
    // 2.5 is due.
    long first = repeats ? static_cast<long>(std::floor(from / length)) : 0;
    long last = repeats ? static_cast<long>(std::floor(to / length)) : 0;
    last = std::min(last, first + kMaxPassesPerStep);
    // After the first step the window opens just past `from`, since the step before already
    // reached that far plus kEps; an event on the shared edge would otherwise fire twice. The
    // first step includes its start, so events at time 0 are sent.
    double lo = includeFrom ? from - kEps : from + kEps;
    for (long pass = first; pass <= last; ++pass)
        for (const AnimationEvent& e : clip.events()) {
            // An event placed beyond the clip's end counts as being at the end.
            double local = std::min<double>(e.time, length);
            // Odd ping-pong passes run backwards: with length 2, an event at 0.5 comes 1.5 into
            // pass 1, at 3.5.
            if (wrap == WrapMode::PingPong && pass % 2 == 1) local = length - local;
            double at = repeats ? pass * length + local : local;
            bool inside = includeFrom ? at >= lo : at > lo;
            if (inside && at <= to + kEps) due.push_back({at, &e});
        }
    // Clip order need not be time order, and backward passes reverse it. The stable sort keeps
    // events of the same moment in clip order.
    std::stable_sort(due.begin(), due.end(),
                     [](const Due& a, const Due& b) { return a.at < b.at; });
    return due;
}
}  // namespace

void Playback::start(ClipRef c, WrapMode w) {
    clip = std::move(c);
    wrap = w;
    time = 0;
    playing = clip != nullptr;
    fresh = true;
    // Raised even when the same clip restarts, so an advance or sample still running further up
    // the call stack notices and leaves the new playback alone.
    ++generation;
    // The cached objects are indexed by curve, so they mean nothing for another clip.
    targets.clear();
}

// Folds the running time into the clip. With length 2, time 2.5 gives 0.5 when looping and 1.5 in
// ping-pong, where the second pass runs back; the other modes stop at 2 and hold the last pose.
float Playback::localTime() const {
    if (!clip) return 0;
    double length = clip->length();
    if (length <= 0) return 0;
    switch (wrap) {
        case WrapMode::Loop:
            return static_cast<float>(std::fmod(time, length));
        case WrapMode::PingPong: {
            double pass = std::floor(time / length);
            double r = time - pass * length;
            // The pass's parity in double: a very short clip has more passes
            // than a long holds.
            return static_cast<float>(std::fmod(pass, 2.0) == 1 ? length - r : r);
        }
        default:
            return static_cast<float>(std::min(time, length));
    }
}

void Playback::sample(GameObject& root, Behaviour& player) {
    if (!clip) return;
    ClipRef held = clip;  // the clip may be replaced by what the curves switch
    unsigned started = generation;
    Ref<Behaviour> self(&player);
    float local = localTime();
    const auto& curves = held->curves();
    if (targets.size() != curves.size()) targets.assign(curves.size(), {});
    for (size_t i = 0; i < curves.size(); ++i) {
        const CurveBinding& binding = curves[i];
        GameObject* object = targets[i].get();
        if (!object) {
            object = resolve(root, binding.path);
            // A missing object is looked up again at the next sample, so a child added later is
            // still picked up.
            if (!object) continue;
            targets[i] = Ref<GameObject>(object);
        }
        bool isSelf = binding.path.empty() && binding.target == AnimatedProperty::Enabled;
        apply(*object, binding.target, binding.curve.evaluate(local), player, isSelf);
        // The player is tested first: this Playback is part of it, so generation may be read only
        // while the player exists.
        if (!self || generation != started) return;
    }
}

void Playback::advance(double dt, GameObject& root, Behaviour& player) {
    if (!playing || !clip) return;
    ClipRef held = clip;
    unsigned started = generation;
    Ref<Behaviour> self(&player);
    Ref<GameObject> owner(&root);
    double from = time;
    bool includeFrom = fresh;
    fresh = false;
    time += dt;
    double length = held->length();
    // Only Once finishes by itself. A time within kEps of the end is raised to the full length, so
    // the last sample takes the exact end value.
    bool ends = wrap == WrapMode::Once && time >= length - kEps;
    if (ends) time = std::max(time, length);

    // Curves come before events, so a handler finds the objects already in the pose of the new
    // time.
    sample(root, player);
    if (!self || generation != started) return;

    // When a negative speed runs time backwards the window is empty and no events are sent.
    for (const Due& due : eventsBetween(*held, wrap, from, time, includeFrom)) {
        GameObject* o = owner.get();
        if (!o) return;
        o->sendMessage(due.event->function, due.event->arg);
        if (!self || generation != started) return;
    }
    // Cleared last, so handlers of the final events still see the clip as playing; if one of them
    // starts a clip, the return above keeps this line from stopping it.
    if (ends) playing = false;
}

}  // namespace animation_detail

namespace {
std::vector<Ref<Animation>>& players() {
    static std::vector<Ref<Animation>> list;
    return list;
}
std::vector<Ref<Animator>>& animators() {
    static std::vector<Ref<Animator>> list;
    return list;
}

template <class T>
void stepList(std::vector<Ref<T>>& list) {
    // Players enlisted during the pass wait for the next frame.
    size_t count = list.size();
    // Indexing is needed because a step may enlist players and reallocate the list; the second
    // bound covers a list emptied by clearAll during the pass.
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        T* p = list[i].get();
        if (!p || p->isDestroying() || !p->isActiveAndEnabled()) continue;
        p->step();
    }
    // Dead entries go only after the pass, so indexes stay valid during it. Disabled players
    // remain listed and resume stepping once enabled.
    std::erase_if(list, [](const Ref<T>& r) { return !r.get(); });
}

}  // namespace

// ---------------------------------------------------------------- Animation

Animation::Animation(const Animation& other)
    : BehaviourT<Animation>(other),
      clip(other.clip),
      playAutomatically(other.playAutomatically),
      wrapMode(other.wrapMode),
      speed(other.speed),
      unscaledTime(other.unscaledTime),
      clips_(other.clips_) {}

void Animation::addClip(ClipRef c, std::string name) {
    if (!c) return;
    if (name.empty()) name = c->name;
    // The first clip added becomes the default one that play() without a name uses.
    if (!clip) clip = c;
    for (auto& entry : clips_)
        if (entry.name == name) {
            // Replacing an entry changes neither the default clip nor a playback already running.
            entry.clip = std::move(c);
            return;
        }
    clips_.push_back({std::move(name), std::move(c)});
}

void Animation::removeClip(std::string_view name) {
    if (currentName_ == name && playback_.playing) playback_.stop();
    std::erase_if(clips_, [&](const Entry& e) { return e.name == name; });
}

ClipRef Animation::getClip(std::string_view name) const {
    for (auto& entry : clips_)
        if (entry.name == name) return entry.clip;
    return nullptr;
}

// The clip's own mode wins, then the component's, and Once when both are Default.
WrapMode Animation::wrapFor(const AnimationClip& c) const {
    if (c.wrapMode != WrapMode::Default) return c.wrapMode;
    return wrapMode == WrapMode::Default ? WrapMode::Once : wrapMode;
}

bool Animation::play(std::string_view name) {
    ClipRef c = getClip(name);
    // An unknown name leaves whatever is playing untouched.
    if (!c) {
        Log::info("Animation: no clip named \"" + std::string(name) + "\" on " +
                  (gameObject() ? gameObject()->name : std::string("?")));
        return false;
    }
    currentName_ = std::string(name);
    playback_.start(c, wrapFor(*c));
    enlist();
    return true;
}

bool Animation::play() {
    if (!clip) return false;
    // Matched by clip, not by name, because the default clip may be registered under another name.
    // If it is not registered at all, it is added first.
    for (auto& entry : clips_)
        if (entry.clip == clip) return play(entry.name);
    addClip(clip);
    return play(clip->name);
}

void Animation::stop() {
    playback_.stop();
}

void Animation::stop(std::string_view name) {
    if (currentName_ == name) playback_.stop();
}

bool Animation::isPlaying() const {
    return playback_.playing;
}

bool Animation::isPlaying(std::string_view name) const {
    return playback_.playing && currentName_ == name;
}

void Animation::sample() {
    if (gameObject()) playback_.sample(*gameObject(), *this);
}

void Animation::OnEnable() {
    enlist();
    if (playAutomatically && clip) play();
}

void Animation::enlist() {
    // Being listed twice would step the player twice per pass.
    if (listed_ || id().empty()) return;
    listed_ = true;
    players().emplace_back(this);
}

void Animation::step() {
    float dt = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    playback_.advance(static_cast<double>(dt) * speed, *gameObject(), *this);
}

void Animation::stepAll() {
    stepList(players());
}

void Animation::clearAll() {
    for (auto& r : players())
        if (Animation* a = r.get()) a->listed_ = false;
    players().clear();
}

// ---------------------------------------------------------------- Animator

Animator::Animator(const Animator& other)
    : BehaviourT<Animator>(other),
      controller(other.controller),
      speed(other.speed),
      keepStateOnDisable(other.keepStateOnDisable),
      unscaledTime(other.unscaledTime) {}

void Animator::play() {
    if (!controller) return;
    WrapMode wrap =
        controller->wrapMode == WrapMode::Default ? WrapMode::Once : controller->wrapMode;
    playback_.start(controller, wrap);
    enlist();
}

// Uses the unwrapped time, so a loop counts past 1: length 2 at time 5 gives 2.5.
float Animator::normalizedTime() const {
    float length = controller ? controller->length() : 0;
    return length > 0 ? static_cast<float>(playback_.time / length) : 0;
}

void Animator::OnEnable() {
    enlist();
    // Resuming needs the same controller as before; the time stood still while disabled, and a
    // finished Once clip stays finished. Otherwise playback starts again from 0.
    bool resumable = keepStateOnDisable && playback_.clip == controller && playback_.clip;
    if (!resumable) play();
}

void Animator::enlist() {
    if (listed_ || id().empty()) return;
    listed_ = true;
    animators().emplace_back(this);
}

void Animator::step() {
    float dt = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    playback_.advance(static_cast<double>(dt) * speed, *gameObject(), *this);
}

void Animator::stepAll() {
    stepList(animators());
}

void Animator::clearAll() {
    for (auto& r : animators())
        if (Animator* a = r.get()) a->listed_ = false;
    animators().clear();
}

}  // namespace zs
