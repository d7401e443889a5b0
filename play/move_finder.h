#pragma once

#include <array>
#include <vector>

#include "platform/engine/engine.h"

namespace zs {

class Piece;

// The move finder: finds one swap the turn controller would accept, hints it
// after the quiet seconds of the hint delay setting (five unless the player
// chose 3, 10 or no hints: session/settings.h) and tells the refill loop and the spawner whether
// the board still has a move.
class MoveFinder : public BehaviourT<MoveFinder> {
public:
    static inline Ref<MoveFinder> instance;
    static constexpr float kHintDelay = 5;  // the default of the setting

    bool noMoveLeft = false;
    std::array<Vec2, 2> moveSlots{};
    std::array<Ref<Piece>, 2> movePieces{};
    std::vector<Ref<GameObject>> hintObjects;
    bool hintObjectsReady = false;

    void Awake() override;
    void Update() override;

    // True when a move exists (and is remembered), false when none does.
    bool findMove();
    void resetHintCountdown();
    void showHint();
    void stopHint();
    Piece* movePartner(int x, int y, Piece* piece);
    std::vector<Vec2> neighbourSlots(int x, int y);

    float hintCountdown() const { return hintCountdown_; }

private:
    float hintCountdown_ = kHintDelay;
    int delaySeen_ = -1;  // the hint delay setting the countdown was set for
    std::vector<Vec2> neighbours_;
    Ref<Piece> candidate_;
};

}  // namespace zs
