/*
 * Runs the rounds of classic mode: a hook set in Awake receives the shown score, and once that
 * reaches the target text, nextRound pays the finished round's award, raises the round and sets up
 * the next one. An animal award continues in the clearAwardAnimal routine; an item award opens a
 * panel and ends in giveAwardItem. Both paths set changingRound back to false at their end. The
 * order inside nextRound matters, since the award depends on the round number, animal and item
 * index of the round just finished. Snapshots carry this state across starts.
 */
#include "modes/classic_rounds.h"
#include "session/game_session.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "board/board_events.h"
#include "board/cell_grid.h"
#include "board/piece.h"
#include "board/piece_spawner.h"
#include "modes/current_game.h"
#include "modes/goal_slot.h"
#include "modes/item_counts.h"
#include "modes/level_setup.h"
#include "modes/mode_events.h"
#include "modes/saved_game.h"
#include "platform/core/log.h"
#include "platform/services/random.h"
#include "platform/store/preference_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "play/play_events.h"
#include "play/score_keeper.h"
#include "play/turn_controller.h"
#include "session/action_log.h"
#include "session/settings.h"
#include "session/stored_names.h"

namespace zs {

namespace {

// The whole number at the start of a text; nothing when there is none.
bool readInt(const std::string& text, int& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    auto r = std::from_chars(b, e, out);
    // The number must fill the text: "12" passes, while "" and "12a" fail. A failed call can still
    // have changed out ("12a" leaves 12 there), so callers must set their own fallback.
    return r.ec == std::errc() && r.ptr == e;
}

// More lenient than readInt: "12a" gives 12. A text without a leading number, or with one too
// large for an int, leaves v at 0.
int leadingInt(const std::string& text) {
    int v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// A type out of range, such as the -1 that stands before the first draw, gives no sprite, and
// showAnimal then empties the picture.
SpriteRef animalSprite(int type) {
    PieceSpawner* sp = PieceSpawner::instance.get();
    if (!sp || type < 0 || type >= static_cast<int>(sp->pieceSprites.size())) return nullptr;
    return sp->pieceSprites[static_cast<size_t>(type)];
}

SpriteRef awardIcon(int index) {
    LevelSetup* levelSetup = LevelSetup::instance.get();
    if (!levelSetup || index < 0 || index >= static_cast<int>(levelSetup->itemIcons.size()))
        return nullptr;
    return levelSetup->itemIcons[static_cast<size_t>(index)];
}

void setImage(const Ref<GameObject>& obj, const SpriteRef& sprite) {
    if (!obj) return;
    if (Image* i = obj->getComponent<Image>()) i->sprite = sprite;
}

void setText(const Ref<Text>& t, const std::string& value) {
    if (t) t->text = value;
}

}  // namespace

void ClassicRounds::Awake() {
    instance = Ref<ClassicRounds>(this);
    // A breaking bonus animal flies to the round's bonus counter.
    boardEvents().bonusAnimalFlight = [self = instance](const GameObject* piece,
                                                        Vec3 from) -> std::optional<Vec3> {
        ClassicRounds* rounds = self.get();
        // No value means the piece gets no bonus flight. A bonus animal without a counter object
        // gets its own position back as the goal.
        if (!rounds || !rounds->isBonusAnimal(piece)) return std::nullopt;
        return rounds->bonusAnimalTarget ? rounds->bonusAnimalTarget->transform().position() : from;
    };

    // Play asks for the bonus animal, shows the score and leaves the game
    // through these; the handle makes them do nothing once this is gone.
    Ref<ClassicRounds> self(this);
    PlayEvents& events = playEvents();
    events.isBonusAnimal = [self](const GameObject* obj) {
        return self && self->isBonusAnimal(obj);
    };
    // The round's bar follows the shown score; in classic mode the round
    // ends once the score reaches the target.
    events.scoreShown = [self](int shown) {
        if (!self) return;
        // The bar takes the score before the target test, because nextRound reaches updateTarget,
        // which uses the bar's value as the start of the next round. One call advances one round
        // at most: a score of 1200 against 550 moves the target to 1100, and the following call
        // moves it to 1650.
        if (self->slider) self->slider->value = float(shown);
        if (session().mode != Mode::Level && self->targetText &&
            shown >= ScoreKeeper::leadingNumber(self->targetText->text))
            self->nextRound();
    };
    events.keepClassicBest = [self] {
        if (self) self->keepBestScore();
    };
}

void ClassicRounds::bindNames() {
    // restartBanner starts and stops the routine by this text, so the two must stay the same.
    bindRoutine("slideRoundBanner", [this] { return slideRoundBanner(); });
    bindMethod("takeAward", [this] { takeAward(); });
    bindMethod("takeDoubleAward", [this] { takeDoubleAward(); });
}

// In level mode the hooks from Awake are in place as well. Returning early leaves bonusAnimal
// undrawn, and scoreShown tests the mode itself before it ends a round.
void ClassicRounds::Start() {
    // The classic controller sits in the play scene of both modes; rounds
    // run in classic mode only.
    if (session().mode == Mode::Level) return;
    showClassicItems();
    roundNumber = 1;
    changingRound = false;
    updateTarget();
    // With changingRound still false this pays nothing; it just draws and shows the award animal
    // for round 1.
    giveRoundAward();
    showRound();
    if (slider) slider->maxValue = static_cast<float>(roundNumber * kRoundScore);
    drawBonusAnimal();
    ActionLog::report(kStartClassicEvent);
}

void ClassicRounds::showRound() {
    setText(roundText, "Round " + std::to_string(roundNumber));
}

void ClassicRounds::showAnimal(const Ref<Image>& image, int type) {
    if (image) image->sprite = animalSprite(type);
}

void ClassicRounds::drawBonusAnimal() {
    bonusAnimal = Random::range(0, piece::kAnimalCount);
    showAnimal(bonusAnimalImage, bonusAnimal);
}

void ClassicRounds::showClassicItems() {
    int level = PreferenceStore::current().getInt(kLastLevelKey, 0);
    // Without a last level the buttons stay as the scene set them; so they do up to level 9 while
    // the tutorial runs.
    if (level <= 0) return;
    if (level <= 9 && tutorialRunning()) return;
    int shown = level >= 40   ? 5
                : level >= 30 ? 4
                : level >= 20 ? 3
                : level >= 10 ? 2
                : level >= 2  ? 1
                              : 0;
    // The array order is the order in which the items appear. Level 25 gives shown = 3, so the
    // hammer, column bomb and row lightning are on and the other two are off.
    const Ref<GameObject>* items[] = {&hammerButton, &columnBombButton, &rowLightningButton,
                                      &rocketButton, &hourglassButton};
    for (int i = 0; i < 5; ++i)
        if (*items[i]) (*items[i])->setActive(i < shown);
    if (level == 1)
        if (LevelSetup* levelSetup = LevelSetup::instance.get()) {
            if (levelSetup->itemBar) levelSetup->itemBar->setActive(false);
            if (levelSetup->itemBarCompanion) levelSetup->itemBarCompanion->setActive(false);
        }
}

void ClassicRounds::nextRound() {
    changingRound = true;
    // Must run before the round number rises and before drawAwardItem: the panel's counts come
    // from the finished round, and the item index was chosen when that round began.
    giveRoundAward();
    if (roundNumber < kMaxRound) ++roundNumber;
    showRound();
    keepBestScore();
    session().loggedLevel = roundNumber;
    setText(roundTip, std::to_string(roundNumber));
    restartBanner();
    drawAwardItem();
    drawBonusAnimal();
    updateTarget();
    ActionLog::report(kNextRoundEvent);
}

void ClassicRounds::updateTarget() {
    // A round set from outside (a script, a test) is held where its target
    // fits an int.
    roundNumber = std::clamp(roundNumber, 1, kMaxRound);
    int target = roundNumber * kRoundScore;
    if (slider) {
        // The bar starts empty at the score already reached, not at the previous target: if 560
        // points ended round 1, round 2 runs from 560 to 1100.
        slider->minValue = slider->value;
        slider->maxValue = static_cast<float>(target);
    }
    setText(targetText, std::to_string(target));
}

void ClassicRounds::giveRoundAward() {
    // An item award leaves awardsItem and changingRound set until giveAwardItem settles it. The
    // new award animal is drawn here already, so the next round has one ready.
    if (changingRound && awardsItem) {
        openAwardPanel();
        awardAnimal = Random::range(0, piece::kAnimalCount);
        showAnimal(awardImage, awardAnimal);
        return;
    }
    // The finished round's animal is kept before the new draw overwrites it; the routine clears
    // this one, not the one now shown.
    int cleared = awardAnimal;
    awardsItem = false;
    awardAnimal = Random::range(0, piece::kAnimalCount);
    showAnimal(awardImage, awardAnimal);
    if (changingRound) {
        Vec3 from = awardImage ? awardImage->gameObject()->transform().position() : Vec3{};
        startRoutine(clearAwardAnimal(cleared, from));
    }
}

int ClassicRounds::activeItemCount() const {
    int n = 0;
    // The hook may be unset, and handles in its list may be empty. Buttons under a hidden parent
    // do not count here, whereas the fallback below looks at the button's own state alone.
    if (auto& activeItems = playEvents().activeItems)
        for (const auto& o : activeItems())
            if (o && o->activeInHierarchy()) ++n;
    if (n > 0) return n;
    // Without an item bar of its own, the shown classic item buttons count.
    for (const auto* o :
         {&hammerButton, &columnBombButton, &rowLightningButton, &rocketButton, &hourglassButton})
        if (*o && (*o)->activeSelf()) ++n;
    return n;
}

void ClassicRounds::drawAwardItem() {
    // Item awards are set up on entering rounds 5, 10, 15 and so on, and paid when that round is
    // completed. The item's picture replaces the animal that giveRoundAward has just shown.
    if (roundNumber % 5 != 0 || PreferenceStore::current().getInt(kLastLevelKey, 0) == 0) return;
    awardsItem = true;
    int n = activeItemCount();
    awardItemIndex = n > 0 ? Random::range(0, n) : 0;
    if (awardImage) awardImage->sprite = awardIcon(awardItemIndex);
}

void ClassicRounds::openAwardPanel() {
    awardPanelOpen = true;
    SpriteRef icon = awardIcon(awardItemIndex);
    setImage(awardChoiceIcon1, icon);
    setImage(awardChoiceIcon2, icon);
    // The integer division comes first: round 5 offers 1 or 2 items, round 10 offers 2 or 4.
    setText(awardCount1, std::to_string(roundNumber / 5));
    setText(awardCount2, std::to_string(roundNumber / 5 * 2));
    if (LevelSetup* levelSetup = LevelSetup::instance.get())
        if (levelSetup->awardPanel) levelSetup->awardPanel->setActive(true);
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
    Tween::number(bannerX(banner.get()), to, duration, [banner](float x) {
        // The tween owns a handle, so a banner destroyed during the slide is skipped. Naming the
        // banner as target is what lets Tween::kill(banner) stop this number tween.
        if (banner) setBannerX(banner.get(), x);
    }).setTarget(banner.get());
}

}  // namespace

void ClassicRounds::restartBanner() {
    // Rounds completed less than the banner's 2 s apart: the running banner
    // is put back home first, so that the new one starts from there.
    if (bannerRunning_) {
        stopRoutine("slideRoundBanner");
        if (roundText) {
            GameObject* banner = roundText->gameObject();
            // The tween goes first, or its next step would move the banner away from home again.
            Tween::kill(banner);
            setBannerX(banner, bannerHomeX_);
        }
        if (bannerFade) bannerFade->setActive(false);
        bannerRunning_ = false;
    }
    startRoutine("slideRoundBanner");
}

Routine ClassicRounds::slideRoundBanner() {
    Ref<GameObject> banner(roundText ? roundText->gameObject() : nullptr);
    float x0 = banner ? bannerX(banner.get()) : 0.0f;
    // Set before the wait for the panel, so a restart during that wait also finds the routine
    // running and stops it.
    bannerRunning_ = true;
    bannerHomeX_ = x0;
    co_await wait::until([this] { return !awardPanelOpen; });
    if (bannerFade) bannerFade->setActive(true);
    if (settings().reducedMotion()) {
        // Reduced motion: the banner stands in the middle for the slide's
        // two seconds instead of crossing the screen.
        if (banner) setBannerX(banner.get(), 0);
        co_await wait::seconds(2.0f);
    } else {
        slideBanner(banner, 0, 1.0f);
        co_await wait::seconds(1.0f);
        // From a home x of -800 the banner reaches 0 after one second and 800 after two, then
        // jumps back to -800 below.
        slideBanner(banner, std::fabs(x0), 1.0f);
        co_await wait::seconds(1.0f);
    }
    if (banner) {
        // Ends a slide that may not have made its last step, which would otherwise undo the return
        // to home.
        Tween::kill(banner.get());
        setBannerX(banner.get(), x0);
    }
    if (bannerFade) bannerFade->setActive(false);
    bannerRunning_ = false;
}

Routine ClassicRounds::clearAwardAnimal(int type, Vec3 pos) {
    TurnController* gc = TurnController::instance.get();
    if (gc && gc->inputBlocker) gc->inputBlocker->setActive(true);
    if (gc) gc->requestRefill();
    PieceSpawner* sp = PieceSpawner::instance.get();
    ScoreKeeper* fx = ScoreKeeper::instance.get();
    if (sp && type >= 0)
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y) {
                Piece* p = sp->pieces[x][y].get();
                // Skips empty slots and pieces already being destroyed, so no piece is started
                // twice. A negative type, meaning no animal was drawn, clears nothing.
                if (!p || p->gameObject()->isDestroying() || p->data.type != type) continue;
                if (fx) fx->shootBeam(pos, p->transform().position());
                p->startDestruction();
            }
    co_await wait::seconds(0.2f);
    // Looked up again because the controller may have been replaced or destroyed during the wait.
    gc = TurnController::instance.get();
    if (gc && gc->inputBlocker) gc->inputBlocker->setActive(false);
    drawBonusAnimal();
    changingRound = false;
}

