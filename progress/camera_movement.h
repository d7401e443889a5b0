#pragma once

#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/sprite.h"
#include "progress/player.h"

namespace zs {

class RectTransform;

// The map camera: follows the scrolled container, keeps the star marker on
// the last chosen level, opens and closes the level pop-up, and answers the
// back key.
class CameraMovement : public BehaviourT<CameraMovement> {
public:
    static inline Ref<CameraMovement> mcamera;
    // Index of the button the marker flies to when the map is next drawn,
    // -1 for none.
    static inline int StarPointMoveIndex = -1;
    // A level button is held, and the map scrolled while it was.
    static inline bool setstate = false;
    static inline bool movement = false;

    static constexpr const char* KEY_LASTPOS = "LASTPOS";
    static constexpr const char* KEY_LASTPOSX = "LASTPOSX";
    // Anchored y of the container with the camera at the bottom of the map.
    static constexpr float kContainerBase = 4740;
    // Highest camera y a remembered position scrolls to.
    static constexpr float kMaxLastPos = 98.8f;

    Ref<RectTransform> container;
    Ref<GameObject> PopUp;
    Ref<GameObject> StarPoint;
    std::vector<SpriteRef> star;  // 0 earned, 1 empty
    Ref<GameObject> fade;
    float distance = 0.01046083f;

    bool isPopup = false;
    std::shared_ptr<Player> map;

    void Awake() override;
    void Start() override;
    void Update() override;

    void PopUpShow(std::shared_ptr<Player> record);
    void FreezeMap();
    void UnfreezeMap();
    void CameraPosUpdate();
    void ArcadeScene();
    void FristSetPoint();

    // Container anchored y that shows camera height y.
    float containerYFor(float cameraY) const { return kContainerBase - cameraY / distance; }
    static float clampLastPos(float y);

protected:
    void bindNames() override;

private:
    void setFadeBlocking(bool blocking);
};

}  // namespace zs
