#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "progress/level_record.h"

namespace zs {

class TextMesh;

// State that crosses scenes (mode, chosen level) and the score of the
// current game.
class GameSession : public BehaviourT<GameSession> {
public:
    static inline Ref<GameSession> instance;
    // The chosen level's record, shared with the progress list.
    static inline std::shared_ptr<LevelRecord> chosenLevel = std::make_shared<LevelRecord>();
    // 1 level mode, any other value classic mode.
    static inline uint8_t mode = 0;
    static inline int background = 0;
    static constexpr const char* kClassicHighScoreKey = "classichightscore";

    int score = 0;
    Ref<TextMesh> levelNumber;

    void Awake() override;
    void Start() override;
};

}  // namespace zs
