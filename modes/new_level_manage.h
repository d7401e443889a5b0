#pragma once

#include <vector>

#include "platform/engine/engine.h"

namespace zs {

class JewelObj;

// Level-mode controller of the play scene (present in both modes). Only the
// members the play control calls are here so far.
class NewLevelManage : public BehaviourT<NewLevelManage> {
public:
    static inline Ref<NewLevelManage> instance;

    bool iswin = false;
    Ref<GameObject> AwardUI;

    void Awake() override;
    void Start() override;

    // A special level piece next to a run or in a blast takes a hit.
    void ReplaceJewel(JewelObj* piece);
    void IsWin();

    // Number of ReplaceJewel calls so far (for tests until the level-mode
    // pieces are in).
    int replaceCount = 0;

protected:
    void bindNames() override;

private:
    void armRefill();
};

}  // namespace zs
