/*
 * Turns destroyed pieces into points, combo, energy and visual effects. The board reaches it
 * through the hooks set in Awake(): addScore() raises the score lent out by playEvents(), shows
 * the points and starts the count-up, and in level mode also feeds the energy tank. fillEnergy()
 * moves pendingEnergy into the tank frame by frame and casts a power marker when the tank is full,
 * while tickCombo() ends a combo when its countdown is used up. Effects are copies of
 * effectTemplates entries chosen by fixed index, so the order of that list must be kept.
 */
#include "play/score_keeper.h"
#include "session/game_session.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "audio/sound_player.h"
#include "board/board_events.h"
#include "board/cell_grid.h"
#include "board/piece.h"
#include "board/piece_spawner.h"
#include "platform/animation/animation.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/services/random.h"
#include "platform/store/preference_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/widgets.h"
#include "play/game_clock.h"
#include "play/play_events.h"
#include "play/turn_controller.h"
#include "session/settings.h"
#include "session/stored_names.h"

namespace zs {

namespace {

bool isPlaying() {
    TurnController* gc = TurnController::instance.get();
    // Without a turn controller nothing counts as playing, whatever the session says.
    return gc && session().playState == PlayState::Playing;
}

bool inTutorial() {
    const auto& running = playEvents().tutorialRunning;
    return running && running();
}

// The score of the game in play; nullptr without one.
int* gameScore() {
    const auto& score = playEvents().score;
    return score ? score() : nullptr;
}

bool isBonusAnimal(const GameObject* obj) {
    const auto& bonus = playEvents().isBonusAnimal;
    return bonus && bonus(obj);
}

void setTextShown(const Ref<Text>& t, bool shown) {
    if (t) t->enabled = shown;
}

Transform* firstChild(GameObject* obj) {
    if (!obj || obj->transform().childCount() == 0) return nullptr;
    return obj->transform().getChild(0);
}

void setSpritesShown(GameObject* obj, bool shown) {
    if (!obj) return;
    for (SpriteRenderer* r : obj->getComponentsInChildren<SpriteRenderer>(true)) r->enabled = shown;
}

// Answers the board's calls for as long as the score keeper lives.
void connectBoard(const Ref<ScoreKeeper>& self) {
    BoardEvents& events = boardEvents();
    events.makeBreakFlash = [self](int x, int y) {
        if (ScoreKeeper* fx = self.get())
            fx->breakFlashes[x][y] = fx->makeBreakFlash(Vec3(x, y, 0));
    };
    events.showBreakFlash = [self](int x, int y, Vec3 p) {
        ScoreKeeper* fx = self.get();
        GameObject* flash = fx ? fx->breakFlashes[x][y].get() : nullptr;
        if (!flash) return;
        flash->transform().setPosition({p.x, p.y, -0.2f});
        // Switched off first, so that the next line is a fresh activation even when the flash is
        // still on from an earlier break.
        flash->setActive(false);
        flash->setActive(true);
    };
    events.lockBroken = [self](Vec2 slot) {
        if (ScoreKeeper* fx = self.get()) fx->showLockBreak(slot);
    };
    events.iceBroken = [self](Vec2 slot) {
        if (ScoreKeeper* fx = self.get()) fx->showIceBreak(slot);
    };
    events.showBomb = [self](Vec3 pos) {
        if (ScoreKeeper* fx = self.get()) fx->showBomb(pos);
    };
    events.pieceScored = [self](Vec3 pos, GameObject* piece, bool isNew) {
        if (ScoreKeeper* fx = self.get()) fx->addScore(pos, piece, isNew);
    };
    events.comboKept = [self] {
        if (ScoreKeeper* fx = self.get()) fx->keepCombo();
    };
    events.comboFlight = [self](Vec3 from) -> std::optional<Vec3> {
        ScoreKeeper* fx = self.get();
        // No value means there is no running combo to fly to. With a combo but no text the start
        // point itself is returned, which makes a flight of no length.
        if (!fx || !fx->comboAlive) return std::nullopt;
        return fx->comboPointsText ? fx->comboPointsText->transform().position() : from;
    };
    events.addPowerMarker = [self](GameObject* visual) {
        if (ScoreKeeper* fx = self.get()) fx->addPowerMarker(visual);
    };
}

}  // namespace

void ScoreKeeper::Awake() {
    instance = Ref<ScoreKeeper>(this);
    for (auto& column : breakFlashes) column.fill(Ref<GameObject>());
    connectBoard(instance);
}

void ScoreKeeper::bindNames() {
    // These names are looked up as text by callers, so they have to stay as they are even though
    // the methods are called differently.
    bindOperation("BombEffect", [this](const Arg& a) { showBombFlash(a.asVec3()); });
    bindOperation("ThunderLine", [this](const Arg& a) { showLightningLine(a.asVec3()); });
}

void ScoreKeeper::Start() {
    if (session().mode != Mode::Level) {
        if (GameObject* s = Engine::get().find("Score0", true))
            if (Text* t = s->getComponent<Text>()) scoreText = Ref<Text>(t);
        if (GameObject* b = Engine::get().find("Best0", true))
            if (Text* t = b->getComponent<Text>()) bestText = Ref<Text>(t);
        PreferenceStore& prefs = PreferenceStore::current();
        // Writes the 0 back, so the key exists in the store from the first classic game on.
        if (prefs.getInt(kBestScoreKey, 0) == 0) prefs.setInt(kBestScoreKey, 0);
        if (bestText) bestText->text = std::to_string(prefs.getInt(kBestScoreKey, 0));
    }
    setTextShown(comboText, false);
    setTextShown(comboPointsText, false);
    bonus = 1;
}

// --- score ---

void ScoreKeeper::addScore(Vec3 pos, GameObject* obj, bool isNew) {
    castBlocked_ = false;  // a destroyed piece lets a blocked cast try again
    int* score = gameScore();
    int points = bonus * 10;
    int start = 0;
    bool playing = isPlaying();
    if (session().mode == Mode::Level) {
        if (playing && score) {
            // With a bonus of 1 a piece gives 10 points and a new one 20. From a score of 50, a
            // new piece sets start to 50 and the score to 70, and the count-up runs between the
            // two.
            points = isNew ? bonus * 20 : bonus * 10;
            start = *score;
            comboPoints += points;
            *score += points;
        }
        // One piece is worth 1/42 of the tank, so about 42 of them fill it.
        pendingEnergy += 1.0f / 42.0f;
        addEnergy(isNew);
    } else {
        if (isBonusAnimal(obj)) points = bonus * 20;
        if (playing && score) {
            start = *score;
            comboPoints += points;
            *score += points;
        }
    }
    showPoints(points, pos, isNew);
    // During a tutorial the points are still added; only the count-up and the report that follows
    // it are left out.
    if (!inTutorial()) startRoutine(showScore(start, score ? *score : 0));
}

void ScoreKeeper::showPoints(int score, Vec3 pos, bool isNew) {
    GameObject* number = placeEffect(4, pos, kScoreShowTime, true);
    if (!number) return;
    if (Transform* child = firstChild(number))
        if (TextMesh* t = child->gameObject()->getComponent<TextMesh>())
            t->text = isNew ? "20" : std::to_string(score);
}

Routine ScoreKeeper::showScore(int startValue, int targetValue) {
    // A 0.5 s count-up written into the score text at every update.
    Ref<Text> shown = scoreText;
    Tween::number(float(startValue), float(targetValue), settings().motionTime(0.5f),
                  [shown](float v) {
                      if (shown) shown->text = std::to_string(int(std::floor(v)));
                  })
        .setTarget(gameObject());
    // Each scored piece starts its own routine, so several can overlap, and each one reports when
    // its wait ends.
    co_await wait::seconds(0.5f);
    afterScoreShown();
}

void ScoreKeeper::showScore(int score) {
    if (scoreText) scoreText->text = std::to_string(score);
    afterScoreShown();
}

// Reports the number read back from the text, not the stored score, so listeners follow what the
// player sees. Without a score text nothing is reported.
void ScoreKeeper::afterScoreShown() {
    const auto& shown = playEvents().scoreShown;
    if (shown && scoreText) shown(leadingNumber(scoreText->text));
}

void ScoreKeeper::showLevel(int number) {
    if (levelText) levelText->text = std::to_string(number);
}

void ScoreKeeper::showBest(int bestScore) {
    // Level mode only; in the other modes Start() fills this text from the store.
    if (session().mode == Mode::Level && bestText) bestText->text = std::to_string(bestScore);
}

// --- combo ---

void ScoreKeeper::addCombo() {
    startRoutine(pulseCombo());
    // Counting does not start the countdown. Unless keepCombo() has set it, the next tickCombo()
    // step puts the count back to 0. The test for exactly 3 below makes the event fire once per
    // combo.
    ++comboCount;
    // An advert token drops now.
    if (comboCount == 3)
        if (auto& combo = playEvents().comboOfThree) combo();
}

void ScoreKeeper::keepCombo() {
    comboCountdown = comboTime;
}

Routine ScoreKeeper::pulseCombo() {
    pulse(comboText, 1.3f, 0.3f);
    pulse(comboPointsText, 1.3f, 0.3f);
    // Lets the growth to 1.3 play out before the shrink back to 1.0 begins on the same texts.
    co_await wait::seconds(0.3f);
    pulse(comboText, 1.0f, 0.2f);
    pulse(comboPointsText, 1.0f, 0.2f);
}

void ScoreKeeper::pulse(const Ref<Text>& text, float target, float duration) {
    if (text) Tween::scale(text->gameObject(), target, settings().motionTime(duration));
}

// Runs without end, one step a frame, so it must be started only once: a second copy would use up
// the countdown twice as fast. While the countdown is above 0 but nothing has been counted, it
// changes nothing and the countdown stands still.
Routine ScoreKeeper::tickCombo() {
    for (;;) {
        if (!(comboCountdown > 0)) {
            comboCount = 0;
            setTextShown(comboText, false);
            setTextShown(comboPointsText, false);
            if (comboText) comboText->text = comboLabel(comboCount);
            if (comboPointsText) comboPointsText->text = "";
            comboPoints = 0;
            comboAlive = false;
        } else if (comboCount > 0) {
            comboCountdown -= Time::deltaTime();
            comboAlive = true;
            setTextShown(comboText, true);
            setTextShown(comboPointsText, true);
            // The label is one ahead of the count: a comboCount of 1 reads as 2.
            if (comboText) comboText->text = comboLabel(comboCount + 1);
            if (comboPoints != 0 && comboPointsText)
                comboPointsText->text = "+" + std::to_string(comboPoints);
        }
        co_await wait::nextFrame();
    }
}

// --- energy ---

void ScoreKeeper::addEnergy(bool isNew) {
    // A running fillEnergy() picks up the newly added pendingEnergy by itself; a second one would
    // fill the tank at double speed.
    if (energyFlowing) return;
    startRoutine(fillEnergy(isNew));
}

void ScoreKeeper::addPieceEnergy(bool isNew) {
    pendingEnergy += 1.0f / 42.0f;
    addEnergy(isNew);
}

// Drains pendingEnergy in equal steps, one a frame. An ordinary piece's 1/42 takes about ten steps
// of 1/420; the step for a new piece is three times as large. The step is fixed by the piece that
// started the routine and also serves the energy that arrives while it runs. energyFlowing stays
// true through the waits of a cast, so no second routine can start meanwhile.
Routine ScoreKeeper::fillEnergy(bool isNew) {
    energyFlowing = true;
    const float step = isNew ? 1.0f / 140.0f : 1.0f / 420.0f;
    bool first = true;
    while (pendingEnergy > 0) {
        // The first step of a routine does not cast. The tank is capped at 1 below, so the
        // comparison holds as soon as it is full, and castBlocked_ keeps a failed cast from being
        // repeated every frame.
        if (!first && energyTank && energyTank->fillAmount >= 1 && isPlaying() && !castBlocked_) {
            // Cast: after 1 s a random piece gets a hidden power marker,
            // which flies in from the tank and then stays on the piece.
            ++castCount;
            co_await wait::seconds(1.0f);
            Ref<GameObject> target(pickCastTarget());
            GameObject* tpl = templateAt(2);
            if (!target || !tpl) {
                // Nothing suitable now: keep the tank full and try again
                // after the next destroyed piece.
                castBlocked_ = true;
                Log::info("ScoreKeeper: no piece can take the energy marker; tank kept full");
            } else {
                Transform* holder = firstChild(target.get());
                Ref<GameObject> marker(
                    Instantiate(*tpl, holder ? holder : &target->transform(), false));
                // The marker hangs on the piece from now on but stays hidden until its flight
                // starts a second later.
                setSpritesShown(marker.get(), false);
                marker->transform().setLocalScale({8, 8, 8});
                co_await wait::seconds(1.0f);
                // Piece and marker may both have been destroyed during the wait, so the handles
                // are tested again. If either is gone the cast is lost, the leftover marker is
                // removed and the tank is emptied all the same.
                if (marker && target) {
                    Vec3 tank{-2.33f, 4.15f, 0};
                    marker->transform().setPosition(tank);
                    setSpritesShown(marker.get(), true);
                    Tween::move(marker.get(), target->transform().position(), 0.5f);
                    // The flight takes half of this second; the tank is emptied only once the
                    // marker has arrived.
                    co_await wait::seconds(1.0f);
                    if (energyTank) energyTank->fillAmount = 0;
                } else {
                    if (marker) Destroy(marker.get());
                    if (energyTank) energyTank->fillAmount = 0;
                }
            }
        }
        first = false;
        if (energyTank) energyTank->fillAmount = std::min(1.0f, energyTank->fillAmount + step);
        pendingEnergy -= step;
        co_await wait::nextFrame();
    }
    // The last step can take more than was left, so the small negative rest is dropped instead of
    // being charged to the next piece.
    pendingEnergy = 0;
    energyFlowing = false;
}

// Draws random ordinary pieces until one can carry a marker. After 200 draws it gives up, so
// nullptr can also mean bad luck, not just that no piece fits; fillEnergy() then waits for the
// next scored piece.
GameObject* ScoreKeeper::pickCastTarget() {
    PieceSpawner* sp = PieceSpawner::instance.get();
    if (!sp) return nullptr;
    for (int attempt = 0; attempt < 200; ++attempt) {
        sp->collectOrdinary();
        auto& list = sp->ordinaryPieces;
        if (list.empty()) return nullptr;
        GameObject* pick = list[Random::range(0, int(list.size()))].get();
        if (!pick) continue;
        Piece* j = pick->getComponent<Piece>();
        if (!j || j->data.type > 100) continue;
        Transform* child = firstChild(pick);
        // Markers are hung on the first child, so a child there means that the piece already
        // carries one. The next test turns away pieces with further children of their own.
        if (!child || child->childCount() != 0) continue;
        if (pick->transform().childCount() > 1) continue;
        return pick;
    }
    return nullptr;
}

// --- effects ---

GameObject* ScoreKeeper::templateAt(int index) {
    if (index >= 0 && index < int(effectTemplates.size()) && effectTemplates[index])
        return effectTemplates[index].get();
    // insert() succeeds only for an index not seen before, so a missing template is logged once
    // and not at every effect.
    if (missingLogged_.insert(index).second)
        Log::info("ScoreKeeper: no effect template at index " + std::to_string(index));
    return nullptr;
}

// Copies a template to a world position and returns nullptr when there is no template, which
// callers have to check. A lifetime of 0 or less leaves the copy in place until someone else
// destroys it.
GameObject* ScoreKeeper::placeEffect(int index, Vec3 world, float lifetime, bool keepZ) {
    GameObject* tpl = templateAt(index);
    if (!tpl) return nullptr;
    GameObject* obj = Instantiate(*tpl, parent ? &parent->transform() : nullptr, false);
    // Read before the move, so the copy keeps the depth its template gives it and takes only x and
    // y from the caller.
    if (keepZ) world.z = obj->transform().position().z;
    obj->transform().setPosition(world);
    if (lifetime > 0) Destroy(obj, lifetime);
    return obj;
}

GameObject* ScoreKeeper::makeBreakFlash(Vec3 pos) {
    GameObject* tpl = templateAt(0);
    if (!tpl) return nullptr;
    GameObject* obj =
        Instantiate(*tpl, breakFlashParent ? &breakFlashParent->transform() : nullptr, false);
    // Placed relative to the flash parent, using slot numbers as coordinates; the showBreakFlash
    // hook later moves the flash to a world position.
    obj->transform().setLocalPosition({pos.x, pos.y, -0.2f});
    return obj;
}

void ScoreKeeper::showBomb(Vec3 pos) {
    // The blast template's fireball child covers the 3 x 3 square.
    if (GameObject* blast = placeEffect(2, pos, 0.8f)) {
        blast->transform().setLocalScale({30, 30, 1});
        // The power markers are copies of this same template, so the blast look is made by
        // switching its children here and not in the template.
        if (Transform* face = blast->transform().find("face")) face->gameObject()->setActive(false);
        if (Transform* fire = blast->transform().find("blast")) fire->gameObject()->setActive(true);
    }
    if (SoundPlayer* s = SoundPlayer::instance.get()) s->bomb();
}

void ScoreKeeper::addPowerMarker(GameObject* obj) {
    GameObject* tpl = templateAt(2);
    if (!tpl || !obj) return;
    GameObject* marker = Instantiate(*tpl, &obj->transform(), false);
    marker->transform().setLocalScale({10, 10, 1});
}

void ScoreKeeper::addClockMarker(GameObject* obj) {
    GameObject* tpl = templateAt(7);
    // The marker goes on the piece's first child, where pickCastTarget() looks for it; a piece
    // without a child gets none.
    Transform* holder = firstChild(obj);
    if (!tpl || !holder) return;
    Instantiate(*tpl, holder, false);
}

// World position of the cell at a slot. Without a grid, off the board or where no cell object
// exists, the slot numbers themselves serve as the position.
static Vec3 cellWorld(Vec2 pos) {
    CellGrid* g = CellGrid::instance.get();
    int x = int(pos.x), y = int(pos.y);
    if (!g || !onBoard(x, y) || !g->cellObjects[x][y]) return {pos.x, pos.y, 0};
    return g->cellObjects[x][y]->transform().position();
}

void ScoreKeeper::showIceBreak(Vec2 pos) {
    placeEffect(9, cellWorld(pos), 0.5f);
}

void ScoreKeeper::showLockBreak(Vec2 pos) {
    placeEffect(10, cellWorld(pos), 0.5f);
}

std::string ScoreKeeper::comboLabel(int count) {
    return "Combo \u00d7" + std::to_string(count);
}

// Reads the number at the start of a text: "120 pts" gives 120. stoi throws on a text without a
// leading number and on one too large for an int, and both give 0.
int ScoreKeeper::leadingNumber(const std::string& text) {
    try {
        return std::stoi(text);
    } catch (...) {
        return 0;
    }
}

// Direction from pos to target in degrees, counted from the x axis: straight right is 0, straight
// up 90, straight left 180. The factor turns radians into degrees.
float ScoreKeeper::beamAngle(Vec3 pos, Vec3 target) {
    return float(std::atan2(target.y - pos.y, target.x - pos.x)) * 57.2957763671875f;
}

GameObject* ScoreKeeper::shootBeam(Vec3 pos, Vec3 target) {
    GameObject* beam = placeEffect(11, {pos.x, pos.y, -0.22f}, 0.4f);
    // The sound comes before the check, so the shot is heard even when the beam has no template.
    if (SoundPlayer* s = SoundPlayer::instance.get()) s->gun();
    if (!beam) return nullptr;
    beam->transform().setRotation(beamAngle(pos, target));
    Vec3 from = beam->transform().position();
    // The flight takes as long as the beam's lifetime, so the beam is gone when it arrives. Its
    // own z is kept to hold its depth.
    Tween::move(beam, {target.x, target.y, from.z}, 0.4f);
    return beam;
}

void ScoreKeeper::flashVignette() {
    if (session().mode != Mode::Level || !redVignette) return;
    // As with the break flash, off and on again counts as a new activation when the vignette is
    // still showing.
    redVignette->setActive(false);
    redVignette->setActive(true);
}

void ScoreKeeper::addLightningMarker(GameObject* obj, int power) {
    GameObject* tpl = templateAt(5);
    Transform* holder = firstChild(obj);
    if (!tpl || !holder) return;
    GameObject* overlay = Instantiate(*tpl, holder, false);
    // One template serves both directions; power 3 turns it by a quarter.
    if (power == 3) overlay->transform().setLocalRotation(90);
}

void ScoreKeeper::showFireArrow(Vec3 pos, bool vertical) {
    GameObject* arrow = placeEffect(6, {pos.x, pos.y, -2.2f}, 0.4f);
    if (arrow && vertical) arrow->transform().setRotation(90);
}

void ScoreKeeper::showStarWin(Vec3 pos) {
    GameObject* burst = placeEffect(8, pos, 1.0f, true);
    if (!burst) return;
    Animation* anim = burst->getComponent<Animation>();
    // The clip is built in code, so a template without an Animation can still play it.
    if (!anim) anim = burst->addComponent<Animation>();
    playStarWinClip(anim, burst);
}

// A 1 s clip built for this burst: it grows to scale 3, moves from where it
// is to the middle, and its first child's picture fades out.
void ScoreKeeper::playStarWinClip(Animation* anim, GameObject* burst) {
    if (!anim || !burst) return;
    anim->setEnabled(true);
    Vec3 scale = burst->transform().localScale();
    Vec3 world = burst->transform().position();
    auto clip = std::make_shared<AnimationClip>(kStarWinClip);
    clip->setCurve("", "m_LocalScale.x", AnimationCurve::linear(0, scale.x, 1, 3));
    clip->setCurve("", "m_LocalScale.y", AnimationCurve::linear(0, scale.x, 1, 3));
    clip->setCurve("", "localPosition.x", AnimationCurve::linear(0, world.x, 1, 0));
    clip->setCurve("", "localPosition.y", AnimationCurve::linear(0, world.y, 1, 0));
    clip->setCurve("", "localPosition.z", AnimationCurve::constant(0, 1, world.z));
    // The curve is bound by the child's name, while the empty path above stands for the burst
    // itself.
    if (Transform* child = firstChild(burst))
        clip->setCurve(child->gameObject()->name, "m_Color.a", AnimationCurve::linear(0, 1, 1, 0));
    clip->wrapMode = WrapMode::Once;
    anim->wrapMode = WrapMode::Once;
    anim->addClip(clip, kStarWinClip);
    anim->play(kStarWinClip);
}

void ScoreKeeper::showMiniStar(Vec3 from) {
    GameObject* star = placeEffect(12, {from.x, from.y, -2.2f}, 1.2f);
    if (!star) return;
    // Sets the start again in local coordinates, because the tween below moves the local position;
    // both ends must be in the same space.
    star->transform().setLocalPosition({from.x, from.y, -2.2f});
    Tween::moveLocal(star, {-2.485f, 4.418f, -2.2f}, 1.2f);
}

void ScoreKeeper::showBombFlash(Vec3 target) {
    placeEffect(13, {target.x, target.y, 0}, 1.0f);
}

void ScoreKeeper::showLightningLine(Vec3 target) {
    placeEffect(14, {target.x, target.y, 0}, 1.0f);
}

}  // namespace zs