bool ClassicRounds::awardItemFor(const std::string& iconName, std::string& key,
                                 Ref<GameObject>& button) const {
    struct Entry {
        const char* icon;
        const Ref<GameObject>* button;
        const char* key;
    };
    // The items are matched by the name of the award sprite, so renaming a sprite breaks the
    // match. A match returns true even when its button handle is empty, which is why giveAwardItem
    // tests the button separately.
    const Entry table[] = {{kHammerIcon, &hammerButton, kHammerCountKey},
                           {kColumnBombIcon, &columnBombButton, kColumnBombCountKey},
                           {kRowLightningIcon, &rowLightningButton, kRowLightningCountKey},
                           {"4", &rocketButton, kRocketCountKey},
                           {kHourglassIcon, &hourglassButton, kHourglassCountKey}};
    for (const Entry& e : table)
        if (iconName == e.icon) {
            key = e.key;
            button = *e.button;
            return true;
        }
    return false;
}

void ClassicRounds::giveAwardItem(bool doubled) {
    SpriteRef icon = awardIcon(awardItemIndex);
    std::string key;
    Ref<GameObject> button;
    if (!icon || !awardItemFor(icon->name, key, button)) {
        Log::debug("classic award: no item matches the award picture");
        // Without a match the award is dropped, but both flags are still cleared so that the round
        // change ends.
        awardsItem = false;
        changingRound = false;
        return;
    }
    if (button) startRoutine(popItemButton(button));
    PreferenceStore& prefs = PreferenceStore::current();
    int stored = 0;
    // An unreadable count is replaced by 5, the same value a missing key gives.
    if (!readInt(prefs.getString(key, "5"), stored)) stored = 5;
    // By now nextRound has raised the round, yet the division gives what the panel showed: after
    // round 5, 6 / 5 is still 1, or 2 when doubled.
    int added = roundNumber / 5 * (doubled ? 2 : 1);
    prefs.setString(key, std::to_string(addedItemCount(stored, added)));
    if (button)
        if (ItemCountView* item = button->getComponent<ItemCountView>()) item->reloadCount();
    awardsItem = false;
    changingRound = false;
}

