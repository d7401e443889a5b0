#pragma once

#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/sprite.h"
#include "session/level_record.h"
#include "session/stored_names.h"

namespace zs {

class RectTransform;

// The map camera: follows the scrolled container, keeps the star marker on
// the last chosen level, opens and closes the level pop-up (its contents are
// the pop-up's LevelPopUp), and answers the back key and the back button.
class MapCamera : public BehaviourT<MapCamera> {
public:
    static inline Ref<MapCamera> instance;

    // Anchored y of the container with the camera at the bottom of the map.
    static constexpr float kContainerBase = 4740;
    // Highest camera y a remembered position scrolls to.
    static constexpr float kMaxLastPosition = 98.8f;

    Ref<RectTransform> container;
    Ref<GameObject> levelPopUp;
    Ref<GameObject> mapMarker;
    Ref<GameObject> fade;
    float distance = 0.01046083f;

    bool popUpOpen = false;
    std::shared_ptr<LevelRecord> chosenRecord;

    void Awake() override;
    void Start() override;
    void Update() override;

    void showPopUp(std::shared_ptr<LevelRecord> record);
    void freezeMap();
    void unfreezeMap();
    void followContainer();
    void openLevel();
    void placeMarkerOnFirstLevel();

    // Container anchored y that shows camera height y.
    float containerYFor(float cameraY) const { return kContainerBase - cameraY / distance; }
    static float clampLastPosition(float y);

protected:
    void bindNames() override;

private:
    void setFadeBlocking(bool blocking);
};

}  // namespace zs
