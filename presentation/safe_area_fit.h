#pragma once

#include "platform/engine/engine.h"

namespace zs {

// Keeps an interface rectangle out of the screen's cut-outs: its top edge
// comes down by a third of the top cut-out, its bottom edge up by a quarter
// of the bottom inset.
class SafeAreaFit : public BehaviourT<SafeAreaFit> {
public:
    void Awake() override;
};

}  // namespace zs
