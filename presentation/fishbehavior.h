#pragma once

#include "platform/engine/engine.h"

namespace zs {

class Animator;

// A fish effect: hides its picture and stops its animator at the end of its clip.
class Fishbehavior : public BehaviourT<Fishbehavior> {
public:
    void DisEnableThis();

private:
    void bindNames() override;
};

}  // namespace zs
