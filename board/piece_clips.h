#pragma once

#include <string>
#include <string_view>

#include "platform/engine/engine.h"

namespace zs {

// The clip player the board drives: named clips on the piece visual and on
// the cell, and the run-time "Moveto" clip that slides an object. Clips
// without data only record that they play, which is what the board's logic
// and the headless runs read.
class PieceClips : public BehaviourT<PieceClips> {
public:
    // Clip names this player knows (set by the scene builder).
    std::vector<std::string> clips;

    void play(std::string_view name);
    bool isPlaying(std::string_view name) const;
    void stop();
    const std::string& current() const { return current_; }
    // Every clip started so far, oldest first (headless checks).
    const std::vector<std::string>& history() const { return history_; }

    // Slides the owner's local x and y from `from` to `to` over `duration`,
    // holding z at `z` when `holdZ`, then switches the player off.
    void moveto(Vec3 from, Vec3 to, float duration, bool holdZ);

    void Update() override;

private:
    std::string current_;
    std::vector<std::string> history_;
    bool moving_ = false;
    Vec3 from_{}, to_{};
    float elapsed_ = 0, duration_ = 0;
    bool holdZ_ = false;
};

// The player on obj (added when missing), switched on.
PieceClips* clipPlayer(GameObject* obj);

}  // namespace zs
