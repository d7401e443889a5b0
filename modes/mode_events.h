#pragma once

#include <functional>

namespace zs {

// What the mode controllers ask of and tell the tutorial, which sits above
// them. The tutorial fills the slots when it wakes and empties them when it
// goes; an empty slot does nothing, and the query then answers as if no
// tutorial were in the scene.
struct ModeEvents {
    // True while a tutorial or the new-item guidance runs (false with none).
    std::function<bool()> tutorialRunning;
    // The new-item showcase is done with the screen: the tutorial's fade
    // comes on.
    std::function<void()> showcaseDone;
    // The guidance for newly unlocked item i (1 to 3) starts.
    std::function<void(int)> newItemGuidance;
};

ModeEvents& modeEvents();

// An item-bar button as the mode controllers see it: when a round award adds
// to the item's stored count, the button reads the count again and shows it.
class ItemCountView {
public:
    virtual ~ItemCountView() = default;
    virtual void reloadCount() = 0;
};

}  // namespace zs
