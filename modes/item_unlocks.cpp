/*
 * Holds the table that ties each item to its introducing level and answers from it by index, so
 * the row order is part of the contract.
 */
#include "modes/item_unlocks.h"

#include "platform/store/preference_store.h"
#include "session/stored_names.h"

namespace zs {

const std::array<ItemShowcase, 5>& ItemUnlocks::showcases() {
    static const std::array<ItemShowcase, 5> table{{
        {kHammerShowcaseKey, 2, "Items/chuiziS", "A new item! This hammer smashes any animal."},
        {kColumnBombShowcaseKey, 10, "Items/zhadanS",
         "A new item! This column bomb wipes out a whole column of animals."},
        {kRowLightningShowcaseKey, 20, "Items/shandianS",
         "A new item! This lightning bolt wipes out a whole row of animals."},
        {kRocketShowcaseKey, 30, "Items/4",
         "A new item! This magic rocket destroys every animal of the kind it hits."},
        {kHourglassShowcaseKey, 40, "Items/shalouS",
         "A new item! This magic hourglass gives you a fresh board."},
    }};
    return table;
}

// The count rises no later than the win before an item's showcase: a last level of 19 gives 3, so
// row lightning has its button when level 20 presents it.
int ItemUnlocks::unlockedButtons(int lastLevel) {
    if (lastLevel <= 0) return 0;
    if (lastLevel <= 7) return 1;
    if (lastLevel <= 18) return 2;
    if (lastLevel <= 28) return 3;
    if (lastLevel <= 38) return 4;
    return 5;
}

int ItemUnlocks::introducedIn(int level) {
    const auto& t = showcases();
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].level == level) return static_cast<int>(i);
    return -1;
}

void ItemUnlocks::armFlags() {
    PreferenceStore& prefs = PreferenceStore::current();
    // Writes just the flags still at 0, so a repeated call never brings back a showcase already
    // shown.
    for (const ItemShowcase& s : showcases())
        if (prefs.getInt(s.flagKey, 0) == 0) prefs.setInt(s.flagKey, kToShow);
}

}  // namespace zs
