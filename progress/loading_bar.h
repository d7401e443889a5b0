#pragma once

#include "platform/engine/engine.h"

namespace zs {

class Image;

// The loading scene: fills the bar over 120 frames, then opens the home
// scene.
class LoadingBar : public BehaviourT<LoadingBar> {
public:
    static constexpr int kFrames = 120;

    Ref<Image> fillImage;

    void Start() override;

private:
    Routine fill();
};

}  // namespace zs
