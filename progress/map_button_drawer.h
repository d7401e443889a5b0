#pragma once

#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/sprite.h"

namespace zs {

class Image;

// Draws the level map once the progress is at hand: reads the saved
// progress, creates the 100 level buttons in the map's first frame, lets its
// loading cover go and, after a won level, flies the star marker to the next
// level and opens its pop-up.
class MapButtonDrawer : public BehaviourT<MapButtonDrawer> {
public:
    static inline Ref<MapButtonDrawer> instance;
    // Seconds the marker takes to fly to the next level.
    static constexpr float kMarkerFlightTime = 1.0f;
    static constexpr int kButtons = 100;

    Ref<GameObject> meadowTemplate;  // button template, levels 1 to 50
    Ref<GameObject> jungleTemplate;  // button template, levels 51 to 100
    Ref<GameObject> buttonParent;
    // Entry i: the position of level i + 1 under buttonParent.
    std::vector<Vec2> buttonPositions;
    // The loading bar; its parent's parent is the loading cover.
    Ref<Image> loadingFill;
    Ref<GameObject> fade;
    // Faces 5 to 10 and earned stars 11 and 12 of the level buttons.
    std::vector<SpriteRef> levelSprites;

    void Awake() override;
    void Start() override;

    // Starts the marker's flight to the button at the marker index.
    void flyMarker();
    // Maintenance: reads the positions back from buttons named by level.
    void readButtonPositions();

    // Whether a marker index names a level button.
    static bool namesButton(int index) { return index >= 0 && index < kButtons; }
    SpriteRef levelSprite(int entry) const;

private:
    Routine drawButtons();
    Routine holdMarkerBob();
    void addToBar(float amount);
    void playMarkerClip();
};

}  // namespace zs
