#pragma once

#include "platform/engine/engine.h"

namespace zs {

class Text;
class Slider;

// Classic mode rounds and awards. Only the members the play control calls
// are here so far.
class JingdianMode : public BehaviourT<JingdianMode> {
public:
    static inline Ref<JingdianMode> Jingdian;

    int WaveNum = 1;
    int RamdomAni = -1;
    Ref<Text> TargetText;
    Ref<Slider> slider;
    Ref<GameObject> AdditionAniTF;

    void Awake() override;

    // True when the piece is the round's bonus animal.
    bool AdditionAnimal(const GameObject* obj) const;
    void JudgeUp();
    void BestScoreCheck();
};

}  // namespace zs
