#pragma once

#include "platform/engine/engine.h"

namespace zs {

class Image;

// The loading scene: fills the bar over 120 frames, then opens the home
// scene.
class LoadWaiting : public BehaviourT<LoadWaiting> {
public:
    static constexpr int Frames = 120;

    Ref<Image> loadbar;

    void Start() override;

private:
    Routine Fill();
};

}  // namespace zs
