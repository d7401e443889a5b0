#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace zs {

// The one looping background track (menu or play music) and its mute
// switch. Lives across scene loads; a copy brought by a later scene removes
// itself.
class MusicPlayer : public BehaviourT<MusicPlayer> {
public:
    static inline Ref<MusicPlayer> instance;

    // Music clip names: 0 the menu music, 1 the play music.
    std::vector<std::string> clips{"menu", "play"};
    bool loop = true;

    void Awake() override;

    void playMenuMusic();
    void playGameMusic();
    void unmute();
    void mute();

    // The clip now playing; empty before the first track.
    const std::string& current() const { return current_; }

protected:
    void bindNames() override;

private:
    void playEntry(int index);

    std::string current_;
};

}  // namespace zs
