/*
 * Holds the process-wide audio backend, resolves clip names to files, and implements the backend
 * that only records. A caller gets a clip from Audio::sound or Audio::music and passes it to
 * Audio::backend(), which dereferences the shared pointer kept in slot(). Play and stop requests
 * append events carrying the mute state and heard volume of that moment, so later changes to a
 * channel leave earlier events as they were.
 */
#include "platform/audio/audio.h"

#include <algorithm>

namespace zs {

float clampVolume(float volume) {
    return volume > 0 ? std::min(volume, 1.0f) : 0.0f;  // NaN fails the test: silence
}

void HeadlessAudio::playEffect(const AudioClip& clip, float volume) {
    // Asked for 1.5 on a channel at 0.5, the clamp gives 1 and heard is 0.5, while the event still
    // records 1.5 as the requested volume.
    float heard = effectsMuted_ ? 0.0f : clampVolume(volume) * effectsVolume_;
    events_.push_back({Event::Kind::Effect, clip.name, volume, false, !effectsMuted_, heard});
}

void HeadlessAudio::playMusic(const AudioClip& clip, bool loop) {
    music_ = clip;
    musicLoops_ = loop;
    float heard = musicMuted_ ? 0.0f : musicVolume_;
    events_.push_back({Event::Kind::Music, clip.name, 1.0f, loop, !musicMuted_, heard});
}

void HeadlessAudio::stopMusic() {
    music_.reset();
    events_.push_back({Event::Kind::StopMusic, {}, 1.0f, false, !musicMuted_, 0.0f});
}

std::vector<std::string> HeadlessAudio::effects(bool audibleOnly) const {
    std::vector<std::string> out;
    for (const Event& e : events_)
        if (e.kind == Event::Kind::Effect && (e.audible || !audibleOnly)) out.push_back(e.name);
    return out;
}

std::shared_ptr<AudioBackend>& Audio::slot() {
    static std::shared_ptr<AudioBackend> backend = std::make_shared<HeadlessAudio>();
    return backend;
}

AudioBackend& Audio::backend() {
    // The reference does not keep the backend alive: setBackend() drops the slot's ownership, so
    // fetch it for each use instead of storing it.
    return *slot();
}

void Audio::setBackend(std::shared_ptr<AudioBackend> backend) {
    slot() = backend ? std::move(backend) : std::make_shared<HeadlessAudio>();
}

namespace {

std::optional<AudioClip> findClip(const ResourceStore& store, std::string_view folder,
                                  std::string_view name,
                                  std::initializer_list<std::string_view> extensions) {
    auto file = store.findFile(std::string(folder) + std::string(name), extensions);
    if (!file) return std::nullopt;
    return AudioClip{std::string(name), file->string()};
}

}  // namespace

std::optional<AudioClip> Audio::sound(std::string_view name, const ResourceStore& store) {
    return findClip(store, "Sounds/", name, {".wav", ".ogg"});
}

std::optional<AudioClip> Audio::music(std::string_view name, const ResourceStore& store) {
    return findClip(store, "Music/", name, {".ogg", ".wav"});
}

}  // namespace zs
