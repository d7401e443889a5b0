#pragma once

#include <optional>

#include "modes/saved_game.h"
#include "platform/engine/engine.h"

namespace zs {

// Keeps the game in play across a quit of the program, however it ends (the
// window closed, a signal, the system ending a paused game): a classic game
// is written to the preferences each time its board comes to rest, so that
// the last whole state is already saved when the program ends, and a level
// game is marked unfinished while it is played. A play scene with a resume
// asked for (session().resumeClassic) deals the saved classic game again
// once play opens. One per play scene.
class GameKeeper : public BehaviourT<GameKeeper> {
public:
    static inline Ref<GameKeeper> instance;

    void Awake() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;

    // Writes the classic game now if its board is at rest (else the save of
    // the last rest stands).
    void keepClassicGame();

private:
    void keepLevelGame();
    void resumeClassicGame();

    static constexpr int kFramesBetweenLooks = 15;

    std::optional<ClassicSnapshot> pending_;
    int framesSinceLook_ = 0;
    bool levelMarked_ = false;
    bool ended_ = false;
    bool wasAtRest_ = false;
    // What changes at rest without the board moving (an award taken).
    int restScore_ = -1;
    bool restAwardOpen_ = false;
    bool restAwardsItem_ = false;
};

}  // namespace zs
