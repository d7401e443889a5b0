#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace zs {

// The one looping background track (menu or play music) and its mute
// switch. Lives across scene loads; a copy brought by a later scene removes
// itself.
class MusicController : public BehaviourT<MusicController> {
public:
    static inline Ref<MusicController> Music;

    // Music clip names: 0 the menu music, 1 the play music.
    std::vector<std::string> MusicClips{"menu", "play"};
    bool loop = true;

    void Awake() override;

    void BG_menu();
    void BG_play();
    void MusicON();
    void MusicOFF();

    // The clip now playing; empty before the first track.
    const std::string& current() const { return current_; }

protected:
    void bindNames() override;

private:
    void playEntry(int index);

    std::string current_;
};

}  // namespace zs
