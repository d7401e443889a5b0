#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources/resource_store.h"

namespace zs {

// A sound asset: its name (as the game asks for it) and its file on disk.
struct AudioClip {
    std::string name;
    std::string file;
    bool operator==(const AudioClip&) const = default;
};

// What plays sound. There is one music track at a time and any number of
// overlapping effects; muting silences a channel without stopping it, so
// effects still "play" (and are recorded) while muted. Each channel also has
// a volume (0..1, 1 at start) that scales everything it plays; a muted
// channel keeps its volume for when it is switched on again.
// A volume held to 0..1 (anything not a number is silence).
float clampVolume(float volume);

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void playEffect(const AudioClip& clip, float volume) = 0;  // volume 0..1
    virtual void playMusic(const AudioClip& clip, bool loop) = 0;      // replaces the track
    virtual void stopMusic() = 0;
    virtual void setMusicMuted(bool muted) = 0;
    virtual void setEffectsMuted(bool muted) = 0;
    virtual bool isMusicMuted() const = 0;
    virtual bool isEffectsMuted() const = 0;
    virtual void setMusicVolume(float volume) = 0;    // clamped to 0..1
    virtual void setEffectsVolume(float volume) = 0;  // clamped to 0..1
    virtual float musicVolume() const = 0;
    virtual float effectsVolume() const = 0;
};

// A backend without sound output that records every request, for tests and
// headless runs.
class HeadlessAudio : public AudioBackend {
public:
    struct Event {
        enum class Kind { Effect, Music, StopMusic };
        Kind kind;
        std::string name;          // clip name; empty for StopMusic
        float volume = 1.0f;       // effects: as asked, before the channel's volume
        bool loop = false;         // music
        bool audible = true;       // the channel was not muted when it was asked for
        float heardVolume = 1.0f;  // volume x the channel's volume; 0 while muted
    };

    void playEffect(const AudioClip& clip, float volume) override;
    void playMusic(const AudioClip& clip, bool loop) override;
    void stopMusic() override;
    void setMusicMuted(bool muted) override { musicMuted_ = muted; }
    void setEffectsMuted(bool muted) override { effectsMuted_ = muted; }
    bool isMusicMuted() const override { return musicMuted_; }
    bool isEffectsMuted() const override { return effectsMuted_; }
    void setMusicVolume(float volume) override { musicVolume_ = clampVolume(volume); }
    void setEffectsVolume(float volume) override { effectsVolume_ = clampVolume(volume); }
    float musicVolume() const override { return musicVolume_; }
    float effectsVolume() const override { return effectsVolume_; }

    const std::vector<Event>& events() const { return events_; }
    // Names of the effects asked for, in order; heard ones only if audibleOnly.
    std::vector<std::string> effects(bool audibleOnly = false) const;
    // The track now playing (muted or not), if any.
    const std::optional<AudioClip>& music() const { return music_; }
    bool musicLoops() const { return musicLoops_; }
    bool isMusicAudible() const { return music_ && !musicMuted_; }
    void clear() { events_.clear(); }

private:
    std::vector<Event> events_;
    std::optional<AudioClip> music_;
    bool musicLoops_ = false;
    bool musicMuted_ = false;
    bool effectsMuted_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

// The process-wide access point: game code plays clips here without knowing
// which backend is installed (a HeadlessAudio until one is set).
class Audio {
public:
    static AudioBackend& backend();
    // nullptr installs a fresh HeadlessAudio.
    static void setBackend(std::shared_ptr<AudioBackend> backend);

    // Effect clip "Sounds/<name>" (.wav, then .ogg), music clip
    // "Music/<name>" (.ogg, then .wav). Nothing, with a log line, if missing.
    static std::optional<AudioClip> sound(std::string_view name,
                                          const ResourceStore& store = ResourceStore::shared());
    static std::optional<AudioClip> music(std::string_view name,
                                          const ResourceStore& store = ResourceStore::shared());

private:
    static std::shared_ptr<AudioBackend>& slot();
};

}  // namespace zs
