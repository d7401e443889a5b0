/*
 * Runs the step-by-step tutorial for level mode and classic mode. Talk(false) shows a step's line
 * and schedules the bound method named after GuidanceStep, which starts the routine that points at
 * pieces or items. Once that routine sets isPlayerRound, Update polls CheckGuidanceCmoplete, which
 * detects the end of the step, stores progress and calls Talk again. Within a step, Talk(true)
 * walks through the TalkStep explanations, advanced by the bubble's button. The two preference
 * keys carry finished modes and the current step across restarts, and isPlayerRound must stay
 * false between steps so that a step is not judged before it is set up.
 */
#include "tutorial/guidance.h"

#include "board/jewel_obj.h"
#include "modes/new_level_manage.h"
#include "modes/player_info.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/render/sprite_renderer.h"
#include "platform/store/preference_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "play/effect_spawner.h"
#include "play/supporter.h"
#include "play/timer.h"

namespace zs {

namespace {

// Both strings are keys of saved data, so changing their spelling would orphan the progress
// players already have.
constexpr const char* kFirstKey = "FristGuidance";
constexpr const char* kStepKey = "GuidanceStep";

PreferenceStore& prefs() {
    return PreferenceStore::current();
}

int lastLevel() {
    return prefs().getInt("LastLevel", 0);
}

// Where a target is on the world plane: interface objects are drawn from
// their rectangles, so the centre of the rectangle is taken for them.
Vec3 worldPointOf(GameObject* target) {
    // A null target gives the origin, so callers can pass the result of entry() directly. For a
    // rectangle with x 100 and width 40 the point used is screen x 120; without a main camera the
    // transform position serves instead. z is dropped in each case.
    if (!target) return {};
    if (auto* rt = target->getComponent<RectTransform>())
        if (Camera* cam = Camera::main()) {
            Rect r = rt->screenRect();
            Vec3 w = cam->screenToWorldPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
            return {w.x, w.y, 0};
        }
    Vec3 p = target->transform().position();
    return {p.x, p.y, 0};
}

// An index past the end gives null rather than an access out of bounds, which lets the scene lists
// be shorter than the tutorial expects.
GameObject* entry(const std::vector<Ref<GameObject>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

void activate(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->setActive(on);
}

void moveTo(const Ref<GameObject>& obj, Vec3 to, float duration) {
    if (obj) Tween::move(obj.get(), to, duration);
}

SpriteRenderer* pictureOf(const Ref<GameObject>& obj) {
    return obj ? obj->getComponentInChildren<SpriteRenderer>(true) : nullptr;
}

void setAlpha(const Ref<GameObject>& obj, float alpha) {
    if (SpriteRenderer* r = pictureOf(obj)) r->color.a = alpha;
}

void setTouch(GameObject* piece, bool on) {
    if (!piece) return;
    if (auto* j = piece->getComponent<JewelObj>()) j->canTouch = on;
}

// The sequences loop without end, so they run until killed here. Resetting the handle means a
// later kill works on an empty sequence and not on the old one.
void killSequence(Sequence& s) {
    s.kill();
    s = Sequence();
}

}  // namespace

// Gives false when no Guidance exists, so callers need no check of their own.
bool Guidance::running() {
    Guidance* g = Gui.get();
    return g && g->onGuidance;
}

// Talk builds the names "Step0" to "Step4" from GuidanceStep and starts them through invoke, so
// these strings must keep matching that pattern.
void Guidance::bindNames() {
    bindMethod("Step0", [this] { Step0(); });
    bindMethod("Step1", [this] { Step1(); });
    bindMethod("Step2", [this] { Step2(); });
    bindMethod("Step3", [this] { Step3(); });
    bindMethod("Step4", [this] { Step4(); });
    bindMethod("EnchantGuidance", [this] { EnchantGuidance(); });
    bindMethod("TalkOver", [this] { TalkOver(); });
    bindMethod("TalkGoOn", [this] { TalkGoOn(); });
    bindMethod("LevelTutorial", [this] { LevelTutorial(); });
    bindMethod("ClassicTutorial", [this] { ClassicTutorial(); });
    bindMethod("StartDeletel", [this] { StartDeletel(); });
}

// Gui is set first because running() reads it, and JudgeCompleteTutorial may start the tutorial
// right away.
void Guidance::Awake() {
    Gui = Ref<Guidance>(this);
    JudgeCompleteTutorial();
}

bool Guidance::levelMode() const {
    return PLayerInfo::MODE == 1;
}

// True in level mode once LastLevel is no longer 0. The numbered steps and the item step do not
// advance while this holds; classic mode is not affected by LastLevel.
bool Guidance::blocked() const {
    return levelMode() && lastLevel() != 0;
}

void Guidance::storeStep(int step) {
    prefs().setInt(kStepKey, step);
}

// Loads the step to resume from. A missing key counts as a first run and is written as 0; a stored
// value outside 0 to 4 falls back to InitialGuidanceStep.
void Guidance::CheckGuidanceStep() {
    if (!prefs().hasKey(kStepKey)) {
        GuidanceStep = 0;
        storeStep(0);
        return;
    }
    int stored = prefs().getInt(kStepKey, -1);
    if (stored >= 0 && stored <= 4)
        GuidanceStep = stored;
    else
        GuidanceStep = InitialGuidanceStep;
}

void Guidance::JudgeCompleteTutorial() {
    CheckGuidanceStep();
    // A player who has won levels already (progress from before the guided
    // games existed) could never finish a level-mode tutorial: its steps do
    // not advance in that case. Such a game plays without guidance.
    if (blocked()) {
        onGuidance = false;
        return;
    }
    // With no key nothing was ever started: 1 is stored, meaning begun but finished in neither
    // mode.
    if (!prefs().hasKey(kFirstKey)) {
        prefs().setInt(kFirstKey, 1);
        onGuidance = true;
        StartGuidance();
        return;
    }
    // Stored values: 2 is level mode finished, 3 is classic finished, 4 is both. A player with 2
    // who opens classic mode therefore passes this test and gets the classic tutorial, while the
    // same player in level mode does not.
    int first = prefs().getInt(kFirstKey, 1);
    if (first == 4 || (first == 2 && levelMode()) || (first == 3 && !levelMode())) {
        onGuidance = false;
        return;
    }
    // GuidanceStep was read before this reset, so the run still resumes there. With 3 stored, this
    // session starts at step 3, but quitting before the next storeStep makes the following one
    // start at 0.
    storeStep(0);
    onGuidance = true;
    StartGuidance();
}

void Guidance::StartGuidance() {
    activate(GuidanceFade, true);
    Talk(false);
}

void Guidance::LevelTutorial() {
    onGuidance = true;
    StartGuidance();
}

void Guidance::ClassicTutorial() {
    onGuidance = true;
    StartGuidance();
}

std::string Guidance::stepText(int step, bool level) {
    switch (step) {
        case 0:
            return level ? "Welcome to Level Guidance!First,Let's eliminate a group of animals."
                         : "Welcome to classic Guidance!First,Let's eliminate a group of animals.";
        case 1:
            return level ? "Good,Next,Lets's eliminate a magic animal!"
                         : "Good,Next,Lets's eliminate a magic animal!In classic mode, four or "
                           "more animals become one magic animal.";
        case 2:
            return "Well Down,Go on.";
        case 3:
            return "Now let's learn to use props.";
        case 4:
            return "You will unlock him after unlocking a new level";
        default:
            return {};
    }
}

// The numbers 0 to 4 follow the order of ObjListLevel or ObjListClassic, since Talk points at the
// entry with the same index. Reordering a list in the scene means reordering the texts for that
// mode.
std::string Guidance::talkText(int talk, bool level) {
    switch (talk) {
        case 0:
            return level ? "This is an energy tank, and if it fills up it will cast magic on a "
                           "random animal."
                         : "Eliminating specified animals gives you a score bonus.";
        case 1:
            return level ? "This is the target animal, and you can complete the level by "
                           "destroying them or the brick."
                         : "This is your current score and your best score in history.";
        case 2:
            return level ? "This is your current score and your best score in history."
                         : "This is the current target score and reaching this score will "
                           "advance to the next round.";
        case 3:
            return level ? "This is the countdown, if you run out of time you will fail."
                         : "This is your reward for this turn, and the head represents whether "
                           "the turn is animal magic or random item reward.";
        case 4:
            return "This is the combo indicator, if reached a certain number of combo will drop "
                   "mysterious surprise to help you.";
        case kTalkHammer:
            return "This is the prop stall, and there's an indestructible hammer.";
        case kTalkCongratulation:
            return level ? "Congratulations,You have now completed the Level tutorial,Good Luck!"
                         : "Congratulations,You have now completed the Classic mode "
                           "tutorial,Good Luck!";
        default:
            return {};
    }
}

// Combines the mode just finished with what was stored: 1 becomes 2 after level mode or 3 after
// classic, and 3 followed by level mode, or 2 followed by classic, becomes 4. Replaying a finished
// mode leaves its value unchanged.
int Guidance::finishedValue(int stored, bool level) {
    if (level) return stored == 3 ? 4 : 2;
    return stored == 2 ? 4 : 3;
}

Button* Guidance::talkButton() const {
    return TalkUI ? TalkUI->getComponentInChildren<Button>(true) : nullptr;
}

// Replaces whatever the button did before, including calls bound by name, so one click runs one
// handler. The lambda holds a Ref and not this, so a click after the Guidance is gone does
// nothing.
void Guidance::setTalkHandler(void (Guidance::*handler)()) {
    Button* b = talkButton();
    if (!b) return;
    b->removeAllListeners();
    b->boundCalls.clear();
    Ref<Guidance> self(this);
    b->addListener([self, handler] {
        if (Guidance* g = self.get()) (g->*handler)();
    });
}

// Breaks at spaces only. With width 5, "aa bb cc" gives "aa bb" (2 + 1 + 2 = 5 still fits) and
// then "cc", because 5 + 1 + 2 = 8 is too long. A word longer than the width stays whole on its
// own line. Length is counted in bytes.
std::string Guidance::wrapText(const std::string& text, size_t width) {
    std::string out;
    size_t lineLength = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        size_t word = end - start;
        if (lineLength > 0 && lineLength + 1 + word > width) {
            out += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            out += ' ';
            ++lineLength;
        }
        out.append(text, start, word);
        lineLength += word;
        start = end + 1;
    }
    return out;
}

void Guidance::showText(const std::string& text) {
    if (TalkText) TalkText->text = wrapText(text, kTalkLineLength);
}

void Guidance::placeTalk(const Ref<GameObject>& near) {
    auto* rt = TalkUI ? TalkUI->getComponent<RectTransform>() : nullptr;
    if (!rt) return;
    // The position set in the scene is remembered on the first call, before anything moves the
    // bubble. Later calls start from it again, so without a piece to avoid the bubble returns
    // home.
    if (!talkHomeKnown_) {
        talkHome_ = rt->anchoredPosition;
        talkHomeKnown_ = true;
    }
    rt->anchoredPosition = talkHome_;
    Camera* cam = Camera::main();
    if (!near || !cam) return;
    // Out of the way of the pieces the finger shows: above them when they
    // are in the lower half of the screen, below them otherwise.
    float y = cam->worldToScreenPoint(near->transform().position()).y;
    rt->anchoredPosition.y = y < Screen::kDesignHeight / 2.0f ? kTalkHighY : kTalkLowY;
}

// With false it announces the step in GuidanceStep; with true it shows the explanation in
// TalkStep. Callers must set the matching counter before calling, since both the text and the
// follow-up are chosen from it.
void Guidance::Talk(bool isRecommend) {
    activate(TalkUI, true);
    placeTalk(isRecommend ? Ref<GameObject>() : Temp0);
    bool level = levelMode();
    if (!isRecommend) {
        setTalkHandler(&Guidance::TalkOver);
        // The step starts on this timer, not on the click: TalkOver only hides the bubble, so
        // closing it early neither skips nor hastens the step.
        invoke("Step" + std::to_string(GuidanceStep), 2.0f);
        showText(stepText(GuidanceStep, level));
        if (GuidanceStep == 0 && TalkUI) {
            Tween::scale(TalkUI.get(), 0.0f, 0.1f);
            Tween::scale(TalkUI.get(), 1.0f, 2.0f);
        }
        return;
    }
    setTalkHandler(&Guidance::TalkGoOn);
    const auto& list = level ? ObjListLevel : ObjListClassic;
    if (TalkStep >= 0 && TalkStep <= 4) {
        showText(talkText(TalkStep, level));
        // The combo indicator is taken from ObjListClassic in both modes, and shown just for this
        // talk; the tour end hides it again.
        if (TalkStep == 4)
            if (GameObject* combo = entry(ObjListClassic, 4)) combo->setActive(true);
        pointAt(entry(list, TalkStep));
        return;
    }
    switch (TalkStep) {
        // Only closes the tour here. TalkStep keeps this value, and the check for step 2 sees it
        // on a later Update and chooses what follows.
        case kTalkTourEnd:
            if (GameObject* combo = entry(ObjListClassic, 4)) combo->setActive(false);
            TalkOver();
            break;
        case kTalkHammer:
            showText(talkText(TalkStep, level));
            pointAt(entry(ItemListClassic, 0));
            break;
        case kTalkItem:
            startRoutine(ItemGuidance());
            break;
        // No circle has to travel for this text, so the button is released at once; the next click
        // leads to finish().
        case kTalkCongratulation:
            showText(talkText(TalkStep, level));
            isPlayerRound = true;
            break;
        case kTalkFinish:
            finish();
            break;
        default:
            break;
    }
}

void Guidance::pointAt(GameObject* target) {
    startRoutine(TalkEffect(Ref<GameObject>(target)));
}

// Locks the talk button for the second the circle needs to reach the target, so that quick clicks
// cannot run ahead of it. With no target the circle stays put, but the wait still ends and the
// tour goes on.
Routine Guidance::TalkEffect(Ref<GameObject> target) {
    isPlayerRound = false;
    // A tour resumed after a restart has not shown the circle yet.
    activate(LightCircle1, true);
    if (GameObject* t = target.get()) moveTo(LightCircle1, worldPointOf(t), 1.0f);
    co_await wait::seconds(1.0f);
    isPlayerRound = true;
}

void Guidance::TalkOver() {
    activate(TalkUI, false);
}

void Guidance::TalkGoOn() {
    // The hammer talk jumps straight to the item part; the other talks simply count up.
    TalkStep = TalkStep == kTalkHammer ? kTalkItem : TalkStep + 1;
    Talk(true);
}

void Guidance::Step0() {
    startRoutine(_FindCircleAndFingerAndBubblePos());
}

void Guidance::Step1() {
    startRoutine(_FindCircleAndFingerAndBubblePos());
}

void Guidance::EnchantGuidance() {
    startRoutine(_FindCircleAndFingerAndBubblePos());
}

void Guidance::Step2() {
    activate(LightCircle2, false);
    TalkStep = 0;
    Talk(true);
}

void Guidance::Step3() {
    activate(LightCircle2, false);
    startRoutine(ItemsGuidans());
}

void Guidance::Step4() {
    startRoutine(ItemsDrop());
}

// True once the move finder has hinted a pair whose pieces still exist; a
// pair destroyed since its hint is dropped and the next hint awaited.
bool Guidance::guidedPairReady(size_t needed) {
    Supporter* s = Supporter::sp.get();
    if (!s || !s->isGuidanceObjReady) return false;
    // Too few hints count as a dead pair, and the loop then never indexes the list.
    bool alive = s->GuidanceObj.size() >= needed;
    for (size_t i = 0; alive && i < needed; ++i) alive = bool(s->GuidanceObj[i]);
    if (!alive) s->isGuidanceObjReady = false;
    return alive;
}

// Shared by steps 0 and 1 and by EnchantGuidance: waits for a living hinted pair, unlocks both
// pieces, then shows the swap with circles, finger and bubble. Temp0 is the piece whose
// disappearance ends the step.
Routine Guidance::_FindCircleAndFingerAndBubblePos() {
    co_await wait::until([] { return guidedPairReady(2); });
    Supporter* s = Supporter::sp.get();
    if (!s) co_return;
    Temp0 = s->GuidanceObj[0];
    Temp1 = s->GuidanceObj[1];
    // The bubble was placed before this step's pair was known, so it is placed again if the player
    // has not closed it.
    if (TalkUI && TalkUI->activeSelf()) placeTalk(Temp0);
    Vec3 p0 = worldPointOf(Temp0.get());
    Vec3 p1 = worldPointOf(Temp1.get());
    activate(LightCircle1, true);
    activate(LightCircle2, true);
    moveTo(LightCircle1, p0, 1.0f);
    moveTo(LightCircle2, p1, 1.0f);
    setTouch(Temp0.get(), true);
    setTouch(Temp1.get(), true);
    moveTo(Finger, p0, 1.0f);
    moveTo(Bubble, p0, 1.0f);
    setAlpha(Finger, 0);
    co_await wait::seconds(1.0f);

    activate(Finger, true);
    activate(Bubble, true);
    // Released only after Temp0 is set, since an empty Temp0 counts as a finished step. The loops
    // below start before the routine yields again, so the end of the step finds them and can kill
    // them.
    isPlayerRound = true;
    if (Finger) {
        GameObject* f = Finger.get();
        sequence1 = Tween::sequence();
        // One round is 1 s back to the first piece while invisible, 1 s fade in, 1 s move and 1 s
        // fade out. Those 4 s equal the bubble's 1 + 0.5 + 0.75 + 0.75 + 1, which keeps both loops
        // together; changing one duration makes them drift apart.
        sequence1.append(Tween::move(f, p0, 1.0f));
        if (SpriteRenderer* r = pictureOf(Finger)) {
            sequence1.append(Tween::fade(r, 1.0f, 1.0f));
            sequence1.append(Tween::move(f, p1, 1.0f));
            sequence1.append(Tween::fade(r, 0.0f, 1.0f));
        } else {
            sequence1.append(Tween::move(f, p1, 1.0f));
        }
        sequence1.setLoops(-1).setTarget(f);
    }
    if (Bubble) {
        GameObject* b = Bubble.get();
        sequence2 = Tween::sequence();
        sequence2.append(Tween::move(b, p0, 1.0f));
        sequence2.append(Tween::scale(b, Vec3(0.4f, 0.4f, 0), 0.5f));
        sequence2.append(Tween::scale(b, Vec3(0.65f, 0.65f, 0), 0.75f));
        sequence2.append(Tween::move(b, p1, 0.75f));
        sequence2.append(Tween::scale(b, Vec3(0.8f, 0.8f, 0), 1.0f));
        sequence2.setLoops(-1).setTarget(b);
    }
    // The magic animal of the second step carries the power marker.
    if (GuidanceStep == 1)
        if (EffectSpawner* fx = EffectSpawner::effect.get())
            if (GameObject* piece = Temp0.get(); piece && piece->transform().childCount() > 0)
                fx->Enchant(piece->transform().getChild(0)->gameObject());
}

void Guidance::Update() {
    Button* b = talkButton();
    // Outside the player's turn the button is dead and no step is judged. Right after a step ends
    // Temp0 is still empty, so without this gate the next step would count as done on the
    // following frame.
    if (!isPlayerRound || !onGuidance) {
        if (b) b->interactable = false;
        return;
    }
    if (b && (lastLevel() == 0 || !levelMode())) b->interactable = true;
    CheckGuidanceCmoplete();
}

// First half of ending a board step. It must run before stepEndB, whose Talk(false) picks text and
// routine from the GuidanceStep raised here.
void Guidance::stepEndA() {
    ++GuidanceStep;
    storeStep(GuidanceStep);
    setAlpha(Finger, 0);
    killSequence(sequence1);
    killSequence(sequence2);
    moveTo(LightCircle1, {0, 0, 0}, 1.0f);
}

void Guidance::stepEndB() {
    activate(Finger, false);
    activate(Bubble, false);
    // Discards the used hint, so the next routine waits for a fresh pair instead of pointing at
    // the old one.
    if (Supporter* s = Supporter::sp.get()) s->isGuidanceObjReady = false;
    isPlayerRound = false;
    Talk(false);
}

void Guidance::CheckGuidanceCmoplete() {
    switch (GuidanceStep) {
        case 0:
            // Temp0 turns empty when the hinted piece is destroyed, which is how a completed
            // elimination is noticed.
            if (Temp0 || blocked()) return;
            stepEndA();
            moveTo(LightCircle2, {0, 0, 0}, 1.0f);
            stepEndB();
            return;
        case 1:
            if (Temp0 || blocked()) return;
            stepEndA();
            activate(LightCircle2, false);
            stepEndB();
            return;
        case 2:
            if (TalkStep != kTalkTourEnd || blocked()) return;
            // Below 2 means neither mode was finished before, so the item part follows as step 3.
            // Otherwise the talk goes directly to the congratulation, while GuidanceStep stays 2
            // and no longer matches the tour end.
            if (prefs().getInt(kFirstKey, 1) < 2) {
                GuidanceStep = 3;
                storeStep(GuidanceStep);
                moveTo(LightCircle1, {0, 0, 0}, 1.0f);
                isPlayerRound = false;
                Talk(false);
            } else {
                // The second mode's tutorial leaves the item part out.
                activate(LightCircle1, false);
                TalkStep = kTalkCongratulation;
                Talk(true);
            }
            return;
        case 3:
            if (TalkStep != kTalkCongratulation || blocked()) return;
            ++GuidanceStep;
            storeStep(GuidanceStep);
            isPlayerRound = false;
            Talk(true);
            return;
        case kItemStep:
            if (blocked()) return;
            storeStep(kItemStep);
            // Set before stepEndB, so that its Talk(false) announces step 4 and schedules Step4.
            GuidanceStep = 4;
            killSequence(sequence3);
            activate(LightCircle1, false);
            activate(LightCircle2, false);
            stepEndB();
            return;
        case kNewItemStep:
            // blocked() is not consulted here, because guidance for a new item also has to end for
            // players who have won levels. Touch is given back to the pieces NewItemGuidance
            // locked.
            if (Temp0) return;
            if (JewelAll)
                for (JewelObj* j : JewelAll->getComponentsInChildren<JewelObj>(true))
                    j->canTouch = true;
            killSequence(sequence3);
            activate(GuidanceAll, false);
            onGuidance = false;
            isPlayerRound = false;
            return;
        default:
            return;
    }
}

// Brings the item bar in and waits the 2 s its moves take before the hammer is explained. Without
// a NewLevelManage the talk still follows, so the tutorial does not stall.
Routine Guidance::ItemsGuidans() {
    NewLevelManage* nl = NewLevelManage::instance.get();
    if (nl) {
        if (GameObject* first = entry(nl->ItemList, 0)) first->setActive(true);
        moveTo(nl->itemxiaohao, nl->ItemPos, 2.0f);
        moveTo(nl->shipei2, nl->shipei2Pos, 2.0f);
    }
    co_await wait::seconds(2.0f);
    TalkStep = kTalkHammer;
    Talk(true);
}

Routine Guidance::ItemGuidance() {
    Temp0 = Ref<GameObject>();
    onGuidance = true;
    isPlayerRound = true;
    co_await wait::endOfFrame();
    // Changing the step is what hands over: the next Update sees kItemStep and moves on to step 4.
    GuidanceStep = kItemStep;
}

// Interface objects are drawn from their rectangles: the same rise (in world
// units) is played on the rectangle so that it shows on screen.
void Guidance::rise(const Ref<GameObject>& obj, float units, float duration) {
    auto* rt = obj ? obj->getComponent<RectTransform>() : nullptr;
    Camera* cam = Camera::main();
    if (!rt || !cam) return;
    float from = rt->anchoredPosition.y;
    // Converts world units to pixels: at 100 pixels per unit a rise of 0.5 adds 50 to the anchored
    // y, and -5 takes off 500.
    float to = from + units * cam->pixelsPerUnit();
    Ref<RectTransform> rect(rt);
    Tween::number(from, to, duration, [rect](float y) {
        if (RectTransform* r = rect.get()) r->anchoredPosition.y = y;
    }).setTarget(obj.get());
}

// Drops the visible items one after another, 1.5 s each: 0.5 s up, then 1 s of a 2 s fall before
// the item is hidden halfway. An item at y 2 rises to 2.5 and heads for -2.5. The Ref is tested
// again after each wait because the item may be gone by then.
Routine Guidance::ItemsDrop() {
    for (const auto& ref : ItemListClassic) {
        GameObject* item = ref.get();
        if (!item || !item->activeInHierarchy()) continue;
        Vec3 p = item->transform().position();
        Vec3 up{p.x, p.y + 0.5f, 0};
        Tween::move(item, up, 0.5f);
        rise(ref, 0.5f, 0.5f);
        co_await wait::seconds(0.5f);
        if (!ref) continue;
        Tween::move(item, {up.x, up.y - 5, up.z}, 2.0f);
        rise(ref, -5.0f, 2.0f);
        co_await wait::seconds(1.0f);
        if (GameObject* still = ref.get()) still->setActive(false);
    }
    if (NewLevelManage* nl = NewLevelManage::instance.get()) {
        moveTo(nl->itemxiaohao, {0, -10, 0}, 1.0f);
        moveTo(nl->shipei2, {0, -10, 0}, 1.0f);
    }
    co_await wait::seconds(1.0f);
    // The congratulation follows the item talk (11); set outright so that a
    // game resumed at this step does not fall back into the tour.
    TalkStep = kTalkCongratulation;
    Talk(true);
}

// Records the mode as finished and resets the step to 0, so the other mode's tutorial starts from
// its beginning. The old value has to be read before it is overwritten, since finishedValue needs
// it to recognise that both modes are done.
void Guidance::finish() {
    int stored = prefs().getInt(kFirstKey, 1);
    int value = finishedValue(stored, levelMode());
    prefs().setInt(kFirstKey, value);
    storeStep(0);
    Log::info(std::to_string(value));
    TalkOver();
    onGuidance = false;
    isPlayerRound = false;
    if (NewLevelManage* nl = NewLevelManage::instance.get()) nl->CheckItemsUnlock();
    if (Timer* t = Timer::timer.get()) t->Restart();
}

void Guidance::ItemGuidanceAfterShow(int i) {
    startRoutine(NewItemGuidance(i));
}

// Guides the use of item i on one hinted piece. All pieces are locked first and just the hinted
// one is unlocked; the end of kNewItemStep unlocks the rest.
Routine Guidance::NewItemGuidance(int i) {
    if (JewelAll)
        for (JewelObj* j : JewelAll->getComponentsInChildren<JewelObj>(true)) j->canTouch = false;
    Temp0 = Ref<GameObject>();
    onGuidance = true;
    isPlayerRound = true;
    activate(GuidanceAll, true);
    co_await wait::until([] { return guidedPairReady(1); });
    Supporter* s = Supporter::sp.get();
    if (!s) co_return;
    Temp0 = s->GuidanceObj[0];
    setTouch(Temp0.get(), true);
    // A negative i becomes a huge index and gives null, like one past the end; the finger then
    // starts from the origin.
    GameObject* button = entry(ItemListClassic, static_cast<size_t>(i));
    Vec3 from = worldPointOf(button);
    Vec3 to = worldPointOf(Temp0.get());
    activate(LightCircle1, true);
    activate(LightCircle2, true);
    moveTo(LightCircle1, from, 1.0f);
    moveTo(LightCircle2, to, 1.0f);
    if (Finger) {
        Finger->transform().setPosition(from);
        Finger->setActive(true);
        setAlpha(Finger, 0);
        GameObject* f = Finger.get();
        sequence3 = Tween::sequence();
        sequence3.append(Tween::move(f, from, 1.0f));
        if (SpriteRenderer* r = pictureOf(Finger)) {
            sequence3.append(Tween::fade(r, 1.0f, 1.0f));
            sequence3.append(Tween::move(f, to, 1.0f));
            sequence3.append(Tween::fade(r, 0.0f, 1.0f));
        } else {
            sequence3.append(Tween::move(f, to, 1.0f));
        }
        sequence3.setLoops(-1).setTarget(f);
    }
    if (button && button->transform().childCount() > 2)
        if (auto* c = button->transform().getChild(2)->gameObject()->getComponent<Canvas>())
            c->sortingOrder = 6;
    // Set last, once Temp0 holds the piece and sequence3 exists: this step ends as soon as Temp0
    // is empty, so setting it before the wait would end the guidance at once.
    GuidanceStep = kNewItemStep;
}

// Erases every preference, LastLevel included, so blocked() no longer holds and the next
// JudgeCompleteTutorial treats the player as new.
void Guidance::StartDeletel() {
    prefs().deleteKey(kFirstKey);
    prefs().deleteKey(kStepKey);
    prefs().deleteAll();
    if (Timer* t = Timer::timer.get()) t->Restart();
}

}  // namespace zs
