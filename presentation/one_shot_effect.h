#pragma once

#include "platform/engine/engine.h"

namespace zs {

// A one-shot effect (a break or a flash placed on the board): the event
// "removeSelf" at the end of its clip removes it as soon as its last frame
// has shown.
class OneShotEffect : public BehaviourT<OneShotEffect> {
public:
    void removeSelf();

private:
    void bindNames() override;
};

}  // namespace zs
