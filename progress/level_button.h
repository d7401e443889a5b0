#pragma once

#include <memory>

#include "platform/engine/engine.h"
#include "progress/level_record.h"

namespace zs {

// One level button on the map. Its children: 0 the face, 1 the level number
// (named "Text"), 2 to 4 the star slots; a collider on the button takes the
// taps. The record is the one in the progress list, shared.
class LevelButton : public BehaviourT<LevelButton> {
public:
    std::shared_ptr<LevelRecord> record;

    // Face, number, stars and tappability from the record.
    void showRecord();

    void OnMouseDown() override;
    void OnMouseUp() override;

    // Face entries of the table by state; -1 leaves the template's face.
    static int faceEntry(int level, bool locked, int stars);
    // Star entry for the earned slots, -1 when the level shows none.
    static int starEntry(int level, bool locked, int stars);
    // Local x and y of the number by level band.
    static Vec2 numberPosition(int level);

    static constexpr Vec3 kFaceScale{0.8f, 0.8f, 1};
    static constexpr Vec3 kPressedScale{0.8f, 0.75f, 1};

private:
    void setFaceScale(Vec3 scale);
    void select();
};

}  // namespace zs
