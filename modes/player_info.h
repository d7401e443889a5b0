#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "progress/player.h"

namespace zs {

class TextMesh;

// State that crosses scenes (mode, chosen level) and the score of the
// current game.
class PLayerInfo : public BehaviourT<PLayerInfo> {
public:
    static inline Ref<PLayerInfo> Info;
    // The chosen level's record, shared with the progress list.
    static inline std::shared_ptr<Player> MapPlayer = std::make_shared<Player>();
    // 1 level mode, any other value classic mode.
    static inline uint8_t MODE = 0;
    static inline int BACKGROUND = 0;
    static constexpr const char* KEY_CLASSIC_HISCORE = "classichightscore";

    int Score = 0;
    Ref<TextMesh> textlv;

    void Awake() override;
    void Start() override;
};

}  // namespace zs
