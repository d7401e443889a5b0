/*
 * Evaluates keyframe curves, maps property names to enum targets and builds clips, either in code
 * or from JSON text. A named load goes through the cache, then the resource store, then fromJson,
 * which parses the text and hands the tree to parseClip. parseClip checks the values itself and
 * then calls the same setCurve, addKey and addEvent that code-built clips use, so file data is
 * refused before it reaches their asserts. A failed check travels as an exception and ends in
 * fromJson as a log line and a null pointer. The cache is one static map shared by load and
 * clearCache.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/resources/resource_store.h"

namespace zs {

// ---------------------------------------------------------------- curves

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Checks keys_, since the parameter has been moved from. The strict comparison lets equal
    // times pass. evaluate searches by halving, so keys out of order would make it pick a wrong
    // segment.
    assert(std::is_sorted(keys_.begin(), keys_.end(),
                          [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; }) &&
           "curve keys must be in time order");
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0}, {t1, v1}});
}

AnimationCurve AnimationCurve::constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value}, {t1, value}});
}

void AnimationCurve::addKey(float time, float value) {
    assert((keys_.empty() || keys_.back().time <= time) && "curve keys must be in time order");
    keys_.push_back({time, value});
}

// No keys give 0. The two range checks leave only times strictly between the first and last key,
// so the search below finds neither begin nor end and the key before its result exists.
float AnimationCurve::evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The first key later than `time`; the segment before it holds `time`.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    // With keys (0,0), (1,2), (1,6), (2,6), time 1 picks (2,6) as b and the second key at 1 as a.
    // A step therefore shows its later value exactly at its own time.
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float span = b.time - a.time;
    // For sorted keys a.time <= time < b.time, so span is positive; this keeps the division
    // defined if the order was broken where asserts are off.
    if (span <= 0) return b.value;
    // In double: keys near the float range would overflow the difference.
    double f = (double(time) - a.time) / span;
    // Keys (1,2) and (3,6) at time 1.5 give f = 0.25 and 2 + 4 * 0.25 = 3.
    return static_cast<float>(a.value + (double(b.value) - a.value) * f);
}

// ---------------------------------------------------------------- properties

std::optional<AnimatedProperty> animatedPropertyFromName(std::string_view name) {
    // Built on the first call and kept. std::less<> lets find compare a string_view directly,
    // without making a std::string for each lookup.
    static const std::map<std::string, AnimatedProperty, std::less<>> table = {
        {"localPosition.x", AnimatedProperty::PositionX},
        {"localPosition.y", AnimatedProperty::PositionY},
        {"localPosition.z", AnimatedProperty::PositionZ},
        {"m_LocalPosition.x", AnimatedProperty::PositionX},
        {"m_LocalPosition.y", AnimatedProperty::PositionY},
        {"m_LocalPosition.z", AnimatedProperty::PositionZ},
        {"m_LocalScale.x", AnimatedProperty::ScaleX},
        {"m_LocalScale.y", AnimatedProperty::ScaleY},
        {"m_LocalScale.z", AnimatedProperty::ScaleZ},
        {"localScale.x", AnimatedProperty::ScaleX},
        {"localScale.y", AnimatedProperty::ScaleY},
        {"localScale.z", AnimatedProperty::ScaleZ},
        {"localEulerAngles.z", AnimatedProperty::RotationZ},
        {"localEulerAnglesRaw.z", AnimatedProperty::RotationZ},
        {"m_LocalRotation.z", AnimatedProperty::RotationZ},
        {"m_Color.r", AnimatedProperty::ColorR},
        {"m_Color.g", AnimatedProperty::ColorG},
        {"m_Color.b", AnimatedProperty::ColorB},
        {"m_Color.a", AnimatedProperty::ColorA},
        {"m_FillAmount", AnimatedProperty::FillAmount},
        {"m_IsActive", AnimatedProperty::IsActive},
        {"m_Enabled", AnimatedProperty::Enabled},
    };
    auto it = table.find(name);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

// ---------------------------------------------------------------- clips

void AnimationClip::setCurve(std::string path, std::string property, AnimationCurve curve) {
    auto target = animatedPropertyFromName(property);
    assert(target && "unknown animated property name");
    // Where asserts are off, an unknown name adds nothing and the clip stays as it was.
    if (!target) return;
    for (auto& binding : curves_)
        if (binding.path == path && binding.property == property) {
            // The match is on the property text, not on the target: "localScale.x" and
            // "m_LocalScale.x" for one path stay two bindings that drive the same property. A
            // replaced curve keeps its place in the list.
            binding.curve = std::move(curve);
            return;
        }
    curves_.push_back({std::move(path), std::move(property), *target, std::move(curve)});
}

void AnimationClip::addEvent(AnimationEvent event) {
    // upper_bound lands behind events of equal time, so events that share a time stay in the order
    // they were added.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
}

float AnimationClip::length() const {
    // A set length wins even when it is shorter than the last key. Presence is tested, not value,
    // so a set length of 0 counts too.
    if (length_) return *length_;
    // A curve ending at 0.2 and an event at 0.5 give 0.5; a clip with neither has length 0.
    float end = 0;
    for (auto& binding : curves_) end = std::max(end, binding.curve.endTime());
    for (auto& event : events_) end = std::max(end, event.time);
    return end;
}

namespace {

using nlohmann::json;

// A type of its own, so that fromJson can log a broken format rule differently from an error of
// the JSON library.
struct Malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void require(bool condition, const std::string& what) {
    if (!condition) throw Malformed(what);
}

// A misspelled field fails the whole clip instead of being silently ignored. "comment" is accepted
// in each object checked here.
void onlyKeys(const json& object, std::initializer_list<std::string_view> allowed,
              const std::string& where) {
    for (auto& [key, value] : object.items()) {
        bool known = key == "comment";
        for (auto a : allowed) known = known || key == a;
        require(known, "unknown field \"" + key + "\" in " + where);
    }
}

// The range is checked in double because 1e39 is finite there but above FLT_MAX, and narrowing
// such a value to float is undefined.
float number(const json& value, const std::string& what) {
    require(value.is_number(), what + " is not a number");
    double v = value.get<double>();
    require(std::isfinite(v), what + " is not finite");
    require(std::fabs(v) <= FLT_MAX, what + " is out of range");
    return static_cast<float>(v);
}

WrapMode wrapFromName(const std::string& name) {
    if (name == "default") return WrapMode::Default;
    if (name == "once") return WrapMode::Once;
    if (name == "loop") return WrapMode::Loop;
    if (name == "pingpong") return WrapMode::PingPong;
    if (name == "clamp") return WrapMode::ClampForever;
    throw Malformed("unknown wrap \"" + name + "\"");
}

// Throws at the first broken rule, which drops the half-built clip: the caller gets a complete
// clip or none. Fields are tested with contains before they are read, because [] on a const json
// object must not be given an absent key.
std::shared_ptr<AnimationClip> parseClip(const json& root, std::string_view source) {
    require(root.is_object(), "not a JSON object");
    onlyKeys(root, {"name", "wrap", "length", "curves", "events"}, "the clip");
    // The source serves as the name until a "name" field replaces it, so a loaded clip's name can
    // differ from its cache key.
    auto clip = std::make_shared<AnimationClip>(std::string(source));
    if (root.contains("name")) {
        require(root["name"].is_string(), "name is not text");
        clip->name = root["name"].get<std::string>();
    }
    if (root.contains("wrap")) {
        require(root["wrap"].is_string(), "wrap is not text");
        clip->wrapMode = wrapFromName(root["wrap"].get<std::string>());
    }
    if (root.contains("length")) {
        float length = number(root["length"], "length");
        require(length >= 0, "length is negative");
        clip->setLength(length);
    }
    if (root.contains("curves")) {
        const json& curves = root["curves"];
        require(curves.is_array(), "curves is not a list");
        for (size_t i = 0; i < curves.size(); ++i) {
            const json& c = curves[i];
            std::string where = "curve " + std::to_string(i);
            require(c.is_object(), where + " is not an object");
            onlyKeys(c, {"path", "property", "keys"}, where);
            std::string path;
            if (c.contains("path")) {
                require(c["path"].is_string(), where + ": path is not text");
                path = c["path"].get<std::string>();
            }
            require(c.contains("property") && c["property"].is_string(),
                    where + ": no property name");
            std::string property = c["property"].get<std::string>();
            // Must come before setCurve, which asserts on an unknown name or drops the curve.
            require(animatedPropertyFromName(property).has_value(),
                    where + ": unknown property \"" + property + "\"");
            require(c.contains("keys") && c["keys"].is_array() && !c["keys"].empty(),
                    where + ": no keys");
            AnimationCurve curve;
            float last = 0;
            for (const json& k : c["keys"]) {
                require(k.is_array() && k.size() == 2, where + ": a key is not [time, value]");
                float t = number(k[0], where + " key time");
                float v = number(k[1], where + " key value");
                require(t >= 0, where + ": negative key time");
                // Times 0, 0.2, 0.2, 0.5 pass and make a step at 0.2; times 0, 0.3, 0.2 are
                // refused.
                require(curve.empty() || t >= last, where + ": keys out of time order");
                curve.addKey(t, v);
                last = t;
            }
            // A later entry with the same path and property replaces the earlier one without an
            // error.
            clip->setCurve(std::move(path), std::move(property), std::move(curve));
        }
    }
    if (root.contains("events")) {
        const json& events = root["events"];
        require(events.is_array(), "events is not a list");
        for (size_t i = 0; i < events.size(); ++i) {
            const json& e = events[i];
            std::string where = "event " + std::to_string(i);
            require(e.is_object(), where + " is not an object");
            onlyKeys(e, {"time", "function", "float", "int", "string"}, where);
            require(e.contains("time"), where + ": no time");
            AnimationEvent event;
            event.time = number(e["time"], where + " time");
            require(event.time >= 0, where + ": negative time");
            require(e.contains("function") && e["function"].is_string() &&
                        !e["function"].get<std::string>().empty(),
                    where + ": no function name");
            event.function = e["function"].get<std::string>();
            int args = 0;
            if (e.contains("float")) {
                event.arg = Arg(number(e["float"], where + " float"));
                ++args;
            }
            if (e.contains("int")) {
                // 3 passes but 3.0 does not, since the library stores a number written with a
                // fraction as floating point.
                require(e["int"].is_number_integer(), where + ": int is not a whole number");
                event.arg = Arg(e["int"].get<int>());
                ++args;
            }
            if (e.contains("string")) {
                require(e["string"].is_string(), where + ": string is not text");
                event.arg = Arg(e["string"].get<std::string>());
                ++args;
            }
            // Each argument field overwrites event.arg, so the count is what catches an event with
            // both "float" and "int". With none of them the default Arg stays.
            require(args <= 1, where + ": more than one argument");
            // addEvent sorts by time, so events may be listed in any order, unlike keys.
            clip->addEvent(std::move(event));
        }
    }
    return clip;
}

// Values may be null: a null entry records a name whose load failed.
std::map<std::string, ClipRef, std::less<>>& cache() {
    static std::map<std::string, ClipRef, std::less<>> clips;
    return clips;
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::fromJson(std::string_view text,
                                                       std::string_view source) {
    try {
        return parseClip(json::parse(text), source);
    } catch (const Malformed& e) {
        Log::info("Clip " + std::string(source) + " is malformed: " + e.what());
    } catch (const json::exception& e) {
        Log::info("Clip " + std::string(source) + " is not valid JSON: " + e.what());
    }
    return nullptr;
}

ClipRef AnimationClip::load(std::string_view name) {
    auto& clips = cache();
    if (auto it = clips.find(name); it != clips.end()) return it->second;
    ClipRef clip;
    if (auto text = ResourceStore::shared().loadText("Clips/" + std::string(name)))
        clip = fromJson(*text, name);
    // Failures are stored too, so a missing or malformed clip is read and logged once, and later
    // calls return null from the cache until it is cleared.
    clips.emplace(std::string(name), clip);
    return clip;
}

void AnimationClip::clearCache() {
    // Clips still held elsewhere live on through their shared pointers; the next load of the same
    // name builds a separate object.
    cache().clear();
}

}  // namespace zs
