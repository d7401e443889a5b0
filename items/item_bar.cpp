// The turn controller's members that belong to the item bar: gathering the
// active buttons, the hourglass offer panel's buttons and the advert reward
// item.
#include "items/item_button.h"
#include "platform/store/preference_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/widgets.h"
#include "play/game_controller.h"

namespace zs {

void GameController::bindNames() {
    bindRoutine("TimeSub", [this] { return TimeSub(); });
}

void GameController::GetItemsName() {
    ItemsName.clear();
    ItemsObj.clear();
    if (!ItemAll) return;
    Transform& bar = ItemAll->transform();
    for (int i = 0; i < bar.childCount(); ++i) {
        GameObject* child = bar.getChild(i)->gameObject();
        ItemButton* item = child->getComponent<ItemButton>();
        if (!item || !child->activeInHierarchy()) continue;
        ItemsName.push_back(ItemButton::keyOf(item->itemType));
        ItemsObj.emplace_back(child);
    }
}

void GameController::UseShalou() {
    if (!ShalouUI) return;
    struct Answer {
        const char* button;
        int value;
    };
    for (Answer a :
         {Answer{"UseHourglass", 1}, Answer{"DontUseHourglass", 2}, Answer{"close", 2}}) {
        Transform* t = ShalouUI->transform().find(a.button);
        Button* b = t ? t->gameObject()->getComponent<Button>() : nullptr;
        if (!b) continue;
        // Bound once per button: the handlers only set the answer.
        b->removeAllListeners();
        Ref<GameController> self(this);
        int value = a.value;
        b->addListener([self, value] {
            if (self) self->isUseShalou = value;
        });
    }
}

Routine GameController::TimeSub() {
    co_await wait::seconds(0.5f);
    int r = RandomIcon;
    if (r < 0 || r >= static_cast<int>(ItemsObj.size()) ||
        r >= static_cast<int>(ItemsName.size()) || !ItemsObj[static_cast<size_t>(r)])
        co_return;
    Ref<GameObject> button = ItemsObj[static_cast<size_t>(r)];
    std::string key = ItemsName[static_cast<size_t>(r)];
    Transform* first = button->transform().getChild(0);
    Ref<GameObject> pop(first ? first->gameObject() : nullptr);
    if (pop) Tween::scale(pop.get(), 2.0f, 0.3f);
    co_await wait::seconds(0.5f);
    if (pop) Tween::scale(pop.get(), 1.0f, 0.3f);
    PreferenceStore& prefs = PreferenceStore::current();
    int stored = 0;
    ItemButton::parseCount(prefs.getString(key), stored);
    prefs.setString(key, std::to_string(stored + 1));
    if (button)
        if (ItemButton* item = button->getComponent<ItemButton>()) {
            item->loadCount();
            item->checkCount();
        }
}

}  // namespace zs
