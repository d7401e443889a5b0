#pragma once

// Tweens: timed changes of a position, scale, rotation, colour, opacity, fill
// amount or plain number, alone or chained in sequences.
//
//   Tween::move(piece, {2, 3, 0}, 0.2f).setEase(Ease::OutQuad).onComplete([] { ... });
//   Tween::scale(comboText, 1.3f, 0.3f);
//   Tween::fade(finger, 0.0f, 1.0f).setDelay(0.5f);
//   Tween::number(0, 500, 0.5f, [&](float v) { score->text = std::to_string(int(v)); });
//
//   Sequence s = Tween::sequence();
//   s.append(Tween::move(finger, itemButton, 1))   // 0 .. 1 s
//       .append(Tween::fade(finger, 1, 1))        // 1 .. 2 s
//       .join(Tween::scale(finger, 1.2f, 0.5f))   // 1 .. 1.5 s, with the fade
//       .appendInterval(0.5f)                     // 2 .. 2.5 s
//       .appendCallback([] { ... })               // at 2.5 s
//       .setLoops(-1);
//   s.kill();
//
// Every factory starts the tween at once and returns a handle; the setters
// are applied before the tween's first step, so chain them on the call. A
// tween reads its start value when its delay has passed (a tween inside a
// sequence: when the sequence reaches it), unless from() gives one.
//
// Time: tweens follow scaled time (a time scale of 0 holds them) unless
// setUnscaledTime() is asked. They are stepped once per frame after routines
// and before LateUpdate; a tween started earlier in a frame already moves by
// that frame's delta, so a 0.2 s tween started in Update ends by the frame in
// which a 0.2 s wait started beside it resumes.
//
// Loops: setLoops(n) plays n times, -1 without end. Restart jumps back to the
// start values each time; Yoyo plays forwards, then backwards (a yoyo loop of
// 2 ends where it started). The delay comes once, before the first loop.
//
// Ending: a finished tween calls onComplete and lets go of everything.
// kill() stops it where it is; kill(true) jumps to the end state and calls
// onComplete. Tween::kill(object) stops every tween whose target is that
// object (or one of its components). A tween whose target has been destroyed
// stops silently, without onComplete. number() tweens have no target unless
// setTarget() links one. A sequence stops silently when its linked target is
// gone, or, without a link, once every target of its tweens is gone.
//
// A tween appended to a sequence belongs to it: the sequence's delay, loops,
// time mode and kill apply; its own ease, delay, loops and callbacks still
// shape its part. Handles are weak: a handle to a finished tween is inert.

#include <functional>
#include <limits>
#include <memory>
#include <variant>
#include <vector>

#include "platform/core/math.h"
#include "platform/object/object.h"
#include "platform/tween/ease.h"

namespace zs {

class GameObject;
class SpriteRenderer;
class TextMesh;
class Image;
class Text;
class CanvasGroup;

enum class LoopType { Restart, Yoyo };

namespace detail {

using TweenValue = std::variant<float, Vec3, Color>;

// The shared state of one tween or sequence. Positions are seconds since the
// start, delay included.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Settings.
    float delay = 0;
    float duration = 0;  // one loop
    Ease ease = Ease::Linear;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
    ObjectId link;  // a game object that bounds the tween's life

    // State.
    bool nested = false;
    bool finished = false;
    bool killed = false;
    bool paused = false;
    std::weak_ptr<TweenCore> parent;

    double span() const;
    // One pass through the tween inside a sequence (endless loops count once).
    double nestedSpan() const;
    bool started() const { return started_; }
    bool done() const { return finished || killed; }
    bool playing() const;

    // Stepped from the frame (top-level tweens only).
    void step(double dt);
    // Jumps to the end state; calls onComplete when asked.
    void complete(bool callOnComplete);
    // Placed at a time of the enclosing sequence's loop, 0 .. span().
    void seekNested(double t);

    virtual bool alive() const;
    // The game object the tween acts on, for Tween::kill(object).
    virtual ObjectId targetObject() const { return link; }
    virtual bool hasTarget() const { return !link.empty(); }
    virtual void setFrom(const TweenValue&) {}

protected:
    bool linkAlive() const;
    // Shows loop `index` at `local` seconds into it (already mirrored for yoyo).
    void render(int index, double local);
    void finish(bool callOnComplete);
    virtual void begin() {}                 // reads start values
    virtual void apply(float /*eased*/) {}  // leaf tweens
    virtual void show(double /*local*/) {}  // sequences
    virtual void loopChanged(int /*from*/, int /*to*/) {}
    double localOf(double p, int index) const;

    double position_ = 0;
    int loop_ = 0;
    int shownLoop_ = 0;
    bool started_ = false;
    double nestedT_ = -1;
    bool completeFired_ = false;
};

void setLink(TweenCore& core, GameObject* object);

}  // namespace detail