void ClassicRounds::takeAward() {
    giveAwardItem(false);
    if (LevelSetup* levelSetup = LevelSetup::instance.get())
        if (levelSetup->awardPanel) levelSetup->awardPanel->setActive(false);
    // Releases the banner routine, which waits for this flag.
    awardPanelOpen = false;
}

void ClassicRounds::takeDoubleAward() {
    giveAwardItem(true);
    awardPanelOpen = false;
}

Routine ClassicRounds::popItemButton(Ref<GameObject> item) {
    Transform* first = item ? item->transform().getChild(0) : nullptr;
    if (!first) co_return;
    Ref<GameObject> pop(first->gameObject());
    Tween::scale(pop.get(), 2.0f, settings().motionTime(0.3f));
    co_await wait::seconds(0.5f);
    // The button's child may have been destroyed during the wait, so its handle is tested before
    // it shrinks back.
    if (pop) Tween::scale(pop.get(), 1.0f, settings().motionTime(0.3f));
}

bool ClassicRounds::isBonusAnimal(const GameObject* obj) const {
    if (!obj) return false;
    const Piece* j = obj->getComponent<Piece>();
    return j && j->data.type == bonusAnimal;
}

void ClassicRounds::keepBestScore() {
    ScoreKeeper* fx = ScoreKeeper::instance.get();
    if (!fx || !fx->scoreText) return;
    // Reads the score as displayed, which can lag behind CurrentGame's score while it counts up.
    // The stored best is only raised: showing 900 leaves a best of 1200 alone.
    int shown = leadingInt(fx->scoreText->text);
    PreferenceStore& prefs = PreferenceStore::current();
    if (shown > prefs.getInt(kBestScoreKey, 0)) prefs.setInt(kBestScoreKey, shown);
}

