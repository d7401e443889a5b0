#pragma once

// A small timeline player: tracks of custom clips laid out in time.
//
//   class MoveObjClip : public PlayableClipT<MoveObjClip> {
//   public:
//       Ref<GameObject> go;
//       Vec3 pos;
//       void onPlay() override { if (go) go->transform().setPosition(pos); }
//       void onPause() override { if (go) go->transform().setPosition({}); }
//   };
//   auto* director = object->addComponent<PlayableDirector>();
//   auto& clip = director->addTrack("Finger").add<MoveObjClip>(0.5, 2.0);
//   clip.go = finger; clip.pos = {1, 2, 0};
//   director->play();
//
// Each frame while the director plays, its time moves on by scaled time
// (unscaledTime for real time) and every clip under the time gets
// onFrame(normalised time 0..1); a clip gets onPlay when the time enters it
// and onPause when the time leaves it, when the director pauses or stops, or
// when the director is disabled. At the end the director stops (None),
// holds the last frame (Hold) or starts over (Loop). playOnAwake starts it
// when it is first enabled.

#include <memory>
#include <string>
#include <vector>

#include "platform/object/behaviour.h"

namespace zs {

class PlayableClip {
public:
    virtual ~PlayableClip() = default;

    double start = 0;
    double duration = 1;
    std::string displayName;

    virtual void onPlay() {}
    virtual void onFrame(float /*normalizedTime*/) {}
    virtual void onPause() {}
    // A copy for a template copy of the director.
    virtual std::unique_ptr<PlayableClip> clone() const = 0;

    double end() const { return start + duration; }

private:
    friend class PlayableDirector;
    bool active_ = false;
};

// Gives a clip type its clone(): `class MyClip : public PlayableClipT<MyClip>`.
template <class Derived>
class PlayableClipT : public PlayableClip {
public:
    std::unique_ptr<PlayableClip> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

class PlayableTrack {
public:
    explicit PlayableTrack(std::string name = {}) : name(std::move(name)) {}
    std::string name;
    bool muted = false;

    template <class C, class... Args>
    C& add(double start, double duration, Args&&... args) {
        auto clip = std::make_unique<C>(std::forward<Args>(args)...);
        clip->start = start;
        clip->duration = duration;
        C& ref = *clip;
        clips.push_back(std::move(clip));
        return ref;
    }
    std::vector<std::unique_ptr<PlayableClip>> clips;
};

class PlayableDirector : public BehaviourT<PlayableDirector> {
public:
    enum class State { Paused, Playing };
    enum class WrapMode { None, Hold, Loop };

    PlayableDirector() = default;
    PlayableDirector(const PlayableDirector& other);

    bool playOnAwake = true;
    WrapMode extrapolation = WrapMode::None;
    bool unscaledTime = false;

    PlayableTrack& addTrack(std::string name);
    std::vector<PlayableTrack>& tracks() { return tracks_; }

    // From the present time (from 0 after a stop or at the end).
    void play();
    void pause();
    void resume() { play(); }
    // Back to time 0, paused; the clips under the time get onPause.
    void stop();
    State state() const { return state_; }
    double time() const { return time_; }
    // Jumps to a time and shows it at once.
    void setTime(double seconds);
    // The end of the last clip.
    double duration() const;

    static void stepAll();
    static void clearAll();
    void step();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void enlist();
    void evaluate();
    void leaveAll();

    std::vector<PlayableTrack> tracks_;
    State state_ = State::Paused;
    double time_ = 0;
    bool listed_ = false;
    bool awakePlayed_ = false;
};

}  // namespace zs
