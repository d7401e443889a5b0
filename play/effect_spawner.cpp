/*
 * Turns destroyed pieces into points, energy and short-lived visuals. ScoreInc credits the
 * session, stacks energy, pops up a number and counts the score text up; when the count ends, the
 * number is read back from that text to move the round's slider and, outside mode 1, to open the
 * next round. One energy routine at a time drains the stack into the tank and, once the tank is
 * full, sends a marker to a random piece. The visuals are copies of templates picked by a fixed
 * index, and one without a template is skipped.
 */
#include "play/effect_spawner.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "board/cell_grid.h"
#include "board/piece.h"
#include "board/piece_spawner.h"
#include "modes/classic_rounds.h"
#include "modes/game_session.h"
#include "platform/animation/animation.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/services/random.h"
#include "platform/store/preference_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/widgets.h"
#include "play/game_controller.h"
#include "play/timer.h"
#include "presentation/sound_player.h"
#include "tutorial/tutorial.h"

namespace zs {

namespace {

// A missing controller counts as not playing, so points are then shown but not credited.
bool isPlaying() {
    GameController* gc = GameController::action.get();
    return gc && gc->GameState == Timer::PLAYING;
}

bool guidanceRunning() {
    return Tutorial::running();
}

// The whole number at the start of a text ("1230" -> 1230); 0 when none.
int leadingNumber(const std::string& text) {
    try {
        // stoi throws both for text without a leading number and for a number too large for an
        // int, so both give 0.
        return std::stoi(text);
    } catch (...) {
        return 0;
    }
}

void setTextShown(const Ref<Text>& t, bool shown) {
    if (t) t->enabled = shown;
}

// Accepts null, so callers can pass a piece or a fresh copy unchecked and test just the result.
Transform* firstChild(GameObject* obj) {
    if (!obj || obj->transform().childCount() == 0) return nullptr;
    return obj->transform().getChild(0);
}

void setSpritesShown(GameObject* obj, bool shown) {
    if (!obj) return;
    for (SpriteRenderer* r : obj->getComponentsInChildren<SpriteRenderer>(true)) r->enabled = shown;
}

}  // namespace

void EffectSpawner::Awake() {
    effect = Ref<EffectSpawner>(this);
    for (auto& column : JewelCrashArray) column.fill(Ref<GameObject>());
}

void EffectSpawner::bindNames() {
    bindOperation("BombEffect", [this](const Arg& a) { BombEffect(a.asVec3()); });
    bindOperation("ThunderLine", [this](const Arg& a) { ThunderLine(a.asVec3()); });
}

void EffectSpawner::Start() {
    // Outside mode 1 the score and best texts are found by object name and replace the assigned
    // references; mode 1 keeps the assigned ones.
    if (GameSession::mode != 1) {
        if (GameObject* s = Engine::get().find("Score0", true))
            if (Text* t = s->getComponent<Text>()) Score = Ref<Text>(t);
        if (GameObject* b = Engine::get().find("Best0", true))
            if (Text* t = b->getComponent<Text>()) best = Ref<Text>(t);
        PreferenceStore& prefs = PreferenceStore::current();
        if (prefs.getInt("BestScore", 0) == 0) prefs.setInt("BestScore", 0);
        if (best) best->text = std::to_string(prefs.getInt("BestScore", 0));
    }
    setTextShown(ComboText, false);
    setTextShown(AddScoreText, false);
    bonus = 1;
}

// --- score ---

void EffectSpawner::ScoreInc(Vec3 pos, GameObject* obj, bool isNew) {
    castBlocked_ = false;  // a destroyed piece lets a blocked cast try again
    GameSession* info = GameSession::instance.get();
    // A piece is worth bonus * 10, doubled for isNew in mode 1 and for the classic rounds' bonus
    // animal in the other modes: with bonus 3 that is 30 or 60.
    int points = bonus * 10;
    int start = 0;
    bool playing = isPlaying();
    if (GameSession::mode == 1) {
        if (playing && info) {
            points = isNew ? bonus * 20 : bonus * 10;
            // Taken before the points are added, so the count-up runs from the old total to the
            // new one, such as 1200 to 1230.
            start = info->score;
            curScoreBonus += points;
            info->score += points;
        }
        // About 42 pieces fill the tank. Energy builds even when the game is not playing and no
        // points are credited.
        EnergyStack += 1.0f / 42.0f;
        EnergyInc(isNew);
    } else {
        ClassicRounds* j = ClassicRounds::instance.get();
        if (j && j->isBonusAnimal(obj)) points = bonus * 20;
        if (playing && info) {
            start = info->score;
            curScoreBonus += points;
            info->score += points;
        }
    }
    ScoreEff(points, pos, isNew);
    // While the tutorial runs the points still reach the session, but the score text is left
    // alone.
    if (!guidanceRunning()) startRoutine(SetScore(start, info ? info->score : 0));
}

void EffectSpawner::ScoreEff(int score, Vec3 pos, bool isNew) {
    // keepZ leaves the number at the depth its template gives it and takes just x and y from pos.
    GameObject* number = placeEffect(4, pos, SCORESHOW_TIME, true);
    if (!number) return;
    if (Transform* child = firstChild(number))
        if (TextMesh* t = child->gameObject()->getComponent<TextMesh>())
            t->text = isNew ? "20" : std::to_string(score);
}

Routine EffectSpawner::SetScore(int startValue, int targetValue) {
    // A 0.5 s count-up written into the score text at every update.
    Ref<Text> shown = Score;
    Tween::number(float(startValue), float(targetValue), 0.5f, [shown](float v) {
        if (shown) shown->text = std::to_string(int(std::floor(v)));
    }).setTarget(gameObject());
    // The wait is as long as the tween because afterScoreShown reads the number back from the
    // text; a shorter one would hand it a half-counted score.
    co_await wait::seconds(0.5f);
    afterScoreShown();
}

// Writes the score at once, without the count-up, and then runs the same follow-up.
void EffectSpawner::SetScore(int score) {
    if (Score) Score->text = std::to_string(score);
    afterScoreShown();
}

// Works from the number on screen, not the session's score, so the slider and the round change
// wait for the count-up. A target text of "5000" is met at 5000 exactly; one that does not begin
// with a number counts as 0.
void EffectSpawner::afterScoreShown() {
    ClassicRounds* j = ClassicRounds::instance.get();
    if (!j || !Score) return;
    int shown = leadingNumber(Score->text);
    if (j->slider) j->slider->value = float(shown);
    if (GameSession::mode != 1 && j->targetText && shown >= leadingNumber(j->targetText->text))
        j->nextRound();
}

void EffectSpawner::SetLevel(int lv) {
    if (level) level->text = std::to_string(lv);
}

void EffectSpawner::SetBest(int bestscore) {
    // Outside mode 1 the call is ignored, as Start has filled that text from the preferences.
    if (GameSession::mode == 1 && best) best->text = std::to_string(bestscore);
}

// --- combo ---

void EffectSpawner::ComBoInc() {
    startRoutine(ComboEffect());
    // The count survives only while ComboCountdown is above 0. Without a ContinueCombo call,
    // ComboTick clears it at its next update.
    ++ComboCount;
    // Tested for equality so that a combo growing from 2 to 5 starts the drop once, not at every
    // step from 3 on.
    if (ComboCount == 3)
        if (GameController* gc = GameController::action.get()) {
            gc->startRoutine(gc->RandomDropAds());
            gc->timeAds = 0;
        }
}

void EffectSpawner::ContinueCombo() {
    ComboCountdown = REFRESH_COMBO_TIME;
}

Routine EffectSpawner::ComboEffect() {
    pulse(ComboText, 1.3f, 0.3f);
    pulse(AddScoreText, 1.3f, 0.3f);
    // The swell must finish before the shrink starts, or two scale tweens would pull at the same
    // text.
    co_await wait::seconds(0.3f);
    pulse(ComboText, 1.0f, 0.2f);
    pulse(AddScoreText, 1.0f, 0.2f);
}

void EffectSpawner::pulse(const Ref<Text>& text, float target, float duration) {
    if (text) Tween::scale(text->gameObject(), target, duration);
}

Routine EffectSpawner::ComboTick() {
    // Endless, so it must be started once: a second copy would also subtract the frame time and
    // halve the length of a combo.
    for (;;) {
        // Runs every frame without a countdown, so points scored outside a combo are wiped from
        // curScoreBonus here and do not leak into the next combo's sum.
        if (!(ComboCountdown > 0)) {
            ComboCount = 0;
            setTextShown(ComboText, false);
            setTextShown(AddScoreText, false);
            if (ComboText) ComboText->text = "Combom" + std::to_string(ComboCount);
            if (AddScoreText) AddScoreText->text = "";
            curScoreBonus = 0;
            isCombo = false;
        } else if (ComboCount > 0) {
            ComboCountdown -= Time::deltaTime();
            isCombo = true;
            setTextShown(ComboText, true);
            setTextShown(AddScoreText, true);
            // The label is one ahead of the count: the first counted combo shows as "2Combom".
            if (ComboText) ComboText->text = std::to_string(ComboCount + 1) + "Combom";
            if (curScoreBonus != 0 && AddScoreText)
                AddScoreText->text = "+" + std::to_string(curScoreBonus);
        }
        co_await wait::nextFrame();
    }
}

// --- energy ---

void EffectSpawner::EnergyInc(bool isNew) {
    // The running routine picks up whatever is added to EnergyStack, so a second one is not needed
    // and would fill the tank at twice the speed. The isNew of a piece that arrives meanwhile has
    // no effect.
    if (isEnergyInc) return;
    startRoutine(IEEnergyInc(isNew));
}

void EffectSpawner::BonusEffect(bool isNew) {
    // Gives the energy of one destroyed piece without any score.
    EnergyStack += 1.0f / 42.0f;
    EnergyInc(isNew);
}

Routine EffectSpawner::IEEnergyInc(bool isNew) {
    isEnergyInc = true;
    // One piece's 1/42 takes about ten frames at 1/420, or four at 1/140, where the last step
    // overshoots a little.
    const float step = isNew ? 1.0f / 140.0f : 1.0f / 420.0f;
    bool first = true;
    while (EnergyStack > 0) {
        // The first pass of a run just adds its step, so a tank left full by an earlier run is
        // cast from the second pass on. castBlocked_ stops the search from repeating every frame
        // until ScoreInc clears it.
        if (!first && Energy && Energy->fillAmount >= 1 && isPlaying() && !castBlocked_) {
            // Cast: after 1 s a random piece gets a hidden power marker,
            // which flies in from the tank and then stays on the piece.
            ++castCount;
            co_await wait::seconds(1.0f);
            // Picked after the wait, so the choice is made from the pieces on the board at that
            // moment. isEnergyInc stays true during the whole cast, and energy earned meanwhile
            // gathers in the stack.
            Ref<GameObject> target(pickCastTarget());
            GameObject* tpl = templateAt(2);
            if (!target || !tpl) {
                // Nothing suitable now: keep the tank full and try again
                // after the next destroyed piece.
                castBlocked_ = true;
                Log::info("EffectSpawner: no piece can take the energy marker; tank kept full");
            } else {
                Transform* holder = firstChild(target.get());
                // Hung under the piece's first child, the marker travels with the piece and also
                // makes pickCastTarget pass that piece over next time.
                Ref<GameObject> marker(
                    Instantiate(*tpl, holder ? holder : &target->transform(), false));
                // Hidden until it has been moved to the tank, or it would show on the piece a
                // second before its flight.
                setSpritesShown(marker.get(), false);
                marker->transform().setLocalScale({8, 8, 8});
                co_await wait::seconds(1.0f);
                // Either object may have been destroyed during the wait, so both references are
                // tested again before use.
                if (marker && target) {
                    Vec3 tank{-2.33f, 4.15f, 0};
                    marker->transform().setPosition(tank);
                    setSpritesShown(marker.get(), true);
                    Tween::move(marker.get(), target->transform().position(), 0.5f);
                    // Half a second of flight and half a second of rest before the tank empties.
                    co_await wait::seconds(1.0f);
                    if (Energy) Energy->fillAmount = 0;
                } else {
                    // The cast is spent even when its target is gone: the marker is removed and
                    // the tank still empties.
                    if (marker) Destroy(marker.get());
                    if (Energy) Energy->fillAmount = 0;
                }
            }
        }
        first = false;
        // After a cast this step goes into the emptied tank. While casting is blocked the tank
        // stays capped at 1 and the stack keeps draining.
        if (Energy) Energy->fillAmount = std::min(1.0f, Energy->fillAmount + step);
        EnergyStack -= step;
        co_await wait::nextFrame();
    }
    // The last step can take the stack slightly below 0; clearing it keeps that debt from the next
    // piece's energy.
    EnergyStack = 0;
    isEnergyInc = false;
}

GameObject* EffectSpawner::pickCastTarget() {
    PieceSpawner* sp = PieceSpawner::instance.get();
    if (!sp) return nullptr;
    // Draws at random and tests the draw, up to 200 times. Null therefore means that no draw was
    // suitable, and the caller treats it as nothing to cast on for now.
    for (int attempt = 0; attempt < 200; ++attempt) {
        sp->collectOrdinary();
        auto& list = sp->ordinaryPieces;
        if (list.empty()) return nullptr;
        GameObject* pick = list[Random::range(0, int(list.size()))].get();
        if (!pick) continue;
        Piece* j = pick->getComponent<Piece>();
        if (!j || j->data.type > 100) continue;
        Transform* child = firstChild(pick);
        // The first child holds what ThunderRow, Clock and an earlier cast attach, so a child
        // under it means that the piece is already marked.
        if (!child || child->childCount() != 0) continue;
        // Enchant attaches its marker directly to the piece, where it shows as a second child.
        if (pick->transform().childCount() > 1) continue;
        return pick;
    }
    return nullptr;
}

// --- effects ---

GameObject* EffectSpawner::templateAt(int index) {
    if (index >= 0 && index < int(EffectPrefabs.size()) && EffectPrefabs[index])
        return EffectPrefabs[index].get();
    // insert reports true the first time an index is seen, so a missing template is logged once
    // and not at every effect.
    if (missingLogged_.insert(index).second)
        Log::info("EffectSpawner: no effect template at index " + std::to_string(index));
    return nullptr;
}

GameObject* EffectSpawner::placeEffect(int index, Vec3 world, float lifetime, bool keepZ) {
    GameObject* tpl = templateAt(index);
    if (!tpl) return nullptr;
    GameObject* obj = Instantiate(*tpl, parent ? &parent->transform() : nullptr, false);
    // The copy's own depth has to be read before setPosition overwrites it.
    if (keepZ) world.z = obj->transform().position().z;
    obj->transform().setPosition(world);
    // A lifetime of 0 or less leaves the copy in the scene for the caller to remove.
    if (lifetime > 0) Destroy(obj, lifetime);
    return obj;
}

GameObject* EffectSpawner::JewelCash(Vec3 pos) {
    GameObject* tpl = templateAt(0);
    if (!tpl) return nullptr;
    GameObject* obj =
        Instantiate(*tpl, JewelCrashParent ? &JewelCrashParent->transform() : nullptr, false);
    // pos is in the space of JewelCrashParent, unlike the world positions placeEffect takes. No
    // lifetime is set, so the caller receives an object that stays.
    obj->transform().setLocalPosition({pos.x, pos.y, -0.2f});
    return obj;
}

void EffectSpawner::boom(Vec3 pos) {
    // The blast template's fireball child covers the 3 x 3 square.
    if (GameObject* blast = placeEffect(2, pos, 0.8f)) {
        blast->transform().setLocalScale({30, 30, 1});
        // Template 2 also serves as the marker of Enchant and of the energy cast; for a blast its
        // face is switched off and its fireball on.
        if (Transform* face = blast->transform().find("face")) face->gameObject()->setActive(false);
        if (Transform* fire = blast->transform().find("blast")) fire->gameObject()->setActive(true);
    }
    // The sound does not depend on the template, so a blast without a picture is still heard.
    if (SoundPlayer* s = SoundPlayer::instance.get()) s->bomb();
}

void EffectSpawner::Enchant(GameObject* obj) {
    GameObject* tpl = templateAt(2);
    if (!tpl || !obj) return;
    // A direct child of the piece, so it follows the piece as it moves.
    GameObject* marker = Instantiate(*tpl, &obj->transform(), false);
    marker->transform().setLocalScale({10, 10, 1});
}

void EffectSpawner::Clock(GameObject* obj) {
    GameObject* tpl = templateAt(7);
    // The overlay needs the piece's first child to sit on; a null piece or one without children
    // gets none.
    Transform* holder = firstChild(obj);
    if (!tpl || !holder) return;
    Instantiate(*tpl, holder, false);
}

static Vec3 cellWorld(Vec2 pos) {
    CellGrid* g = CellGrid::instance.get();
    int x = int(pos.x), y = int(pos.y);
    // Without a grid, off the board or on a slot with no cell object, the slot numbers themselves
    // serve as the world position, so the effect still appears.
    if (!g || !onBoard(x, y) || !g->cellObjects[x][y]) return {pos.x, pos.y, 0};
    return g->cellObjects[x][y]->transform().position();
}

void EffectSpawner::IceCrash(Vec2 pos) {
    placeEffect(9, cellWorld(pos), 0.5f);
}

void EffectSpawner::LockCrash(Vec2 pos) {
    placeEffect(10, cellWorld(pos), 0.5f);
}

float EffectSpawner::beamAngle(Vec3 pos, Vec3 target) {
    // Measured counter-clockwise from the right: a target straight above gives 90, one straight to
    // the left 180.
    return float(std::atan2(target.y - pos.y, target.x - pos.x)) * 57.2957763671875f;
}

GameObject* EffectSpawner::MGE(Vec3 pos, Vec3 target) {
    GameObject* beam = placeEffect(11, {pos.x, pos.y, -0.22f}, 0.4f);
    if (SoundPlayer* s = SoundPlayer::instance.get()) s->gun();
    if (!beam) return nullptr;
    beam->transform().setRotation(beamAngle(pos, target));
    Vec3 from = beam->transform().position();
    // Flight and lifetime are both 0.4 s, so the beam disappears as it arrives. It keeps its depth
    // on the way.
    Tween::move(beam, {target.x, target.y, from.z}, 0.4f);
    return beam;
}

void EffectSpawner::glass() {
    if (GameSession::mode != 1 || !redglass) return;
    // Switched off first, because switching on an object that is still active from an earlier call
    // would change nothing.
    redglass->setActive(false);
    redglass->setActive(true);
}

void EffectSpawner::Thunder(Vec3 /*pos*/) {}

void EffectSpawner::ThunderRow(GameObject* obj, int power) {
    GameObject* tpl = templateAt(5);
    Transform* holder = firstChild(obj);
    if (!tpl || !holder) return;
    GameObject* overlay = Instantiate(*tpl, holder, false);
    // Power 3 turns the overlay a quarter turn; other values leave it as the template has it.
    if (power == 3) overlay->transform().setLocalRotation(90);
}

void EffectSpawner::FireArrow(Vec3 pos, bool c) {
    GameObject* arrow = placeEffect(6, {pos.x, pos.y, -2.2f}, 0.4f);
    if (arrow && c) arrow->transform().setRotation(90);
}

void EffectSpawner::StarWinEffect(Vec3 pos) {
    // The burst lives for 1 s, the length of the clip StarEffectAnim builds, so changing one means
    // changing the other.
    GameObject* burst = placeEffect(8, pos, 1.0f, true);
    if (!burst) return;
    Animation* anim = burst->getComponent<Animation>();
    if (!anim) anim = burst->addComponent<Animation>();
    StarEffectAnim(anim, burst);
}

// A 1 s clip built for this burst: it grows to scale 3, moves from where it
// is to the middle, and its first child's picture fades out.
void EffectSpawner::StarEffectAnim(Animation* anim, GameObject* tmp) {
    if (!anim || !tmp) return;
    anim->setEnabled(true);
    // Scale and position are read from this copy, which is why the clip is built anew for every
    // burst and not shared.
    Vec3 scale = tmp->transform().localScale();
    Vec3 world = tmp->transform().position();
    auto clip = std::make_shared<AnimationClip>("Startwin");
    clip->setCurve("", "m_LocalScale.x", AnimationCurve::linear(0, scale.x, 1, 3));
    clip->setCurve("", "m_LocalScale.y", AnimationCurve::linear(0, scale.x, 1, 3));
    clip->setCurve("", "localPosition.x", AnimationCurve::linear(0, world.x, 1, 0));
    clip->setCurve("", "localPosition.y", AnimationCurve::linear(0, world.y, 1, 0));
    clip->setCurve("", "localPosition.z", AnimationCurve::constant(0, 1, world.z));
    // A curve's path names the object it drives: empty for the burst itself, the child's name for
    // the fading picture.
    if (Transform* child = firstChild(tmp))
        clip->setCurve(child->gameObject()->name, "m_Color.a", AnimationCurve::linear(0, 1, 1, 0));
    clip->wrapMode = WrapMode::Once;
    anim->wrapMode = WrapMode::Once;
    // The clip must be added under its name before play can find it by that name.
    anim->addClip(clip, "Startwin");
    anim->play("Startwin");
}

void EffectSpawner::MiniStar(Vec3 from) {
    GameObject* star = placeEffect(12, {from.x, from.y, -2.2f}, 1.2f);
    if (!star) return;
    // placeEffect has set a world position; the same numbers are set again as local ones because
    // the flight below runs in the parent's space.
    star->transform().setLocalPosition({from.x, from.y, -2.2f});
    Tween::moveLocal(star, {-2.485f, 4.418f, -2.2f}, 1.2f);
}

void EffectSpawner::BombEffect(Vec3 target) {
    // The depth is flattened to 0, whatever the target's z is.
    placeEffect(13, {target.x, target.y, 0}, 1.0f);
}

void EffectSpawner::ThunderLine(Vec3 target) {
    placeEffect(14, {target.x, target.y, 0}, 1.0f);
}

}  // namespace zs