// --- the save kept across starts ---

ClassicSnapshot ClassicRounds::captureSnapshot() const {
    ClassicSnapshot s;
    s.classicLevel = std::max(session().chosenLevel ? session().chosenLevel->level : 1, 1);
    s.round = roundNumber;
    s.target = roundNumber * kRoundScore;
    s.score = CurrentGame::instance ? std::max(CurrentGame::instance->score, 0) : 0;
    // Needs s.score set first, as it is the upper bound; the saved start of the bar thus lies
    // between 0 and the saved score.
    s.roundStart = std::clamp(slider ? int(slider->minValue) : 0, 0, s.score);
    s.bonusAnimal = bonusAnimal;
    s.awardAnimal = awardAnimal;
    s.awardsItem = awardsItem;
    s.awardItemIndex = awardItemIndex;
    s.awardPanelOpen = awardPanelOpen;
    if (CellGrid* cellGrid = CellGrid::instance.get()) s.cells = cellGrid->cellCodes;
    s.board = captureBoardPieces();
    return s;
}

bool ClassicRounds::restoreSnapshot(const ClassicSnapshot& s, std::string& fault) {
    CellGrid* cellGrid = CellGrid::instance.get();
    if (!cellGrid || cellGrid->cellCodes != s.cells) {
        fault = "the classic board's cells are not the ones the game was saved on";
        return false;
    }
    // This and the cell comparison are the two steps that can refuse a save, so they come before
    // any round, score or award state changes.
    if (!placeBoardPieces(s.board, fault)) return false;
    if (session().chosenLevel) session().chosenLevel->level = s.classicLevel;
    roundNumber = s.round;
    session().loggedLevel = roundNumber;
    showRound();
    setText(roundTip, std::to_string(roundNumber));
    // The score is put in place as it is shown, without the count-up that
    // would pass the targets of the rounds already played.
    if (CurrentGame::instance) CurrentGame::instance->score = s.score;
    if (ScoreKeeper* fx = ScoreKeeper::instance.get())
        if (fx->scoreText) fx->scoreText->text = std::to_string(s.score);
    if (slider) slider->value = float(s.score);
    updateTarget();
    // updateTarget has just made the saved score the bar's start. Putting roundStart back restores
    // the progress: with start 560 and score 800, the round 2 bar again runs from 560 to 1100 and
    // stands at 800.
    if (slider) slider->minValue = float(s.roundStart);
    bonusAnimal = s.bonusAnimal;
    showAnimal(bonusAnimalImage, bonusAnimal);
    awardAnimal = s.awardAnimal;
    awardsItem = s.awardsItem;
    awardItemIndex = s.awardItemIndex;
    if (awardsItem && awardImage)
        awardImage->sprite = awardIcon(awardItemIndex);
    else
        showAnimal(awardImage, awardAnimal);
    // A game saved with the award panel up asks for the award again.
    awardPanelOpen = false;
    // An open panel means the round change was unfinished, so the flag goes up again until the
    // award is taken. openAwardPanel needs the round and item index restored above for its icons
    // and counts.
    changingRound = s.awardPanelOpen;
    if (s.awardPanelOpen) openAwardPanel();
    return true;
}

}  // namespace zs
