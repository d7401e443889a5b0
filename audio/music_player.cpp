#include "audio/music_player.h"

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/store/preference_store.h"
#include "session/settings.h"
#include "session/stored_names.h"

namespace zs {

void MusicPlayer::Awake() {
    if (instance && instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance = Ref<MusicPlayer>(this);
    gameObject()->dontDestroyOnLoad();
    // The stored switch ("MUSIC" 1 is off) and volume hold from the first
    // scene on, before any switch panel has been shown.
    if (PreferenceStore::current().getInt(kMusicOffKey, 0) == 1) mute();
    settings().applyAudio();
}

void MusicPlayer::bindNames() {
    bindMethod("playMenuMusic", [this] { playMenuMusic(); });
    bindMethod("playGameMusic", [this] { playGameMusic(); });
    bindMethod("unmute", [this] { unmute(); });
    bindMethod("mute", [this] { mute(); });
}

void MusicPlayer::playMenuMusic() {
    playEntry(0);
}

void MusicPlayer::playGameMusic() {
    playEntry(1);
}

void MusicPlayer::playEntry(int index) {
    if (index < 0 || index >= int(clips.size())) {
        Log::info("MusicPlayer: no music clip " + std::to_string(index));
        return;
    }
    const std::string& name = clips[index];
    // Coming back to a scene with the track already playing keeps it going
    // instead of starting it over.
    if (name == current_) return;
    auto clip = Audio::music(name);
    if (!clip) return;  // Audio::music logged the missing file
    Audio::backend().playMusic(*clip, loop);
    current_ = name;
}

void MusicPlayer::unmute() {
    Audio::backend().setMusicMuted(false);
}

void MusicPlayer::mute() {
    Audio::backend().setMusicMuted(true);
}

}  // namespace zs
