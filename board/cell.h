#pragma once

#include "board/records.h"
#include "platform/engine/engine.h"

namespace zs {

// The behaviour on every cell object: draws the background and the effect
// overlay (first child) and carries the two changes of a cell in play.
class Cell : public BehaviourT<Cell> {
public:
    int code = 0;
    CellData data;

    void setSprite(int type);
    void setOverlaySprite(int effectCode);
    void removeEffect();
    void removeLayer();
    void playChangeClip();
    void restoreSprite();

protected:
    void bindNames() override;
};

}  // namespace zs
