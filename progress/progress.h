#pragma once

#include <vector>

#include "platform/engine/engine.h"

namespace zs {

// The level map's keeper of saved progress: at the map's start it writes the
// default progress on the first run (ProgressList holds the progress list the
// map, the play scene and the win panel share), and it holds the map's level
// buttons.
class Progress : public BehaviourT<Progress> {
public:
    static inline Ref<Progress> instance;
    static constexpr int kMapButtons = 100;

    // The level buttons, entry i for level i + 1 (filled by the map drawing).
    std::vector<Ref<GameObject>> buttons;

    void Awake() override;
    void Start() override;

    // Time scale back to 1, empty button slots, the default progress on the
    // first run.
    void prepare();
};

}  // namespace zs
