#pragma once

#include <string>
#include <vector>

#include "items/item_bar.h"
#include "items/item_button.h"
#include "modes/level_setup.h"
#include "platform/store/preference_store.h"
#include "platform/ui/rect_transform.h"
#include "play/board_fixture.h"

namespace zs::test {

// The play scene's real board and item bar: buttons in bar order (0 hammer,
// 1 column bomb, 2 row lightning, 3 rocket, 4 hourglass).
class ItemTest : public BoardTest {
protected:
    static constexpr int kHammer = 0, kColumn = 1, kRow = 2, kRocket = 3, kHourglass = 4;

    // The button, shown whatever the player's progress.
    ItemButton& button(int i) {
        LevelSetup& levelSetup = *LevelSetup::instance;
        if (levelSetup.itemBar) levelSetup.itemBar->setActive(true);
        GameObject* b = levelSetup.itemButtons.at(static_cast<size_t>(i)).get();
        if (!b->activeInHierarchy()) {
            b->setActive(true);
            d().frames(1);  // its start-up loads the count
        }
        return *b->getComponent<ItemButton>();
    }
    Vec2 screenOfButton(ItemButton& item) {
        Rect r = item.gameObject()->getComponent<RectTransform>()->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Press on the button, drag over the slots in turn (one frame each) and
    // release over the last one, as a finger does.
    void aimAndRelease(ItemButton& item, const std::vector<std::pair<int, int>>& path) {
        d().press(screenOfButton(item));
        Vec2 last = screenOfButton(item);
        for (auto [x, y] : path) {
            last = screenOf(x, y);
            d().hold(last);
        }
        d().release(last);
    }
    static ItemBar& items() { return *ItemBar::instance; }
    static PreferenceStore& prefs() { return PreferenceStore::current(); }
    bool empty(int x, int y) { return piece(x, y) == nullptr; }
};

}  // namespace zs::test
