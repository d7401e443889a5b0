#pragma once

#include <array>
#include <string>

namespace zs {

// Which item buttons the highest level won unlocks, and the showcase that
// presents an item the first time its level is played.
struct ItemShowcase {
    const char* flagKey;  // 0 never set, 1 to be shown, 2 shown
    int level;            // the level that introduces the item
    const char* picture;  // resource path of the picture
    const char* text;     // the explanation, shown as written
};

class ItemUnlocks {
public:
    static constexpr int kToShow = 1;
    static constexpr int kShown = 2;

    // The five items in item bar order: hammer, column bomb, row lightning,
    // rocket, hourglass.
    static const std::array<ItemShowcase, 5>& showcases();
    // Number of item buttons, from the first, that a highest level won shows.
    static int unlockedButtons(int lastLevel);
    // Index of the item a level introduces, -1 for any other level.
    static int introducedIn(int level);
    // Marks every item never set as to be shown.
    static void armFlags();
};

}  // namespace zs
