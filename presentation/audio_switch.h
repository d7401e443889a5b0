#pragma once

#include "platform/engine/engine.h"

namespace zs {

class Image;

// The music and sound switches of a panel. When the panel starts it shows
// the stored choices ("MUSIC", "SOUND": 1 is off) and applies them to the
// players; a tap flips one choice, stores it, shows it and applies it.
class AudioSwitch : public BehaviourT<AudioSwitch> {
public:
    Ref<Image> soundSwitch;
    Ref<Image> musicSwitch;

    void Start() override;

    void showStoredChoices();
    void toggleMusic();
    void toggleSound();

protected:
    void bindNames() override;
};

}  // namespace zs
