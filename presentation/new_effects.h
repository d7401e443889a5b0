#pragma once

#include "platform/engine/engine.h"

namespace zs {

class Animator;

// A one-shot effect: its clip hides it, or removes it altogether.
class NewEffects : public BehaviourT<NewEffects> {
public:
    void DisEnableThis();
    void FPSEvent();

private:
    void bindNames() override;
};

}  // namespace zs
