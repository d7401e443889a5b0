#pragma once

// Clip players.
//
// Animation: a player with named clips, like the one on a piece's visual.
//   auto* anim = render->addComponent<Animation>();
//   anim->addClip(AnimationClip::load("bounce"));
//   anim->setEnabled(true);
//   anim->play("bounce");          // from the start, stopping any other clip
//   anim->isPlaying("bounce");     // until a once clip has shown its last frame
//   anim->stop();
// A clip plays once, loops, ping-pongs or holds its last frame by its own wrap
// mode (a clip with the Default wrap uses the player's wrapMode, Once unless
// set). A disabled player, or one on an inactive object, holds still and
// picks up where it was when enabled again; with playAutomatically and a
// default `clip`, every enable starts that clip over.
//
// Animator: runs one clip (its `controller`), started over whenever the
// component or its object is enabled (keepStateOnDisable resumes instead);
// a clip with the Default wrap plays once.
//
// Both advance once per frame after routines, by scaled time (unscaledTime
// asks for real time), and a clip played before that point in a frame moves
// by that frame's delta already. Curves are applied first, then the events
// whose times the clip passed in this step, in time order (an event at 0 runs
// in the first step after play). Events call GameObject::sendMessage on the
// player's own object; an event that replays, stops or destroys the player
// ends the step.

#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/object/behaviour.h"
#include "platform/object/ref.h"

namespace zs {

class GameObject;

namespace animation_detail {

// One clip being played on an object: its time and the objects its curves
// are bound to.
struct Playback {
    ClipRef clip;
    WrapMode wrap = WrapMode::Once;
    double time = 0;
    bool playing = false;
    bool fresh = false;  // no step since play: events at the start time run
    unsigned generation = 0;
    std::vector<Ref<GameObject>> targets;

    void start(ClipRef clip, WrapMode wrap);
    void stop() {
        playing = false;
        ++generation;
    }
    // Moves the clip on by dt and applies it; `player` owns this playback
    // and is the target of "m_Enabled" with an empty path.
    void advance(double dt, GameObject& root, Behaviour& player);
    // Applies the clip at the present time without moving it.
    void sample(GameObject& root, Behaviour& player);
    float localTime() const;
};

}  // namespace animation_detail

class Animation : public BehaviourT<Animation> {
public:
    Animation() = default;
    // A copy has the clips and settings, and is not playing.
    Animation(const Animation& other);

    ClipRef clip;  // the default clip
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;
    float speed = 1;
    bool unscaledTime = false;

    // Adds a clip under `name` (its own name when empty), replacing a clip of
    // that name; the default clip is set too when there is none.
    void addClip(ClipRef clip, std::string name = {});
    void removeClip(std::string_view name);
    ClipRef getClip(std::string_view name) const;
    int clipCount() const { return static_cast<int>(clips_.size()); }

    // Starts a clip from its start. False (and a log line) without such a clip.
    bool play(std::string_view name);
    bool play();  // the default clip
    void stop();
    void stop(std::string_view name);
    bool isPlaying() const;
    bool isPlaying(std::string_view name) const;
    // The clip playing, or the one last played; empty before any play.
    const std::string& currentClip() const { return currentName_; }
    // Seconds into the current clip (before wrapping).
    float time() const { return static_cast<float>(playback_.time); }
    void setTime(float seconds) { playback_.time = seconds; }
    // Applies the current clip at the present time at once.
    void sample();

    // Moves every enabled player on by this frame's time (engine step).
    static void stepAll();
    static void clearAll();
    void step();

protected:
    void OnEnable() override;

private:
    void enlist();
    WrapMode wrapFor(const AnimationClip& clip) const;

    struct Entry {
        std::string name;
        ClipRef clip;
    };
    std::vector<Entry> clips_;
    std::string currentName_;
    animation_detail::Playback playback_;
    bool listed_ = false;
};

class Animator : public BehaviourT<Animator> {
public:
    Animator() = default;
    Animator(const Animator& other);

    ClipRef controller;  // the one clip
    float speed = 1;
    bool keepStateOnDisable = false;
    bool unscaledTime = false;

    // Starts the clip over.
    void play();
    void stop() { playback_.stop(); }
    bool isPlaying() const { return playback_.playing; }
    float time() const { return static_cast<float>(playback_.time); }
    // Completed passes plus the fraction of the present one.
    float normalizedTime() const;

    static void stepAll();
    static void clearAll();
    void step();

protected:
    void OnEnable() override;

private:
    void enlist();
    animation_detail::Playback playback_;
    bool listed_ = false;
};

}  // namespace zs
