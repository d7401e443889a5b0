/*
 * Animates values over time: property tweens write to objects or components, number tweens call a
 * function, and sequences drive other tweens and callbacks along one shared timeline. The
 * factories build a TweenCore and put it in one list, which stepAll walks, stepping what is active
 * and then dropping what has ended. A step leads through render to apply and show. Taking a tween
 * into a sequence marks it nested: it leaves the list, the sequence owns it, and its position
 * comes from seekNested instead of step.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/object/ref.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/widgets.h"

namespace zs {

namespace detail {

namespace {
// Float rounding of many small frame steps must not cost a frame at an end.
constexpr double kEps = 1e-6;
// Set while kill(true) jumps a tween to its end: the calls inside a sequence
// that the jump passes over are not made.
bool gSilent = false;

float mix(float a, float b, float t) {
    return a + (b - a) * t;
}
Vec3 mix(Vec3 a, Vec3 b, float t) {
    return Vec3::lerp(a, b, t);
}
Color mix(Color a, Color b, float t) {
    return Color::lerp(a, b, t);
}
}  // namespace

void setLink(TweenCore& core, GameObject* object) {
    core.link = object ? object->id() : ObjectId{};
}

double TweenCore::span() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return delay + static_cast<double>(duration) * loops;
}

bool TweenCore::playing() const {
    if (done() || paused) return false;
    if (!nested) return true;
    auto p = parent.lock();
    return p && p->playing();
}

bool TweenCore::linkAlive() const {
    if (link.empty()) return true;
    Object* o = Registry::get(link);
    return o && !o->isDestroying();
}

bool TweenCore::alive() const {
    return linkAlive();
}

// Gives the time within pass index for a time p counted from the end of the delay. The clamp makes
// p at the end of a pass give the full duration rather than the start of the next. With duration 2
// and Yoyo, p = 2.5 in pass 1 is 0.5, turned round to 1.5.
double TweenCore::localOf(double p, int index) const {
    double local = std::clamp(p - static_cast<double>(index) * duration, 0.0, double(duration));
    if (loopType == LoopType::Yoyo && index % 2 == 1) local = duration - local;
    return local;
}

// begin waits for the first render, so a change made to the target before then still counts
// towards the start value. loopChanged runs before the new values are applied, which lets a
// sequence rewind its items first. apply gets the eased progress, show the plain local time.
void TweenCore::render(int index, double local) {
    if (!started_) {
        started_ = true;
        shownLoop_ = index;
        begin();
    }
    if (index != shownLoop_) {
        int previous = shownLoop_;
        shownLoop_ = index;
        loopChanged(previous, index);
    }
    float t = duration > 0 ? static_cast<float>(local / duration) : 1.0f;
    apply(evaluateEase(ease, t));
    show(local);
    if (onUpdate && !gSilent) onUpdate();
}

// finished is set first, so the callback already sees an ended tween. The callback is copied
// because it may replace onComplete while it runs.
void TweenCore::finish(bool callOnComplete) {
    finished = true;
    if (callOnComplete && onComplete) {
        auto callback = onComplete;
        callback();
    }
}

void TweenCore::step(double dt) {
    if (done() || paused) return;
    // A lost target or link ends the tween without onComplete.
    if (!alive()) {
        killed = true;
        return;
    }
    position_ += dt;
    double p = position_ - delay;
    if (p < 0) return;
    if (duration <= 0) {
        render(0, 0);
        if (!done()) finish(true);
        return;
    }
    // A long step can cross several passes, and each pass end is shown on the way so that calls
    // near it are not skipped. With duration 1, 3 loops and p = 2.5, it renders the ends of passes
    // 0 and 1, then pass 2 at 0.5. The last pass returns from inside the loop.
    for (int guard = 0;; ++guard) {
        bool last = loops >= 0 && loop_ >= loops - 1;
        double loopEnd = (loop_ + 1.0) * duration;
        if (p < loopEnd - kEps) break;
        render(loop_, localOf(loopEnd, loop_));
        if (done()) return;  // a callback ended it
        if (last) {
            finish(true);
            return;
        }
        ++loop_;
        if (guard > 100000) break;
    }
    render(loop_, localOf(p, loop_));
}

// Jumps to the end of the last pass, or of the current one when the loops are endless. With Yoyo
// and 2 loops the last pass runs backwards, so the end shown is the start value. A lost target
// skips the render, yet the tween still finishes and calls onComplete if asked.
void TweenCore::complete(bool callOnComplete) {
    if (done()) return;
    if (alive()) {
        bool wasSilent = gSilent;
        gSilent = true;
        if (duration <= 0) {
            render(0, 0);
        } else {
            int last = loops < 0 ? loop_ : loops - 1;
            render(last, localOf((last + 1.0) * duration, last));
        }
        gSilent = wasSilent;
    }
    finish(callOnComplete);
}

// Endless loops count as one pass, as a sequence needs a finite length for each item.
double TweenCore::nestedSpan() const {
    return delay + static_cast<double>(duration) * std::max(loops, 1);
}

// Sets a nested tween to time t within its own span, forwards or back. It does not set finished,
// because the sequence may rewind and play it again; completeFired_ instead makes onComplete run
// once per arrival at the end, and moving back before the end arms it again.
void TweenCore::seekNested(double t) {
    if (!alive() || t == nestedT_) return;
    nestedT_ = t;
    double p = t - delay;
    if (p <= 0) {
        // Not reached yet; once started, going back shows the start again.
        if (started_) render(0, localOf(0, 0));
        completeFired_ = false;
        return;
    }
    int count = std::max(loops, 1);
    if (duration <= 0) {
        render(0, 0);
    } else {
        double clamped = std::min(p, static_cast<double>(duration) * count);
        int index = std::min(static_cast<int>(std::floor(clamped / duration)), count - 1);
        render(index, localOf(clamped, index));
    }
    if (t >= nestedSpan() - kEps) {
        if (!completeFired_) {
            completeFired_ = true;
            if (onComplete && !gSilent) {
                auto callback = onComplete;
                callback();
            }
        }
    } else {
        completeFired_ = false;
    }
}

namespace {

// A property of a target (an object or one of its components).
template <class T, class V>
class ValueTween final : public TweenCore {
public:
    using Get = V (*)(const T&);
    using Set = void (*)(T&, V);
    ValueTween(T& target, ObjectId owner, V to, float seconds, Get get, Set set)
        : target_(&target), owner_(owner), to_(to), get_(get), set_(set) {
        duration = seconds;
    }

    bool alive() const override {
        T* t = target_.get();
        return t && !t->isDestroying() && linkAlive();
    }
    ObjectId targetObject() const override { return owner_; }
    bool hasTarget() const override { return true; }
    void setFrom(const TweenValue& value) override {
        if (auto* v = std::get_if<V>(&value)) {
            from_ = *v;
            hasFrom_ = true;
        } else if (auto* f = std::get_if<float>(&value)) {
            // One number fills all three axes, so a start value of 0 on a scale tween means 0, 0,
            // 0.
            if constexpr (std::is_same_v<V, Vec3>) {
                from_ = Vec3{*f, *f, *f};
                hasFrom_ = true;
            } else {
                assert(false && "from() value does not fit this tween");
            }
        } else {
            assert(false && "from() value does not fit this tween");
        }
    }

protected:
    void begin() override {
        if (!hasFrom_)
            if (T* t = target_.get()) from_ = get_(*t);
    }
    void apply(float eased) override {
        if (T* t = target_.get()) set_(*t, mix(from_, to_, eased));
    }

private:
    Ref<T> target_;
    ObjectId owner_;
    V from_{};
    V to_;
    bool hasFrom_ = false;
    Get get_;
    Set set_;
};

class NumberTween final : public TweenCore {
public:
    NumberTween(float from, float to, float seconds, std::function<void(float)> update)
        : from_(from), to_(to), update_(std::move(update)) {
        duration = seconds;
    }
    void setFrom(const TweenValue& value) override {
        if (auto* f = std::get_if<float>(&value)) from_ = *f;
    }

protected:
    // update_ is called in a silent jump too, since gSilent holds back notifications and not the
    // values themselves.
    void apply(float eased) override {
        if (update_) update_(mix(from_, to_, eased));
    }

private:
    float from_, to_;
    std::function<void(float)> update_;
};

class SequenceCore final : public TweenCore {
public:
    struct Item {
        double start = 0;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        bool fired = false;
    };

    // Keeps items_ sorted by start; upper_bound puts an equal start after those already there, so
    // such items run in the order they were added. duration grows to the latest end. Appending 1
    // s, appending 2 s and joining 0.5 s gives starts 0, 1 and 1 and a duration of 3.
    void add(double start, std::shared_ptr<TweenCore> tween, std::function<void()> callback) {
        Item item{start, std::move(tween), std::move(callback)};
        double end = start + (item.tween ? item.tween->nestedSpan() : 0.0);
        auto at = std::upper_bound(items_.begin(), items_.end(), start,
                                   [](double s, const Item& i) { return s < i.start; });
        items_.insert(at, std::move(item));
        duration = std::max(duration, static_cast<float>(end));
        lastStart_ = start;
    }
    double lastStart() const { return lastStart_; }

    // A link alone decides when there is one. Otherwise the sequence lives while at least one
    // target does, and a sequence whose items report no target, such as one made just of
    // callbacks, stays alive.
    bool alive() const override {
        if (!link.empty()) return linkAlive();
        bool anyTarget = false;
        for (auto& item : items_)
            if (item.tween && item.tween->hasTarget()) {
                anyTarget = true;
                if (item.tween->alive()) return true;
            }
        return !anyTarget;
    }
    bool hasTarget() const override {
        if (!link.empty()) return true;
        for (auto& item : items_)
            if (item.tween && item.tween->hasTarget()) return true;
        return false;
    }

protected:
    // Moves the items from the last shown time to local. A callback fires when its start lies
    // between the two, widened by kEps: at 0.5 it fires on a step from 0.48 to 0.52. Moving
    // backwards visits the items in reverse, so where two tweens write the same property the
    // earlier one has the last word.
    void show(double local) override {
        bool forward = local >= local_;
        double lo = std::min(local_, local) - kEps, hi = std::max(local_, local) + kEps;
        local_ = local;
        auto visit = [&](Item& item) {
            if (item.tween) {
                item.tween->seekNested(
                    std::clamp(local - item.start, 0.0, item.tween->nestedSpan()));
            } else if (!item.fired && item.start >= lo && item.start <= hi) {
                item.fired = true;
                if (!gSilent && item.callback) {
                    // Copied because the callback may add to this sequence, which can move the
                    // items in memory.
                    auto callback = item.callback;
                    callback();
                }
            }
        };
        if (forward) {
            for (size_t i = 0; i < items_.size() && !done(); ++i) visit(items_[i]);
        } else {
            for (size_t i = items_.size(); i-- > 0 && !done();) visit(items_[i]);
        }
    }

    // In a Yoyo sequence of 2 s, a callback at 2 stays marked as fired at the turn and does not
    // run twice, while one at 1 is armed for the way back.
    void loopChanged(int, int) override {
        if (loopType == LoopType::Restart) {
            // Back to the start values, last item first, without calls.
            bool wasSilent = gSilent;
            gSilent = true;
            for (size_t i = items_.size(); i-- > 0;)
                if (items_[i].tween) items_[i].tween->seekNested(0);
            gSilent = wasSilent;
            local_ = 0;
            // The callbacks are armed again, and local_ at 0 puts one with start 0 inside the next
            // window.
            for (auto& item : items_) item.fired = false;
        } else {
            // Turning round: the calls at the turning point were just made.
            for (auto& item : items_) item.fired = std::abs(item.start - local_) <= kEps;
        }
    }

private:
    std::vector<Item> items_;
    double local_ = 0;
    double lastStart_ = 0;
};

std::vector<std::shared_ptr<TweenCore>>& tweens() {
    static std::vector<std::shared_ptr<TweenCore>> list;
    return list;
}

template <class Core, class... Args>
TweenHandle start(Args&&... args) {
    auto core = std::make_shared<Core>(std::forward<Args>(args)...);
    tweens().push_back(core);
    return TweenHandle(core);
}

// A null or dying target gives an empty handle. The owner is the object that isTweening and kill
// compare against, so a tween on a component is found through its game object.
template <class T, class V>
TweenHandle property(T* target, V to, float duration, V (*get)(const T&), void (*set)(T&, V)) {
    if (!target || target->isDestroying()) return {};
    ObjectId owner;
    if constexpr (std::is_same_v<T, GameObject>)
        owner = target->id();
    else
        owner = target->gameObject() ? target->gameObject()->id() : ObjectId{};
    return start<ValueTween<T, V>>(*target, owner, to, duration, get, set);
}

}  // namespace
}  // namespace detail

using detail::property;

// ---------------------------------------------------------------- sequences

namespace {
detail::SequenceCore* sequenceOf(const std::weak_ptr<detail::TweenCore>& core) {
    return static_cast<detail::SequenceCore*>(core.lock().get());
}

// Takes a top-level tween into a sequence; null when there is nothing to take.
std::shared_ptr<detail::TweenCore> adopt(const std::weak_ptr<detail::TweenCore>& owner,
                                         const TweenHandle& handle) {
    auto* sequence = sequenceOf(owner);
    auto tween = handle.core().lock();
    if (!sequence || !tween) return nullptr;
    assert(tween.get() != sequence && "a sequence cannot contain itself");
    assert(!tween->nested && "this tween already belongs to a sequence");
    assert(!tween->started() && "append a tween before it has started");
    // From here stepAll skips the tween and removes it from the list; the shared pointer returned
    // goes into the sequence's item. parent is weak, so the two do not own each other.
    tween->nested = true;
    tween->parent = owner;
    return tween;
}
}  // namespace

Sequence& Sequence::append(const TweenHandle& tween) {
    auto* seq = sequenceOf(core_);
    if (auto t = adopt(core_, tween)) seq->add(seq->duration, std::move(t), nullptr);
    return *this;
}

// Starts with the item added last, callbacks included: after appendCallback the tween starts at
// the callback's time.
Sequence& Sequence::join(const TweenHandle& tween) {
    auto* seq = sequenceOf(core_);
    if (auto t = adopt(core_, tween)) seq->add(seq->lastStart(), std::move(t), nullptr);
    return *this;
}

Sequence& Sequence::insert(float time, const TweenHandle& tween) {
    auto* seq = sequenceOf(core_);
    if (auto t = adopt(core_, tween)) seq->add(std::max(time, 0.0f), std::move(t), nullptr);
    return *this;
}

// Lengthens the sequence without adding an item, so a join after it still lines up with the item
// before the gap.
Sequence& Sequence::appendInterval(float seconds) {
    if (auto* seq = sequenceOf(core_)) seq->duration += std::max(seconds, 0.0f);
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> callback) {
    if (auto* seq = sequenceOf(core_)) seq->add(seq->duration, nullptr, std::move(callback));
    return *this;
}

Sequence& Sequence::insertCallback(float time, std::function<void()> callback) {
    if (auto* seq = sequenceOf(core_)) seq->add(std::max(time, 0.0f), nullptr, std::move(callback));
    return *this;
}

// ---------------------------------------------------------------- factories

TweenHandle Tween::move(GameObject* object, Vec3 to, float duration) {
    return property<GameObject, Vec3>(
        object, to, duration, [](const GameObject& o) { return o.transform().position(); },
        [](GameObject& o, Vec3 v) { o.transform().setPosition(v); });
}

TweenHandle Tween::moveLocal(GameObject* object, Vec3 to, float duration) {
    return property<GameObject, Vec3>(
        object, to, duration, [](const GameObject& o) { return o.transform().localPosition(); },
        [](GameObject& o, Vec3 v) { o.transform().setLocalPosition(v); });
}

TweenHandle Tween::scale(GameObject* object, Vec3 to, float duration) {
    return property<GameObject, Vec3>(
        object, to, duration, [](const GameObject& o) { return o.transform().localScale(); },
        [](GameObject& o, Vec3 v) { o.transform().setLocalScale(v); });
}

TweenHandle Tween::scale(GameObject* object, float to, float duration) {
    return scale(object, Vec3{to, to, to}, duration);
}

// Angles are mixed as plain numbers: from 350 to 10 the turn goes down through 180 and not across
// 360.
TweenHandle Tween::rotate(GameObject* object, float toDegrees, float duration) {
    return property<GameObject, float>(
        object, toDegrees, duration, [](const GameObject& o) { return o.transform().rotation(); },
        [](GameObject& o, float v) { o.transform().setRotation(v); });
}

TweenHandle Tween::rotateLocal(GameObject* object, float toDegrees, float duration) {
    return property<GameObject, float>(
        object, toDegrees, duration,
        [](const GameObject& o) { return o.transform().localRotation(); },
        [](GameObject& o, float v) { o.transform().setLocalRotation(v); });
}

namespace {
// Touches the alpha and leaves the other channels to whoever else sets them, whereas tweenColor
// writes the whole colour.
template <class T>
TweenHandle fadeColor(T* target, float to, float duration) {
    return property<T, float>(
        target, to, duration, [](const T& t) { return t.color.a; },
        [](T& t, float v) { t.color.a = v; });
}
template <class T>
TweenHandle tweenColor(T* target, Color to, float duration) {
    return property<T, Color>(
        target, to, duration, [](const T& t) { return t.color; },
        [](T& t, Color v) { t.color = v; });
}
}  // namespace

TweenHandle Tween::fade(SpriteRenderer* renderer, float to, float duration) {
    return fadeColor(renderer, to, duration);
}
TweenHandle Tween::fade(TextMesh* text, float to, float duration) {
    return fadeColor(text, to, duration);
}
TweenHandle Tween::fade(Image* image, float to, float duration) {
    return fadeColor(image, to, duration);
}
TweenHandle Tween::fade(Text* text, float to, float duration) {
    return fadeColor(text, to, duration);
}
TweenHandle Tween::fade(CanvasGroup* group, float to, float duration) {
    return property<CanvasGroup, float>(
        group, to, duration, [](const CanvasGroup& g) { return g.alpha; },
        [](CanvasGroup& g, float v) { g.alpha = v; });
}

// The first component found in this order is faded and the others are left alone; an object with
// none of them gives an empty handle.
TweenHandle Tween::fade(GameObject* object, float to, float duration) {
    if (!object) return {};
    if (auto* r = object->getComponent<SpriteRenderer>()) return fade(r, to, duration);
    if (auto* i = object->getComponent<Image>()) return fade(i, to, duration);
    if (auto* t = object->getComponent<Text>()) return fade(t, to, duration);
    if (auto* m = object->getComponent<TextMesh>()) return fade(m, to, duration);
    if (auto* g = object->getComponent<CanvasGroup>()) return fade(g, to, duration);
    return {};
}

TweenHandle Tween::color(SpriteRenderer* renderer, Color to, float duration) {
    return tweenColor(renderer, to, duration);
}
TweenHandle Tween::color(TextMesh* text, Color to, float duration) {
    return tweenColor(text, to, duration);
}
TweenHandle Tween::color(Image* image, Color to, float duration) {
    return tweenColor(image, to, duration);
}
TweenHandle Tween::color(Text* text, Color to, float duration) {
    return tweenColor(text, to, duration);
}

TweenHandle Tween::fill(Image* image, float to, float duration) {
    return property<Image, float>(
        image, to, duration, [](const Image& i) { return i.fillAmount; },
        [](Image& i, float v) { i.fillAmount = v; });
}

TweenHandle Tween::number(float from, float to, float duration, std::function<void(float)> update) {
    return detail::start<detail::NumberTween>(from, to, duration, std::move(update));
}

Sequence Tween::sequence() {
    auto core = std::make_shared<detail::SequenceCore>();
    detail::tweens().push_back(core);
    return Sequence(core);
}

// ---------------------------------------------------------------- control

int Tween::kill(GameObject* object, bool complete) {
    if (!object) return 0;
    ObjectId id = object->id();
    int count = 0;
    auto list = detail::tweens();  // a completion call may start new tweens
    for (auto& t : list) {
        if (t->nested || t->done() || t->targetObject() != id) continue;
        // complete runs onComplete; without it the tween stops where it is and makes no call. The
        // entry stays in the list until stepAll drops it.
        if (complete) t->complete(true);
        t->killed = true;
        ++count;
    }
    return count;
}

void Tween::killAll(bool complete) {
    auto list = detail::tweens();
    for (auto& t : list) {
        if (t->nested || t->done()) continue;
        if (complete) t->complete(true);
        t->killed = true;
    }
}

int Tween::activeCount() {
    int count = 0;
    for (auto& t : detail::tweens())
        if (!t->nested && !t->done()) ++count;
    return count;
}

bool Tween::isTweening(GameObject* object) {
    if (!object) return false;
    for (auto& t : detail::tweens())
        if (!t->nested && !t->done() && t->targetObject() == object->id()) return true;
    return false;
}

void Tween::stepAll() {
    auto& list = detail::tweens();
    double scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    // Tweens started by a callback during this pass wait for the next frame.
    size_t count = list.size();
    // The second bound matters when a callback calls clear() and empties the list. t is a copy of
    // the pointer, since a push_back from a callback may move the list's storage.
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        std::shared_ptr<detail::TweenCore> t = list[i];
        if (t->nested || t->done()) continue;
        t->step(t->unscaled ? unscaled : scaled);
    }
    std::erase_if(list, [](const auto& t) { return t->nested || t->done(); });
}

// The list is emptied before the cores are released, so a destructor that reaches the tween list
// finds it whole. No onComplete is called.
void Tween::clear() {
    std::vector<std::shared_ptr<detail::TweenCore>> dropped;
    dropped.swap(detail::tweens());
    for (auto& t : dropped) t->killed = true;
}

}  // namespace zs
