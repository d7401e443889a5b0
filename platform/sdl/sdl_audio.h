#pragma once

#include <SDL2/SDL_mixer.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/audio/audio.h"

namespace zs {

// Sound through SDL_mixer: effects play once on a free channel (several at a
// time), one music track loops or plays once, and each of the two can be
// muted on its own
// and has a volume of its own.
class SdlAudio : public AudioBackend {
public:
    // Opens the audio device; nullptr (after one log line) when there is none,
    // and the game then runs silent.
    static std::shared_ptr<SdlAudio> open();
    ~SdlAudio() override;

    void playEffect(const AudioClip& clip, float volume) override;
    void playMusic(const AudioClip& clip, bool loop) override;
    void stopMusic() override;
    void setMusicMuted(bool muted) override;
    void setEffectsMuted(bool muted) override;
    bool isMusicMuted() const override { return musicMuted_; }
    bool isEffectsMuted() const override { return effectsMuted_; }
    void setMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }
    float effectsVolume() const override { return effectsVolume_; }

    static constexpr int kChannels = 16;

private:
    SdlAudio() = default;
    Mix_Chunk* chunk(const std::string& file);
    void applyMusicVolume();

    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_map<std::string, Mix_Music*> music_;
    bool musicMuted_ = false;
    bool effectsMuted_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace zs
