#include "presentation/music_controller.h"

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/store/preference_store.h"

namespace zs {

void MusicController::Awake() {
    if (Music && Music.get() != this) {
        Destroy(gameObject());
        return;
    }
    Music = Ref<MusicController>(this);
    gameObject()->dontDestroyOnLoad();
    // The stored switch ("MUSIC" 1 is off) holds from the first scene on,
    // before any switch panel has been shown.
    if (PreferenceStore::current().getInt("MUSIC", 0) == 1) MusicOFF();
}

void MusicController::bindNames() {
    bindMethod("BG_menu", [this] { BG_menu(); });
    bindMethod("BG_play", [this] { BG_play(); });
    bindMethod("MusicON", [this] { MusicON(); });
    bindMethod("MusicOFF", [this] { MusicOFF(); });
}

void MusicController::BG_menu() {
    playEntry(0);
}

void MusicController::BG_play() {
    playEntry(1);
}

void MusicController::playEntry(int index) {
    if (index < 0 || index >= int(MusicClips.size())) {
        Log::info("MusicController: no music clip " + std::to_string(index));
        return;
    }
    const std::string& name = MusicClips[index];
    // Coming back to a scene with the track already playing keeps it going
    // instead of starting it over.
    if (name == current_) return;
    auto clip = Audio::music(name);
    if (!clip) return;  // Audio::music logged the missing file
    Audio::backend().playMusic(*clip, loop);
    current_ = name;
}

void MusicController::MusicON() {
    Audio::backend().setMusicMuted(false);
}

void MusicController::MusicOFF() {
    Audio::backend().setMusicMuted(true);
}

}  // namespace zs
