#pragma once

#include "platform/engine/engine.h"

namespace zs {

class Animator;

// Ice that forms once: the event "stopAnimator" at the end of its clip
// switches the animator off, so that the formed ice stays as it is when its
// piece is switched off and on again instead of forming anew.
class GlassEffect : public BehaviourT<GlassEffect> {
public:
    Ref<Animator> animator;
    void stopAnimator();

private:
    void bindNames() override;
};

}  // namespace zs
