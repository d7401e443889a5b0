#pragma once

#include "board/records.h"
#include "platform/engine/engine.h"

namespace zs {

// The behaviour on every cell object: draws the background and the effect
// overlay (first child) and carries the two changes of a cell in play.
class CellObj : public BehaviourT<CellObj> {
public:
    int CellCode = 0;
    Cell cell;

    void SetSprite(int type);
    void setChilEffectSprite(int celleffect);
    void RemoveEffect();
    void CelltypeProcess();
    void runAnim();
    void SetSpriteEvent();

protected:
    void bindNames() override;
};

}  // namespace zs
