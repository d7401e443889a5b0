#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation.h"
#include "platform/object/component.h"

namespace zs {

class GameObject;

// Beside each clip player of a piece or cell: the clips the board started on
// it, oldest first, for headless checks and the scenario dump.
class PieceClips : public ComponentT<PieceClips> {
public:
    const std::vector<std::string>& history() const { return history_; }
    // Whether the player beside it is playing the clip.
    bool isPlaying(std::string_view name) const;
    void record(std::string_view name) { history_.emplace_back(name); }

private:
    std::vector<std::string> history_;
};

// The player on obj, switched on; nullptr when obj has none.
Animation* clipPlayer(GameObject* obj);

// Switches obj's player on and plays a clip; false when obj has no player
// or the player has no such clip.
bool playClip(GameObject* obj, std::string_view name);

// A player holding the named clips from assets/Clips (missing ones are
// skipped with the loader's log line), started by hand only.
Animation* addClipPlayer(GameObject* obj, const std::vector<std::string>& names);

}  // namespace zs
