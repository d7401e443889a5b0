#pragma once

#include <array>
#include <vector>

#include "platform/engine/engine.h"

namespace zs {

class Piece;

// The move finder: finds one swap the turn controller would accept, hints it
// after five quiet seconds and tells the refill loop and the spawner whether
// the board still has a move.
class Supporter : public BehaviourT<Supporter> {
public:
    static inline Ref<Supporter> sp;
    static constexpr float HINT_DELAY = 5;

    bool isNomove = false;
    std::array<Vec2, 2> AvaiableMove{};
    std::array<Ref<Piece>, 2> AvaiableObj{};
    std::vector<Ref<GameObject>> GuidanceObj;
    bool isGuidanceObjReady = false;

    void Awake() override;
    void Update() override;

    // True when a move exists (and is remembered), false when none does.
    bool isNoMoreMove();
    void RefreshTime();
    void PlaySuggestionAnim();
    void StopSuggestionAnim();
    Piece* MoveChecker(int x, int y, Piece* piece);
    std::vector<Vec2> getListPos(int x, int y);

    float hintCountdown() const { return SP_DELAY; }

private:
    float SP_DELAY = HINT_DELAY;
    std::vector<Vec2> vtmplist;
    Ref<Piece> obj;
};

}  // namespace zs
