/*
 * Moves each enabled, playing director on in time and tells its clips when they are entered, shown
 * and left. stepAll calls step, which advances the time, applies the extrapolation mode at the end
 * and otherwise lets evaluate compare clip ranges with the time. A clip's active_ flag marks an
 * onPlay still waiting for its onPause. Callbacks may destroy the director, so evaluate and
 * leaveAll hold a Ref to it and return once that is empty.
 */
#include "platform/animation/playable_director.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/object/ref.h"

namespace zs {

namespace {
// Seconds of slack for rounding: ten double steps of 0.1 add up to just under 1, yet must reach a
// clip starting at 1.
constexpr double kEps = 1e-6;

std::vector<Ref<PlayableDirector>>& directors() {
    static std::vector<Ref<PlayableDirector>> list;
    return list;
}

}  // namespace

// Time, state and list membership are not copied, so the copy starts paused at 0 and can still
// play on its own Awake.
PlayableDirector::PlayableDirector(const PlayableDirector& other)
    : BehaviourT<PlayableDirector>(other),
      playOnAwake(other.playOnAwake),
      extrapolation(other.extrapolation),
      unscaledTime(other.unscaledTime) {
    for (const PlayableTrack& track : other.tracks_) {
        PlayableTrack copy(track.name);
        copy.muted = track.muted;
        for (auto& clip : track.clips) {
            auto c = clip->clone();
            // clone copies the flag as well; left set, the copy would get an onPause without an
            // onPlay.
            c->active_ = false;
            copy.clips.push_back(std::move(c));
        }
        tracks_.push_back(std::move(copy));
    }
}

// The reference is good until the next addTrack, which may move the tracks. Clips are allocated
// separately and stay put.
PlayableTrack& PlayableDirector::addTrack(std::string name) {
    tracks_.emplace_back(std::move(name));
    return tracks_.back();
}

double PlayableDirector::duration() const {
    double end = 0;
    for (auto& track : tracks_)
        for (auto& clip : track.clips) end = std::max(end, clip->end());
    return end;
}

void PlayableDirector::play() {
    if (time_ >= duration() - kEps && extrapolation != WrapMode::Hold) time_ = 0;
    state_ = State::Playing;
    enlist();
}

void PlayableDirector::pause() {
    if (state_ != State::Playing) return;
    state_ = State::Paused;
    leaveAll();
}

void PlayableDirector::stop() {
    state_ = State::Paused;
    leaveAll();
    time_ = 0;
}

void PlayableDirector::setTime(double seconds) {
    time_ = std::max(0.0, seconds);
    if (state_ == State::Playing) evaluate();
}

void PlayableDirector::leaveAll() {
    Ref<PlayableDirector> self(this);
    for (auto& track : tracks_)
        for (auto& clip : track.clips)
            if (clip->active_) {
                // Cleared before the callback, so a pause or stop from inside onPause does not
                // call it again.
                clip->active_ = false;
                clip->onPause();
                if (!self) return;
            }
}

void PlayableDirector::evaluate() {
    Ref<PlayableDirector> self(this);
    // Clips left first, then clips entered, so that a hand-over at one time
    // ends with the entered clip's state.
    for (auto& track : tracks_)
        for (auto& clip : track.clips) {
            // The end is exclusive: with clips 0 to 1 and 1 to 2, time 1 lies only in the second.
            // Muting a track counts as leaving its clips.
            bool inside = !track.muted && time_ >= clip->start - kEps && time_ < clip->end();
            if (!inside && clip->active_) {
                clip->active_ = false;
                clip->onPause();
                if (!self) return;
            }
        }
    for (auto& track : tracks_)
        for (auto& clip : track.clips) {
            bool inside = !track.muted && time_ >= clip->start - kEps && time_ < clip->end();
            if (!inside) continue;
            if (!clip->active_) {
                clip->active_ = true;
                clip->onPlay();
                if (!self) return;
            }
            // Start 0.5 and duration 2 at time 1.5 give 0.5. The clamp covers times just under the
            // start that the slack lets in.
            float t = clip->duration > 0 ? static_cast<float>(std::clamp(
                                               (time_ - clip->start) / clip->duration, 0.0, 1.0))
                                         : 1.0f;
            clip->onFrame(t);
            if (!self) return;
        }
}

void PlayableDirector::step() {
    if (state_ != State::Playing) return;
    double dt = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    time_ += dt;
    double length = duration();
    if (time_ >= length - kEps) {
        switch (extrapolation) {
            case WrapMode::Loop:
                // Length 2 and time 2.3 continue at 0.3, keeping the overshoot.
                time_ = length > 0 ? std::fmod(time_, length) : 0;
                break;
            case WrapMode::Hold:
                time_ = length;
                // The last frame stays shown: clips ending here get their end.
                for (auto& track : tracks_)
                    for (auto& clip : track.clips)
                        if (clip->active_ && !track.muted && clip->end() >= length - kEps)
                            clip->onFrame(1.0f);
                // evaluate would find these clips outside their range at time_ == length and pause
                // them.
                return;
            case WrapMode::None:
                stop();
                return;
        }
    }
    evaluate();
}

void PlayableDirector::Awake() {
    if (playOnAwake && !awakePlayed_) {
        awakePlayed_ = true;
        play();
    }
}

void PlayableDirector::OnEnable() {
    enlist();
}

// State and time are kept, so a playing director continues when enabled again.
void PlayableDirector::OnDisable() {
    leaveAll();
}

void PlayableDirector::enlist() {
    if (listed_ || id().empty()) return;
    listed_ = true;
    directors().emplace_back(this);
}

void PlayableDirector::stepAll() {
    auto& list = directors();
    // Directors added during the pass wait for the next one. The size is checked again because a
    // callback may shrink the list.
    size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        PlayableDirector* d = list[i].get();
        if (!d || d->isDestroying() || !d->isActiveAndEnabled()) continue;
        d->step();
    }
    std::erase_if(list, [](const Ref<PlayableDirector>& r) { return !r.get(); });
}

void PlayableDirector::clearAll() {
    // Without this reset, surviving directors could not enlist again.
    for (auto& r : directors())
        if (PlayableDirector* d = r.get()) d->listed_ = false;
    directors().clear();
}

}  // namespace zs
