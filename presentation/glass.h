#pragma once

#include "platform/engine/engine.h"

namespace zs {

class Animator;

// The glass effect: its clip stops its animator.
class glass : public BehaviourT<glass> {
public:
    Ref<Animator> amin;
    void DisableAnimator();

private:
    void bindNames() override;
};

}  // namespace zs
