/*
 * Tracks which item buttons are shown, takes the answer to the hourglass question and pays out a
 * rewarded item. Awake hooks the bar into the play events, and the playStarted signal resets the
 * answer and rebuilds the button lists. grantItem later uses these lists to turn rewardItemIndex
 * into a button and a stored count.
 */
#include "items/item_bar.h"

#include "items/item_button.h"
#include "modes/item_counts.h"
#include "platform/store/preference_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/widgets.h"
#include "play/play_events.h"
#include "play/turn_controller.h"
#include "session/settings.h"

namespace zs {

void ItemBar::Awake() {
    instance = Ref<ItemBar>(this);
    // The handlers hold a Ref, not this, because they are stored outside the bar and test whether
    // it still exists.
    Ref<ItemBar> self(this);
    PlayEvents& signals = playEvents();
    // Once play opens no hourglass question is pending and the bar's shown
    // buttons are the active ones.
    signals.playStarted = [self] {
        if (ItemBar* b = self.get()) {
            b->hourglassAnswer = 0;
            b->collectActiveItems();
        }
    };
    signals.activeItems = [self] {
        ItemBar* b = self.get();
        return b ? b->activeItems : std::vector<Ref<GameObject>>{};
    };
}

void ItemBar::OnDestroy() {
    // Only the current instance unhooks, so a bar that has been replaced doesn't remove the
    // handlers of its successor.
    if (instance.get() != this) return;
    PlayEvents& signals = playEvents();
    signals.playStarted = nullptr;
    signals.activeItems = nullptr;
}

void ItemBar::bindNames() {
    bindRoutine("grantItem", [this] { return grantItem(); });
}

// Both lists are filled in step, so one index names the same item in each. Hidden buttons take no
// index: if the second of three is hidden, the third gets index 1.
void ItemBar::collectActiveItems() {
    activeItemKeys.clear();
    activeItems.clear();
    if (!bar) return;
    Transform& parent = bar->transform();
    for (int i = 0; i < parent.childCount(); ++i) {
        GameObject* child = parent.getChild(i)->gameObject();
        ItemButton* item = child->getComponent<ItemButton>();
        if (!item || !child->activeInHierarchy()) continue;
        activeItemKeys.push_back(ItemButton::keyOf(item->itemType));
        activeItems.emplace_back(child);
    }
}

void ItemBar::bindHourglassAnswers() {
    TurnController* gc = TurnController::instance.get();
    if (!gc || !gc->hourglassOffer) return;
    struct Answer {
        const char* button;
        int value;
    };
    // The close button counts as declining, so it gives 2 as well; 0 stays reserved for a question
    // not yet answered.
    for (Answer a :
         {Answer{"UseHourglass", 1}, Answer{"DontUseHourglass", 2}, Answer{"close", 2}}) {
        Transform* t = gc->hourglassOffer->transform().find(a.button);
        Button* b = t ? t->gameObject()->getComponent<Button>() : nullptr;
        if (!b) continue;
        // Bound once per button: the handlers only set the answer.
        b->removeAllListeners();
        Ref<ItemBar> self(this);
        int value = a.value;
        b->addListener([self, value] {
            if (self) self->hourglassAnswer = value;
        });
    }
}

Routine ItemBar::grantItem() {
    co_await wait::seconds(0.5f);
    int r = rewardItemIndex;
    if (r < 0 || r >= static_cast<int>(activeItems.size()) ||
        r >= static_cast<int>(activeItemKeys.size()) || !activeItems[static_cast<size_t>(r)])
        co_return;
    // Copied before the next wait, because playStarted may rebuild the lists meanwhile.
    Ref<GameObject> button = activeItems[static_cast<size_t>(r)];
    std::string key = activeItemKeys[static_cast<size_t>(r)];
    Transform* first = button->transform().getChild(0);
    Ref<GameObject> pop(first ? first->gameObject() : nullptr);
    if (pop) Tween::scale(pop.get(), 2.0f, settings().motionTime(0.3f));
    co_await wait::seconds(0.5f);
    if (pop) Tween::scale(pop.get(), 1.0f, settings().motionTime(0.3f));
    PreferenceStore& prefs = PreferenceStore::current();
    int stored = 0;
    ItemButton::parseCount(prefs.getString(key), stored);
    // Stored before loadCount so that the button can pick up the new number. The item is granted
    // even if the button has gone by now.
    prefs.setString(key, std::to_string(addedItemCount(stored, 1)));
    if (button)
        if (ItemButton* item = button->getComponent<ItemButton>()) {
            item->loadCount();
            item->checkCount();
        }
}

}  // namespace zs
