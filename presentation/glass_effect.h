#pragma once

#include "platform/engine/engine.h"

namespace zs {

class Animator;

// The glass effect: its clip stops its animator.
class GlassEffect : public BehaviourT<GlassEffect> {
public:
    Ref<Animator> animator;
    void stopAnimator();

private:
    void bindNames() override;
};

}  // namespace zs
