/*
 * Runs classic mode as a chain of rounds, the target growing by kRoundScore each time. JudgeUp
 * closes a round: AwardLevel either opens the award panel or has the pieces of the shown animal
 * destroyed, then round number, bonus animal and target move on. isAwardLevel picks between the
 * two, and isJudgeUp stays up until the award is given or the clearing is done. The round banner
 * waits while onAwardUI is set, which the award choices drop.
 */
#include "modes/jingdian_mode.h"

#include <charconv>
#include <cmath>

#include "board/jewel_obj.h"
#include "board/jewel_spawner.h"
#include "items/item_obj.h"
#include "modes/game_to_win.h"
#include "modes/new_level_manage.h"
#include "modes/player_info.h"
#include "platform/core/log.h"
#include "platform/services/random.h"
#include "platform/store/preference_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "play/effect_spawner.h"
#include "play/game_controller.h"
#include "services/record_player_actions.h"

namespace zs {

namespace {

// The whole number at the start of a text; nothing when there is none.
bool readInt(const std::string& text, int& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    auto r = std::from_chars(b, e, out);
    // The end test makes "12x" fail although out already holds 12, so callers must go by the
    // result.
    return r.ec == std::errc() && r.ptr == e;
}

int leadingInt(const std::string& text) {
    int v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

SpriteRef animalSprite(int type) {
    JewelSpawner* sp = JewelSpawner::spawn.get();
    if (!sp || type < 0 || type >= static_cast<int>(sp->JewelSprite.size())) return nullptr;
    return sp->JewelSprite[static_cast<size_t>(type)];
}

SpriteRef awardIcon(int index) {
    NewLevelManage* nl = NewLevelManage::instance.get();
    if (!nl || index < 0 || index >= static_cast<int>(nl->iconSubSprite.size())) return nullptr;
    return nl->iconSubSprite[static_cast<size_t>(index)];
}

void setImage(const Ref<GameObject>& obj, const SpriteRef& sprite) {
    if (!obj) return;
    if (Image* i = obj->getComponent<Image>()) i->sprite = sprite;
}

void setText(const Ref<Text>& t, const std::string& value) {
    if (t) t->text = value;
}

}  // namespace

void JingdianMode::Awake() {
    Jingdian = Ref<JingdianMode>(this);
}

void JingdianMode::bindNames() {
    bindRoutine("JudgeEffect", [this] { return JudgeEffect(); });
    bindMethod("ChooseOneAwardsOfNorMAl", [this] { ChooseOneAwardsOfNorMAl(); });
    bindMethod("ChooseOneAwardsOfAddition", [this] { ChooseOneAwardsOfAddition(); });
}

void JingdianMode::Start() {
    // The classic controller sits in the play scene of both modes; rounds
    // run in classic mode only.
    if (PLayerInfo::MODE == 1) return;
    CheckItemInClassic();
    WaveNum = 1;
    // Must be down before AwardLevel, so that the first round draws an animal without clearing its
    // pieces.
    isJudgeUp = false;
    ChangeTarget();
    AwardLevel();
    showRound();
    if (slider) slider->maxValue = static_cast<float>(WaveNum * kRoundScore);
    drawBonusAnimal();
    RecordPlayerActions::RecordOperationSequence("StartClassic");
}

void JingdianMode::showRound() {
    setText(WaveText, "Round" + std::to_string(WaveNum));
}

void JingdianMode::showAnimal(const Ref<Image>& image, int type) {
    if (image) image->sprite = animalSprite(type);
}

void JingdianMode::drawBonusAnimal() {
    // AdditionAnimal compares against this draw; RamdomAni1 is a separate one, for the animal
    // cleared at the end of a round.
    RamdomAni = Random::range(0, piece::kAnimalCount);
    showAnimal(AdditionAni, RamdomAni);
}

void JingdianMode::CheckItemInClassic() {
    int level = PreferenceStore::current().getInt("LastLevel", 0);
    if (level <= 0) return;
    if (level <= 9 && tutorialRunning()) return;
    // A last level of 25 gives 3: Item1 to Item3 are shown, the other two hidden. Level 1 shows
    // none.
    int shown = level >= 40   ? 5
                : level >= 30 ? 4
                : level >= 20 ? 3
                : level >= 10 ? 2
                : level >= 2  ? 1
                              : 0;
    const Ref<GameObject>* items[] = {&Item1, &Item2, &Item3, &Item4, &Item5};
    for (int i = 0; i < 5; ++i)
        if (*items[i]) (*items[i])->setActive(i < shown);
    if (level == 1)
        if (NewLevelManage* nl = NewLevelManage::instance.get()) {
            if (nl->itemxiaohao) nl->itemxiaohao->setActive(false);
            if (nl->shipei2) nl->shipei2->setActive(false);
        }
}

void JingdianMode::JudgeUp() {
    isJudgeUp = true;
    // AwardLevel runs before the number goes up and so sees the finished round; ChangeAwardItem
    // runs after and prepares the new one. Finishing round 4 can make round 5 an award round, and
    // finishing round 5 then opens the panel.
    AwardLevel();
    ++WaveNum;
    showRound();
    BestScoreCheck();
    RecordPlayerActions::recordLevel = WaveNum;
    setText(Tips, std::to_string(WaveNum));
    restartBanner();
    ChangeAwardItem();
    drawBonusAnimal();
    ChangeTarget();
    RecordPlayerActions::RecordOperationSequence("NextRound");
}

void JingdianMode::ChangeTarget() {
    int target = WaveNum * kRoundScore;
    if (slider) {
        // The bar's lower end moves to its present value, so it starts the round empty and fills
        // toward the new total.
        slider->minValue = slider->value;
        slider->maxValue = static_cast<float>(target);
    }
    setText(TargetText, std::to_string(target));
}

void JingdianMode::AwardLevel() {
    if (isJudgeUp && isAwardLevel) {
        AwardUION();
        RamdomAni1 = Random::range(0, piece::kAnimalCount);
        showAnimal(AwardItem, RamdomAni1);
        return;
    }
    // Kept before the new draw overwrites it: the pieces to destroy are of the animal shown during
    // the finished round.
    int cleared = RamdomAni1;
    isAwardLevel = false;
    RamdomAni1 = Random::range(0, piece::kAnimalCount);
    showAnimal(AwardItem, RamdomAni1);
    if (isJudgeUp) {
        Vec3 from = AwardItem ? AwardItem->gameObject()->transform().position() : Vec3{};
        startRoutine(NotAwardLevel(cleared, from));
    }
}

int JingdianMode::activeItemCount() const {
    int n = 0;
    if (GameController* gc = GameController::action.get())
        for (const auto& o : gc->ItemsObj)
            if (o && o->activeInHierarchy()) ++n;
    if (n > 0) return n;
    // Without an item bar of its own, the shown classic item buttons count.
    for (const auto* o : {&Item1, &Item2, &Item3, &Item4, &Item5})
        if (*o && (*o)->activeSelf()) ++n;
    return n;
}

void JingdianMode::ChangeAwardItem() {
    // Rounds 5, 10, 15 and so on carry an award, but not while LastLevel is 0.
    if (WaveNum % 5 != 0 || PreferenceStore::current().getInt("LastLevel", 0) == 0) return;
    isAwardLevel = true;
    int n = activeItemCount();
    RandomItem = n > 0 ? Random::range(0, n) : 0;
    if (AwardItem) AwardItem->sprite = awardIcon(RandomItem);
}

void JingdianMode::AwardUION() {
    onAwardUI = true;
    SpriteRef icon = awardIcon(RandomItem);
    setImage(AwardItemUI1, icon);
    setImage(AwardItemUI2, icon);
    // Integer division sets the amounts: round 5 offers 1 or 2, round 10 offers 2 or 4.
    // GiveAwardItem works them out again by the same rule.
    setText(AwardNum1, std::to_string(WaveNum / 5));
    setText(AwardNum2, std::to_string(WaveNum / 5 * 2));
    if (NewLevelManage* nl = NewLevelManage::instance.get())
        if (nl->AwardUI) nl->AwardUI->setActive(true);
}

namespace {

// The banner's x: on an interface object, its anchored x in design pixels
// (where the interface draws it); otherwise its world x.
float bannerX(GameObject* banner) {
    if (auto* rt = banner->getComponent<RectTransform>()) return rt->anchoredPosition.x;
    return banner->transform().position().x;
}

void setBannerX(GameObject* banner, float x) {
    if (auto* rt = banner->getComponent<RectTransform>()) {
        rt->anchoredPosition.x = x;
        return;
    }
    Vec3 p = banner->transform().position();
    banner->transform().setPosition({x, p.y, p.z});
}

void slideBanner(const Ref<GameObject>& banner, float to, float duration) {
    if (!banner) return;
    // The banner can be destroyed while the tween runs, so each step tests it. Setting it as the
    // target lets Tween::kill find the slide.
    Tween::number(bannerX(banner.get()), to, duration, [banner](float x) {
        if (banner) setBannerX(banner.get(), x);
    }).setTarget(banner.get());
}

}  // namespace

void JingdianMode::restartBanner() {
    // Rounds completed less than the banner's 2 s apart: the running banner
    // is put back home first, so that the new one starts from there.
    if (bannerRunning_) {
        stopRoutine("JudgeEffect");
        if (WaveText) {
            GameObject* banner = WaveText->gameObject();
            Tween::kill(banner);
            // The stopped routine kept its start place in a local, so the field supplies it here.
            setBannerX(banner, bannerHomeX_);
        }
        if (Fade) Fade->setActive(false);
        bannerRunning_ = false;
    }
    startRoutine("JudgeEffect");
}

Routine JingdianMode::JudgeEffect() {
    Ref<GameObject> banner(WaveText ? WaveText->gameObject() : nullptr);
    float x0 = banner ? bannerX(banner.get()) : 0.0f;
    // Set before the wait for the panel, so a round that ends meanwhile restarts this routine
    // instead of adding a second.
    bannerRunning_ = true;
    bannerHomeX_ = x0;
    co_await wait::until([this] { return !onAwardUI; });
    if (Fade) Fade->setActive(true);
    slideBanner(banner, 0, 1.0f);
    co_await wait::seconds(1.0f);
    // A banner with its home at -800 slides to 0, then on to 800, and is put back at -800 below.
    slideBanner(banner, std::fabs(x0), 1.0f);
    co_await wait::seconds(1.0f);
    if (banner) {
        Tween::kill(banner.get());
        setBannerX(banner.get(), x0);
    }
    if (Fade) Fade->setActive(false);
    bannerRunning_ = false;
}

// Destroys one animal's pieces over the whole board, with an effect from pos to each, and 0.2 s
// later hides NoSelect and lets isJudgeUp down. A negative type clears nothing, but the rest still
// runs.
Routine JingdianMode::NotAwardLevel(int type, Vec3 pos) {
    GameController* gc = GameController::action.get();
    if (gc && gc->NoSelect) gc->NoSelect->setActive(true);
    if (gc) gc->dropjewel();
    JewelSpawner* sp = JewelSpawner::spawn.get();
    EffectSpawner* fx = EffectSpawner::effect.get();
    if (sp && type >= 0)
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y) {
                JewelObj* p = sp->JewelGribScript[x][y].get();
                // Pieces already being destroyed are passed over, so they get no second effect or
                // Destroy.
                if (!p || p->gameObject()->isDestroying() || p->jewel.JewelType != type) continue;
                if (fx) fx->MGE(pos, p->transform().position());
                p->Destroy();
            }
    co_await wait::seconds(0.2f);
    // Looked up again because the controller may be gone after the wait, which would leave the old
    // pointer dangling.
    gc = GameController::action.get();
    if (gc && gc->NoSelect) gc->NoSelect->setActive(false);
    drawBonusAnimal();
    isJudgeUp = false;
}

// Goes by the icon's sprite name, so the order of the award icons does not matter here. For an
// unknown name, key and button stay as they were.
bool JingdianMode::awardItemFor(const std::string& iconName, std::string& key,
                                Ref<GameObject>& button) const {
    struct Entry {
        const char* icon;
        const Ref<GameObject>* button;
        const char* key;
    };
    const Entry table[] = {{"chuiziS", &Item1, "chuizi"},
                           {"zhadanS", &Item2, "shuxiang"},
                           {"shandianS", &Item3, "hengxiang"},
                           {"4", &Item4, "huojian"},
                           {"shalouS", &Item5, "shuaxing"}};
    for (const Entry& e : table)
        if (iconName == e.icon) {
            key = e.key;
            button = *e.button;
            return true;
        }
    return false;
}

void JingdianMode::GiveAwardItem(bool isAddition) {
    SpriteRef icon = awardIcon(RandomItem);
    std::string key;
    Ref<GameObject> button;
    if (!icon || !awardItemFor(icon->name, key, button)) {
        Log::info("Null");
        // The flags drop here too; left up, they would send the next finished round to the award
        // panel again.
        isAwardLevel = false;
        isJudgeUp = false;
        return;
    }
    if (button) startRoutine(ItemsAddEffect(button));
    PreferenceStore& prefs = PreferenceStore::current();
    int stored = 0;
    // Counts are stored as text; a missing or unreadable one is taken as 5.
    if (!readInt(prefs.getString(key, "5"), stored)) stored = 5;
    // JudgeUp has already raised WaveNum, but the division absorbs that: after round 10 it is 11,
    // and 11 / 5 gives 2, doubled to 4. A stored 5 then becomes 9.
    int added = WaveNum / 5 * (isAddition ? 2 : 1);
    prefs.setString(key, std::to_string(stored + added));
    if (button)
        if (ItemObj* item = button->getComponent<ItemObj>()) {
            item->ItemsLoad();
            item->CheckCount();
        }
    isAwardLevel = false;
    isJudgeUp = false;
}

void JingdianMode::ChooseOneAwardsOfNorMAl() {
    GiveAwardItem(false);
    if (NewLevelManage* nl = NewLevelManage::instance.get())
        if (nl->AwardUI) nl->AwardUI->setActive(false);
    onAwardUI = false;
}

void JingdianMode::ChooseOneAwardsOfAddition() {
    GiveAwardItem(true);
    onAwardUI = false;
}

Routine JingdianMode::ItemsAddEffect(Ref<GameObject> item) {
    // The first child grows for 0.3 s, stays large for 0.2 s and shrinks again; an item without
    // children gets no effect.
    Transform* first = item ? item->transform().getChild(0) : nullptr;
    if (!first) co_return;
    Ref<GameObject> pop(first->gameObject());
    Tween::scale(pop.get(), 2.0f, 0.3f);
    co_await wait::seconds(0.5f);
    if (pop) Tween::scale(pop.get(), 1.0f, 0.3f);
}

bool JingdianMode::AdditionAnimal(const GameObject* obj) const {
    if (!obj) return false;
    const JewelObj* j = obj->getComponent<JewelObj>();
    return j && j->jewel.JewelType == RamdomAni;
}

void JingdianMode::BestScoreCheck() {
    EffectSpawner* fx = EffectSpawner::effect.get();
    if (!fx || !fx->Score) return;
    // The score comes from the text on show; text without a leading number reads as 0 and cannot
    // beat the default best of 0.
    int shown = leadingInt(fx->Score->text);
    PreferenceStore& prefs = PreferenceStore::current();
    if (shown > prefs.getInt(kBestScoreKey, 0)) prefs.setInt(kBestScoreKey, shown);
}

}  // namespace zs
