#pragma once

#include "platform/engine/engine.h"

namespace zs {

class Animator;

// A fish effect: hides its picture and stops its animator at the end of its clip.
class FishEffect : public BehaviourT<FishEffect> {
public:
    void hide();

private:
    void bindNames() override;
};

}  // namespace zs
