#pragma once

#include "platform/engine/engine.h"

namespace zs {

class Animator;

// A one-shot effect: its clip hides it, or removes it altogether.
class OneShotEffect : public BehaviourT<OneShotEffect> {
public:
    void hide();
    void removeSelf();

private:
    void bindNames() override;
};

}  // namespace zs