// The controls shared by tween handles and sequences. Setters return the
// handle itself for chaining; on an inert handle they do nothing.
template <class Self>
class TweenControls {
public:
    Self& setDelay(float seconds) {
        return with([&](auto& c) { c.delay = seconds; });
    }
    Self& setEase(Ease ease) {
        return with([&](auto& c) { c.ease = ease; });
    }
    // count: 1 plays once; -1 loops without end.
    Self& setLoops(int count, LoopType type = LoopType::Restart) {
        return with([&](auto& c) {
            c.loops = count == 0 ? 1 : count;
            c.loopType = type;
        });
    }
    Self& setUnscaledTime(bool unscaled = true) {
        return with([&](auto& c) { c.unscaled = unscaled; });
    }
    Self& onComplete(std::function<void()> callback) {
        return with([&](auto& c) { c.onComplete = std::move(callback); });
    }
    // Called after every step that changed the tween.
    Self& onUpdate(std::function<void()> callback) {
        return with([&](auto& c) { c.onUpdate = std::move(callback); });
    }
    // Ties the tween's life to an object: destroyed object, silent stop; and
    // Tween::kill(object) finds it.
    Self& setTarget(GameObject* object);
    // Starts from this value instead of the target's value at the start.
    Self& from(float value) {
        return with([&](auto& c) { c.setFrom(value); });
    }
    Self& from(Vec3 value) {
        return with([&](auto& c) { c.setFrom(value); });
    }
    Self& from(Color value) {
        return with([&](auto& c) { c.setFrom(value); });
    }

    // Stops the tween; with complete, first jumps to its end and calls
    // onComplete. Acts on top-level tweens; a tween inside a sequence is
    // controlled through its sequence.
    void kill(bool complete = false) const {
        auto c = core_.lock();
        if (!c || c->nested || c->done()) return;
        if (complete) c->complete(true);
        c->killed = true;
    }
    void pause() const {
        if (auto c = core_.lock()) c->paused = true;
    }
    void play() const {
        if (auto c = core_.lock()) c->paused = false;
    }
    // Running now: not finished, killed or paused (nor inside a sequence
    // that is not running).
    bool isPlaying() const {
        auto c = core_.lock();
        return c && c->playing();
    }
    // Not finished or killed yet (a paused tween is active).
    bool isActive() const {
        auto c = core_.lock();
        return c && !c->done();
    }
    // One loop's length in seconds (a sequence: up to its last item).
    float duration() const {
        auto c = core_.lock();
        return c ? c->duration : 0;
    }
    bool valid() const { return !core_.expired(); }

    const std::weak_ptr<detail::TweenCore>& core() const { return core_; }

protected:
    TweenControls() = default;
    explicit TweenControls(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    template <class F>
    Self& with(F&& f) {
        if (auto c = core_.lock()) f(*c);
        return static_cast<Self&>(*this);
    }
    std::weak_ptr<detail::TweenCore> core_;
};

class TweenHandle : public TweenControls<TweenHandle> {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<detail::TweenCore> core)
        : TweenControls<TweenHandle>(std::move(core)) {}
};

// A timeline of tweens and calls that plays, loops and ends as one tween.
class Sequence : public TweenControls<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(std::weak_ptr<detail::TweenCore> core)
        : TweenControls<Sequence>(std::move(core)) {}
    operator TweenHandle() const { return TweenHandle(core_); }

    // After everything so far.
    Sequence& append(const TweenHandle& tween);
    // At the start of the item appended, joined or inserted last.
    Sequence& join(const TweenHandle& tween);
    // At `time` seconds into the sequence.
    Sequence& insert(float time, const TweenHandle& tween);
    // Lengthens the sequence by a pause.
    Sequence& appendInterval(float seconds);
    Sequence& appendCallback(std::function<void()> callback);
    Sequence& insertCallback(float time, std::function<void()> callback);
};

class Tween {
public:
    // World and local position of an object.
    static TweenHandle move(GameObject* object, Vec3 to, float duration);
    static TweenHandle moveLocal(GameObject* object, Vec3 to, float duration);
    // Local scale; a float scales all three axes.
    static TweenHandle scale(GameObject* object, Vec3 to, float duration);
    static TweenHandle scale(GameObject* object, float to, float duration);
    // Rotation about z in degrees, world or local. The angle moves straight
    // from its present value to `to` without wrapping, so -360 is a full turn.
    static TweenHandle rotate(GameObject* object, float toDegrees, float duration);
    static TweenHandle rotateLocal(GameObject* object, float toDegrees, float duration);

    // Opacity (colour alpha, or a canvas group's alpha).
    static TweenHandle fade(SpriteRenderer* renderer, float to, float duration);
    static TweenHandle fade(TextMesh* text, float to, float duration);
    static TweenHandle fade(Image* image, float to, float duration);
    static TweenHandle fade(Text* text, float to, float duration);
    static TweenHandle fade(CanvasGroup* group, float to, float duration);
    // Opacity of the object's SpriteRenderer, Image, Text, TextMesh or
    // CanvasGroup (the first found in that order); inert when it has none.
    static TweenHandle fade(GameObject* object, float to, float duration);

    // Whole colour, alpha included.
    static TweenHandle color(SpriteRenderer* renderer, Color to, float duration);
    static TweenHandle color(TextMesh* text, Color to, float duration);
    static TweenHandle color(Image* image, Color to, float duration);
    static TweenHandle color(Text* text, Color to, float duration);

    static TweenHandle fill(Image* image, float to, float duration);

    // A number from `from` to `to`; `update` gets every new value.
    static TweenHandle number(float from, float to, float duration,
                              std::function<void(float)> update);

    static Sequence sequence();

    // Stops every top-level tween whose target is the object or one of its
    // components; with complete, each jumps to its end first. Returns how many.
    static int kill(GameObject* object, bool complete = false);
    static void killAll(bool complete = false);
    // Top-level tweens still running or waiting.
    static int activeCount();
    static bool isTweening(GameObject* object);

    // Steps every tween; the engine calls it in the animate phase.
    static void stepAll();
    // Drops every tween at once (engine reset).
    static void clear();
};

template <class Self>
Self& TweenControls<Self>::setTarget(GameObject* object) {
    return with([&](auto& c) { detail::setLink(c, object); });
}

}  // namespace zs
