#pragma once

// Animation clips: named curves of linear keyframes on properties of an
// object or of a child addressed by path, plus events that call named
// operations at given times. Clips are built in code or read from JSON text
// (assets/Clips/<name>.json, format in docs/clips.md) and played by the
// Animation and Animator components.
//
//   auto clip = std::make_shared<AnimationClip>("Moveto");
//   clip->setCurve("", "localPosition.x", AnimationCurve::linear(0, x0, 0.2f, x1));
//   clip->setCurve("", "m_Enabled", AnimationCurve::linear(0, 1, 0.2f, 0));
//   clip->addEvent({0.2f, "Landed"});
//   animation->addClip(clip);
//   animation->play("Moveto");
//
// Properties (on the addressed object):
//   "localPosition.x|y|z" (also "m_LocalPosition.x|y|z"), "m_LocalScale.x|y|z"
//   (also "localScale.x|y|z"), "localEulerAngles.z" (also
//   "localEulerAnglesRaw.z", "m_LocalRotation.z"): z rotation in degrees;
//   "m_Color.r|g|b|a": the colour of its SpriteRenderer, else Image, else
//   Text, else TextMesh; "m_FillAmount": its Image's fill;
//   "m_IsActive": the object's active flag;
//   "m_Enabled": with an empty path, the playing component itself; with a
//   path, the SpriteRenderer (else Image, else Text) of that object.
// On/off properties are on wherever their curve is above 0, so a curve from
// 1 to 0 switches off exactly at its last key.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/arg.h"

namespace zs {

struct Keyframe {
    float time = 0;
    float value = 0;
};

// Linear segments between keys; before the first key the first value holds,
// after the last the last. Two keys at one time make a step.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    static AnimationCurve constant(float t0, float t1, float value);

    // Keys must come in time order (equal times allowed).
    void addKey(float time, float value);
    float evaluate(float time) const;
    const std::vector<Keyframe>& keys() const { return keys_; }
    float endTime() const { return keys_.empty() ? 0 : keys_.back().time; }
    bool empty() const { return keys_.empty(); }

private:
    std::vector<Keyframe> keys_;
};

enum class WrapMode {
    Default,       // the player's wrap mode (Once unless set)
    Once,          // plays to the end, shows the last frame, stops
    Loop,          // starts over at the end
    PingPong,      // forwards, backwards, forwards...
    ClampForever,  // holds the last frame and keeps playing
};

// The properties a curve can drive.
enum class AnimatedProperty {
    PositionX,
    PositionY,
    PositionZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    RotationZ,
    ColorR,
    ColorG,
    ColorB,
    ColorA,
    FillAmount,
    IsActive,
    Enabled,
};

// The property for a curve's property name; none for an unknown name.
std::optional<AnimatedProperty> animatedPropertyFromName(std::string_view name);

struct CurveBinding {
    std::string path;      // "" the animated object, "render", "render/shadow"
    std::string property;  // as written, e.g. "m_LocalScale.x"
    AnimatedProperty target = AnimatedProperty::PositionX;
    AnimationCurve curve;
};

// A call of a named operation on the animated object's behaviours
// (GameObject::sendMessage) when the clip's time passes `time`.
struct AnimationEvent {
    float time = 0;
    std::string function;
    Arg arg{};
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name = {}) : name(std::move(name)) {}

    std::string name;
    WrapMode wrapMode = WrapMode::Default;

    // A curve per path and property; a second curve for the same pair
    // replaces the first. The property name must be one of those above.
    void setCurve(std::string path, std::string property, AnimationCurve curve);
    void clearCurves() { curves_.clear(); }
    void addEvent(AnimationEvent event);

    const std::vector<CurveBinding>& curves() const { return curves_; }
    const std::vector<AnimationEvent>& events() const { return events_; }  // in time order

    // The set length, else the time of the last key or event.
    float length() const;
    void setLength(float seconds) { length_ = seconds; }

    // Parses the JSON clip format; on malformed text logs one line naming
    // `source` and returns nothing.
    static std::shared_ptr<AnimationClip> fromJson(std::string_view text,
                                                   std::string_view source = "clip");
    // "Clips/<name>" from the shared resource store, cached until the engine
    // resets. A missing or malformed clip logs one line and yields nothing.
    static std::shared_ptr<const AnimationClip> load(std::string_view name);
    static void clearCache();

private:
    std::vector<CurveBinding> curves_;
    std::vector<AnimationEvent> events_;
    std::optional<float> length_;
};

using ClipRef = std::shared_ptr<const AnimationClip>;

}  // namespace zs
