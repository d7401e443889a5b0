#pragma once

#include <string>

#include "platform/engine/engine.h"
#include "platform/render/sprite.h"

namespace zs {

class Image;
class Text;

// The short screen that confirms a reward the local advert provider hands
// out: a panel with the reward's line ("Reward: a free shuffle!") and its
// picture and a short jingle, up for kShowSeconds of real time (a paused
// game keeps its clock), or until the player taps it. One per play scene.
class RewardScreen : public BehaviourT<RewardScreen> {
public:
    static inline Ref<RewardScreen> instance;
    static constexpr float kShowSeconds = 1.5f;

    Ref<GameObject> panel;
    Ref<Text> message;
    Ref<Image> picture;

    void Awake() override;

    // Shows `line` with `icon` (none: the picture is hidden); a screen still
    // up takes the new line and starts its time again.
    void show(const std::string& line, SpriteRef icon = nullptr);
    void close();
    bool showing() const;

private:
    void bindNames() override;
    Routine closeLater(unsigned shown);
    unsigned shown_ = 0;
};

}  // namespace zs
