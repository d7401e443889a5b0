/*
 * Plays effects and music through SDL_mixer and keeps each loaded file in a map until the backend
 * is destroyed. The volume and mute settings live in members: music changes reach the mixer at
 * once, while an effect takes its volume when it starts. open() is the only way to make an
 * instance, so the device is open before other methods run.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace zs {

std::shared_ptr<SdlAudio> SdlAudio::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::info(std::string("audio: no sound device, running silent (") + SDL_GetError() + ")");
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    // Stereo at 44,100 Hz; a buffer of 1024 sample frames adds about 23 ms before a sound is
    // heard.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::info(std::string("audio: no sound device, running silent (") + Mix_GetError() + ")");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::shared_ptr<SdlAudio>(new SdlAudio());
}

// Playback stops before the sounds are freed, and they are freed before the device closes. Files
// that failed to load are null entries and are skipped.
SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [file, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    for (auto& [file, m] : music_)
        if (m) Mix_FreeMusic(m);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunk(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(file.c_str());
    if (!c) Log::info("audio: cannot load " + file + ": " + Mix_GetError());
    // A failure is stored too, so a bad file is logged once and not read again. The map keeps
    // ownership of the chunk.
    chunks_[file] = c;
    return c;
}

void SdlAudio::playEffect(const AudioClip& clip, float volume) {
    if (effectsMuted_) return;
    Mix_Chunk* c = chunk(clip.file);
    if (!c) return;
    int channel = Mix_PlayChannel(-1, c, 0);
    if (channel < 0) {
        // Every channel busy: the oldest effect gives way.
        int oldest = Mix_GroupOldest(-1);
        if (oldest < 0) return;
        channel = Mix_PlayChannel(oldest, c, 0);
        if (channel < 0) return;
    }
    // A channel keeps its volume from the effect before, so it is set on each play. Clip volume
    // 0.5 at effects volume 0.5 gives 0.25 * 128 = 32.
    Mix_Volume(channel, int(std::lround(clampVolume(volume) * effectsVolume_ * MIX_MAX_VOLUME)));
}

void SdlAudio::playMusic(const AudioClip& clip, bool loop) {
    auto it = music_.find(clip.file);
    Mix_Music* m = nullptr;
    if (it != music_.end()) {
        m = it->second;
    } else {
        m = Mix_LoadMUS(clip.file.c_str());
        if (!m) Log::info("audio: cannot load " + clip.file + ": " + Mix_GetError());
        music_[clip.file] = m;
    }
    // A track that cannot be loaded leaves the current one playing.
    if (!m) return;
    applyMusicVolume();
    // A muted track is started as well, at volume 0, so unmuting brings it in partway through.
    Mix_PlayMusic(m, loop ? -1 : 1);
}

void SdlAudio::stopMusic() {
    Mix_HaltMusic();
}

// Muting leaves musicVolume_ alone, so unmuting restores the level.
void SdlAudio::applyMusicVolume() {
    Mix_VolumeMusic(musicMuted_ ? 0 : int(std::lround(musicVolume_ * MIX_MAX_VOLUME)));
}

void SdlAudio::setMusicMuted(bool muted) {
    musicMuted_ = muted;
    applyMusicVolume();
}

void SdlAudio::setMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    applyMusicVolume();
}

void SdlAudio::setEffectsVolume(float volume) {
    // Effects already playing keep the volume they started with; the next
    // ones take the new one.
    effectsVolume_ = clampVolume(volume);
}

void SdlAudio::setEffectsMuted(bool muted) {
    effectsMuted_ = muted;
    // Cuts off effects in progress; unmuting does not bring them back.
    if (muted) Mix_HaltChannel(-1);
}

}  // namespace zs
