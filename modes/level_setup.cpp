/*
 * Runs the play scene's level logic: it lays out the interface by mode, turns coded cells into
 * special pieces and wins the level when its goals are met. Awake installs the hooks through which
 * the board and play code call in. A hit goes from hitSpecial, which plays the animation, to
 * applyHit, which changes the piece's type, and then to checkRunThrough once the piece is an
 * animal. Start arms the showcase flags before showUnlockedItems reads them; that path can end in
 * runShowcase, a routine that pauses until continueShowcase sets the tap flag.
 */
#include "modes/level_setup.h"
#include "session/game_session.h"

#include <charconv>
#include <string>

#include "board/board_events.h"
#include "board/cell.h"
#include "board/cell_grid.h"
#include "board/piece.h"
#include "board/piece_motion.h"
#include "board/piece_spawner.h"
#include "modes/current_game.h"
#include "modes/goal_slot.h"
#include "modes/item_unlocks.h"
#include "modes/mode_events.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/resources/resource_store.h"
#include "platform/services/random.h"
#include "platform/store/preference_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "play/game_clock.h"
#include "play/play_events.h"
#include "play/refill_loop.h"
#include "play/score_keeper.h"
#include "play/turn_controller.h"
#include "session/action_log.h"
#include "session/stored_names.h"

namespace zs {

namespace {

// Layered pieces use their type as the hit counter: 105 steps down to 102, and one more hit makes
// an animal. Type 106 stands apart, because its progress is kept in the opacity of its face.
constexpr int kLayeredTop = 105;
constexpr int kLayeredLast = 102;
constexpr int kFrozen = 106;

// The face of a piece: its first child's sprite.
SpriteRenderer* faceOf(Piece* piece) {
    if (!piece) return nullptr;
    // The piece's own render reference wins; the first child is only looked up when that is empty.
    // Callers must accept null, as a piece may have neither.
    if (piece->render) return piece->render.get();
    Transform* first = piece->transform().getChild(0);
    return first ? first->gameObject()->getComponent<SpriteRenderer>() : nullptr;
}

GameObject* faceObject(Piece* piece) {
    SpriteRenderer* r = faceOf(piece);
    return r ? r->gameObject() : nullptr;
}

SpriteRef animalSprite(int type) {
    PieceSpawner* sp = PieceSpawner::instance.get();
    if (!sp || type < 0 || type >= static_cast<int>(sp->pieceSprites.size())) return nullptr;
    return sp->pieceSprites[static_cast<size_t>(type)];
}

SpriteRef cellSprite(int index) {
    CellGrid* cellGrid = CellGrid::instance.get();
    return cellGrid ? cellGrid->cellSprite(index) : nullptr;
}

// A random type of the level's animal list; any animal when there is none.
int randomLevelAnimal() {
    TurnController* gc = TurnController::instance.get();
    if (gc && !gc->goalAnimals.empty()) {
        int n = static_cast<int>(gc->goalAnimals.size());
        // The drawn number is used as an index without a check, so this relies on Random::range
        // leaving out its upper bound n.
        return gc->goalAnimals[static_cast<size_t>(Random::range(0, n))];
    }
    return Random::range(0, piece::kAnimalCount);
}

}  // namespace

void LevelSetup::Awake() {
    // Must come first: the board hooks below copy instance when they are created, so setting it
    // later would leave them holding the old reference.
    instance = Ref<LevelSetup>(this);
    // The board asks for the level's cell look, its special pieces, its goals
    // and the copy that flies to a goal.
    BoardEvents& board = boardEvents();
    board.gridStyle = [self = instance] {
        LevelSetup* l = self.get();
        return l ? l->gridStyle : 0;
    };
    board.boardFilled = [self = instance] {
        if (LevelSetup* l = self.get()) l->placeSpecialPieces();
    };
    board.pieceCollected = [self = instance](Piece* piece) {
        if (LevelSetup* l = self.get()) l->offerToGoals(piece);
    };
    board.deathEffectTemplate = [self = instance]() -> GameObject* {
        LevelSetup* l = self.get();
        return l ? l->pieceDeathEffect.get() : nullptr;
    };

    // Runs and bombs hit special pieces through this; the win panel lets the
    // level be completed again. Nothing happens once this is gone.
    Ref<LevelSetup> self(this);
    PlayEvents& play = playEvents();
    play.hitSpecial = [self](Piece* piece) {
        if (self) self->hitSpecial(piece);
    };
    play.winPanelShown = [self] {
        if (self) self->complete = false;
    };
}

void LevelSetup::OnEnable() {
    // Outside level mode, or with no level chosen, the logged level is 1.
    session().loggedLevel =
        session().mode == Mode::Level && session().chosenLevel ? session().chosenLevel->level : 1;
}

void LevelSetup::bindNames() {
    // These strings must match the names given to invoke: Start schedules "settleBoard" and
    // checkWin schedules "winLevel".
    bindMethod("settleBoard", [this] { settleBoard(); });
    bindMethod("winLevel", [this] { winLevel(); });
    bindMethod("continueShowcase", [this] { continueShowcase(); });
}

void LevelSetup::findByName(Ref<GameObject>& field, const char* name) {
    // When no object has the name, the field keeps whatever it held before.
    if (GameObject* o = Engine::get().find(name, true)) field = Ref<GameObject>(o);
}

void LevelSetup::show(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->setActive(on);
}

void LevelSetup::Start() {
    // The home positions are read before the tutorial branch below moves both bars to y = -10;
    // read afterwards, they would record the hidden place.
    if (itemBar) itemBarHome = itemBar->transform().position();
    if (itemBarCompanion) itemBarCompanionHome = itemBarCompanion->transform().position();

    findByName(classicPanel, "ClassicPanel");
    findByName(energyTank, "sphere");
    findByName(levelText, "LevelText");
    findByName(scoreText, "ScoreText");
    findByName(clockBar, "TimebarImage");
    findByName(bestText, "BestText");

    if (session().mode == Mode::Level) {
        for (const auto& o : {itemBar, goalPanel, energyTank, clockBar, levelText}) show(o, true);
        show(classicPanel, false);
        show(awardPanel, false);
        // Has to run before showUnlockedItems at the end of Start, whose showcase check reads
        // these flags.
        armShowcases();
        pickStyles();
    } else {
        show(classicPanel, true);
        show(itemBar, true);
        for (const auto& o :
             {awardPanel, clockBar, levelText, goalPanel, scoreText, energyTank, bestText})
            show(o, false);
    }
    if (tutorialRunning()) {
        // Out of sight until the tutorial brings the item bar in.
        if (itemBar) itemBar->transform().setPosition({0, -10, 0});
        if (itemBarCompanion) itemBarCompanion->transform().setPosition({0, -10, 0});
    }
    showUnlockedItems();
    invoke("settleBoard", 1.0f);
}

void LevelSetup::settleBoard() {
    // Settles the board once, one second after start-up, in both modes.
    TurnController* gc = TurnController::instance.get();
    if (!gc || !gc->refillLoop) return;
    // The countdown is set before the loop is enabled, so the loop starts from one second and not
    // from an older value.
    gc->refillLoop->countdown = 1.0f;
    gc->refillLoop->setEnabled(true);
}

// The upper bounds are inclusive: level 49 gives background 1 and grid 6, level 50 gives
// background 2 and grid 7. Above 100 both outputs are left untouched, so pickStyles then keeps the
// styles already set. Level 0, used when no level is chosen, falls in the first band.
bool LevelSetup::stylesFor(int level, int& background, int& grid) {
    if (level > 100) return false;
    if (level <= 24) {
        background = 0, grid = 0;
    } else if (level <= 49) {
        background = 1, grid = 6;
    } else if (level <= 89) {
        background = 2, grid = 7;
    } else {
        background = 3, grid = 8;
    }
    return true;
}

void LevelSetup::pickStyles() {
    int level = session().chosenLevel ? session().chosenLevel->level : 0;
    stylesFor(level, backgroundStyle, gridStyle);
}

// --- special pieces ---

void LevelSetup::placeSpecialPieces() {
    CellGrid* cellGrid = CellGrid::instance.get();
    PieceSpawner* sp = PieceSpawner::instance.get();
    if (!cellGrid || !sp) return;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            Cell* c = cellGrid->cells[x][y].get();
            if (!c || c->code <= 1) continue;
            if (c->code > 6) {
                Log::info("Cell code " + std::to_string(c->code) +
                          " has no special piece; the piece stays plain");
                continue;
            }
            // The piece is looked up by the slot stored in the cell's data, not by the loop's x
            // and y, so the slot is checked against the board before it is used as an index.
            int px = slotIndex(c->data.slot.x), py = slotIndex(c->data.slot.y);
            if (!onBoard(px, py)) continue;
            Piece* p = sp->pieces[px][py].get();
            if (!p) continue;
            p->data.type = c->code + piece::kSpecialBase;
            if (SpriteRenderer* face = faceOf(p)) {
                // The sprite index is the code less one: code 5 shows cell sprite 4. applyHit gets
                // the same index from the type, 105 - 101 = 4, so the two formulas must change
                // together.
                face->sprite = cellSprite(c->code - 1);
                face->gameObject()->transform().setLocalScale(
                    {kSpecialFaceScale, kSpecialFaceScale, 1});
            }
            // The animal is chosen now and shown through the ice. applyHit later finds this object
            // as the piece's second child and reads the animal from its sprite's name, so both the
            // child order and the sprite names matter.
            if (c->code == 6 && frozenAnimal) {
                int r = randomLevelAnimal();
                GameObject* ani = Instantiate(*frozenAnimal);
                if (Transform* render = ani->transform().find(kVisualObject))
                    if (auto* sr = render->gameObject()->getComponent<SpriteRenderer>())
                        sr->sprite = animalSprite(r);
                ani->transform().setParent(&p->transform(), false);
            }
        }
}

void LevelSetup::hitSpecial(Piece* piece) {
    if (!piece) return;
    ++hitCount;
    int type = piece->data.type;
    if (type < kLayeredLast || type > kFrozen) {
        Log::debug("A hit on piece type " + std::to_string(type) + " changes nothing");
        return;
    }
    // The face is hidden while the hit animation covers it, and applyHit below swaps the sprite
    // meanwhile, so the new layer is there when the face returns. Type 102 is left out because it
    // turns into an animal that pops up at once, and 106 because its ice only fades.
    if (type > kLayeredLast && type != kFrozen) {
        if (SpriteRenderer* face = faceOf(piece)) face->enabled = false;
        startRoutine(showFaceLater(Ref<Piece>(piece)));
    }
    // The range check above keeps this subtraction from going negative: type 102 uses animation 0
    // and type 106 animation 4. A missing animation is skipped, but the hit still counts.
    size_t index = static_cast<size_t>(type - kLayeredLast);
    CellGrid* cellGrid = CellGrid::instance.get();
    if (index < cellAnimations.size() && cellAnimations[index] && cellGrid &&
        cellGrid->cellParent) {
        Transform& parent = cellGrid->cellParent->transform();
        GameObject* hit = Instantiate(*cellAnimations[index], &parent, false);
        hit->transform().setPosition(piece->transform().position());
        if (Transform* first = parent.getChild(0))
            hit->transform().setLocalScale(first->localScale());
        // The animation ends with the hidden face showing again.
        Destroy(hit, kHitHideTime);
    }
    applyHit(piece);
}

Routine LevelSetup::showFaceLater(Ref<Piece> piece) {
    co_await wait::seconds(kHitHideTime);
    if (SpriteRenderer* face = faceOf(piece.get())) face->enabled = true;
}

void LevelSetup::applyHit(Piece* piece) {
    if (!piece) return;
    // A reference, not a copy: turnIntoAnimal changes the piece's type, and the test at the end of
    // this method must see the new value.
    int& type = piece->data.type;
    SpriteRenderer* face = faceOf(piece);
    if (type == kFrozen) {
        float a = face ? face->color.a : 0.0f;
        // From full opacity the hits leave 0.67, 0.34 and 0.01, so the third one frees the animal.
        // The limit is 0.05 and not zero because the steps do not land on zero. A piece without a
        // face reads as 0 and is freed by its first hit.
        if (a > 0.05f) {
            a -= kIceStep;
            if (face) face->color.a = a;
        }
        if (a <= 0.05f) {
            if (frozenGoal) frozenGoal->countSpecial();
            int n = 0;
            GameObject* ani = nullptr;
            if (Transform* second = piece->transform().getChild(1)) {
                ani = second->gameObject();
                if (Transform* render = second->getChild(0))
                    if (auto* sr = render->gameObject()->getComponent<SpriteRenderer>())
                        if (sr->sprite) {
                            // Only a number at the start of the name is read. Otherwise n stays 0
                            // and turnIntoAnimal falls back to a random animal.
                            const std::string& name = sr->sprite->name;
                            std::from_chars(name.data(), name.data() + name.size(), n);
                        }
            }
            // The same face now shows the animal, so the opacity worn down by the hits has to be
            // restored.
            if (face) face->color.a = 1;
            turnIntoAnimal(piece, n);
            if (ani) Destroy(ani);
        }
    } else {
        // The layered goal is counted on the hit that takes a piece from 105 to 104, not when its
        // last layer goes.
        if (type == kLayeredTop) {
            if (layeredGoal) layeredGoal->countSpecial();
            type = kLayeredTop - 1;
        } else {
            type -= 1;
        }
        piece->gameObject()->setActive(true);
        if (type < kLayeredLast)
            turnIntoAnimal(piece);
        else if (face)
            face->sprite = cellSprite(type - 101);
    }
    // Only a piece that has just become an animal passes this test; one with layers or ice left is
    // still above the base.
    if (type <= piece::kSpecialBase) checkRunThrough(piece);
}

// Looks for a run that the new animal completes where it stands. Fewer than three pieces change
// nothing, exactly three are destroyed, and four or more are regrouped into a bomb at this slot.
// Either way a combo is added and a refill requested.
void LevelSetup::checkRunThrough(Piece* piece) {
    int type = piece->data.type;
    Vec2 pos = piece->data.slot;
    std::vector<Piece*> list =
        PieceMotion::joinRuns(piece->columnRun(pos, type), piece->rowRun(pos, type), piece);
    if (list.size() < 3) return;
    TurnController* gc = TurnController::instance.get();
    if (!gc) return;
    if (list.size() == 3) {
        gc->destroyRun(list);
    } else {
        gc->regroup(list, type, TurnController::Bomb, pos);
        gc->clearRandom();
    }
    if (ScoreKeeper* fx = ScoreKeeper::instance.get()) fx->addCombo();
    gc->requestRefill();
}

void LevelSetup::turnIntoAnimal(Piece* piece) {
    if (!piece) return;
    // The type is final at once while the face still grows for half a second, so a run check right
    // after this call already sees the new animal.
    piece->data.type = randomLevelAnimal();
    if (SpriteRenderer* face = faceOf(piece)) face->sprite = animalSprite(piece->data.type);
    if (GameObject* f = faceObject(piece)) {
        f->transform().setLocalScale({0.01f * kFaceScale, 0.01f * kFaceScale, 1});
        Tween::scale(f, kFaceScale, 0.5f);
    }
}

void LevelSetup::turnIntoAnimal(Piece* piece, int n) {
    if (!piece) return;
    if (n < 1 || n > piece::kAnimalCount) {
        Log::info("Frozen piece without a readable animal; it becomes a random one");
        turnIntoAnimal(piece);
        return;
    }
    // Sprite names count from 1 and types from 0, so a name starting with 3 gives type 2. There is
    // no pop here, since the animal was already visible in the ice.
    piece->data.type = n - 1;
    if (SpriteRenderer* face = faceOf(piece)) face->sprite = animalSprite(n - 1);
    if (GameObject* f = faceObject(piece))
        f->transform().setLocalScale({kFaceScale, kFaceScale, 1});
}

// --- goals ---

void LevelSetup::findSpecialGoals() {
    // If several slots share a type, the last one in goalSlots is kept. Without a matching slot
    // the field is unchanged, and applyHit skips counting when it is empty.
    for (const auto& slot : goalSlots) {
        if (!slot) continue;
        if (slot->type == 7) layeredGoal = slot;
        if (slot->type == 8) frozenGoal = slot;
    }
}

bool LevelSetup::offerToGoals(Piece* piece) {
    // Pieces still breaking when the clock ran out count for nothing; after
    // a win, counting goes on past the goals.
    if (!piece || session().playState == PlayState::Lost) return false;
    // The first slot that accepts the piece ends the search, so one piece never counts for two
    // goals and the slot order decides which gets it.
    for (const auto& slot : goalSlots) {
        if (!slot || !slot->gameObject()->activeSelf()) continue;
        if (slot->countPiece(&piece->transform())) return true;
    }
    return false;
}

void LevelSetup::checkWin() {
    // A game already won or lost is over: a goal completed afterwards (by
    // pieces still breaking when the clock ran out) wins nothing.
    if (complete || GameClock::gameEnded()) return;
    int visible = 0, done = 0;
    for (const auto& slot : goalSlots) {
        if (!slot || !slot->gameObject()->activeSelf()) continue;
        ++visible;
        if (slot->complete) ++done;
    }
    if (visible != done) return;
    // Set before the one-second delay, so further calls in that time cannot schedule a second win.
    complete = true;
    if (TurnController::instance) session().playState = PlayState::Won;
    invoke("winLevel", 1.0f);
}

void LevelSetup::winLevel() {
    if (GameClock* t = GameClock::instance.get()) t->win();
}

// --- item unlocking and showcase ---

void LevelSetup::armShowcases() {
    ItemUnlocks::armFlags();
}

void LevelSetup::showUnlockedItems() {
    int last = PreferenceStore::current().getInt(kLastLevelKey, 0);
    // Classic mode shows its item buttons by its own table; this check
    // decides them in level mode.
    if (session().mode == Mode::Level) {
        // The buttons unlock in list order: a result of 2 shows buttons 0 and 1 and hides the
        // rest.
        int shown = ItemUnlocks::unlockedButtons(last);
        for (size_t i = 0; i < itemButtons.size(); ++i)
            show(itemButtons[i], static_cast<int>(i) < shown);
        if (last <= 0 && !tutorialRunning()) {
            show(itemBar, false);
            show(itemBarCompanion, false);
        }
    }
    if (last > 0) checkShowcase();
}

void LevelSetup::checkShowcase() {
    // Only a level being played introduces an item.
    if (session().mode != Mode::Level || !session().chosenLevel) return;
    int i = ItemUnlocks::introducedIn(session().chosenLevel->level);
    if (i < 0) return;
    const ItemShowcase& item = ItemUnlocks::showcases()[static_cast<size_t>(i)];
    PreferenceStore& prefs = PreferenceStore::current();
    if (prefs.getInt(item.flagKey, 0) != ItemUnlocks::kToShow) return;
    // The same index picks the showcase entry and its button. The button is turned on here because
    // showUnlockedItems may just have hidden it, and the picture later flies to it.
    if (static_cast<size_t>(i) < itemButtons.size())
        show(itemButtons[static_cast<size_t>(i)], true);
    if (showcasePicture)
        if (Image* img = showcasePicture->getComponent<Image>())
            img->sprite = ResourceStore::shared().loadSprite(item.picture);
    if (showcaseText) showcaseText->text = item.text;
    startRoutine(runShowcase(i));
    // Stored as soon as the showcase starts, not at the tap, so leaving the level halfway does not
    // make the item due again.
    prefs.setInt(item.flagKey, ItemUnlocks::kShown);
}

void LevelSetup::continueShowcase() {
    showcaseTapped = true;
}

namespace {

// The showcase picture is an interface image: its scale is drawn through its
// rectangle's size, its place through its anchored position.
struct Picture {
    // The tweens below copy this struct into their callbacks, so size must be filled in before
    // they are created. Every access goes through obj, which is tested each time.
    Ref<GameObject> obj;
    Vec2 size{};

    RectTransform* rect() const { return obj ? obj->getComponent<RectTransform>() : nullptr; }
    void setScale(float s) const {
        if (!obj) return;
        obj->transform().setLocalScale({s, s, 1});
        if (RectTransform* rt = rect()) rt->sizeDelta = {size.x * s, size.y * s};
    }
    Vec2 centre() const {
        RectTransform* rt = rect();
        if (!rt) return {};
        Rect r = rt->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
};

Vec2 screenCentre(const Ref<GameObject>& obj) {
    RectTransform* rt = obj ? obj->getComponent<RectTransform>() : nullptr;
    if (!rt) return {};
    Rect r = rt->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

void holdClock(bool on) {
    if (GameClock* t = GameClock::instance.get()) t->held = on;
}

}  // namespace

Routine LevelSetup::runShowcase(int i) {
    // The showcase waits for a tap with the board out of reach, so the level
    // clock waits too, until the item guidance (which holds it by itself)
    // has begun.
    holdClock(true);
    show(showcasePanel, true);
    show(showcasePicture, true);
    Picture pic{showcasePicture};
    if (RectTransform* rt = pic.rect()) {
        // The size the scene gives the picture is its unit scale.
        if (showcaseSize_.x <= 0) showcaseSize_ = rt->sizeDelta;
        // Size and place are saved only when still unset, because a finished showcase leaves the
        // picture shrunk and moved to a button. Later runs start again from the saved values.
        if (showcaseHome_.x == 0 && showcaseHome_.y == 0) showcaseHome_ = rt->anchoredPosition;
        rt->anchoredPosition = showcaseHome_;
    }
    pic.size = showcaseSize_;
    if (showcasePicture) {
        Tween::kill(showcasePicture.get());
        showcasePicture->transform().setLocalRotation(0);
        Tween::rotateLocal(showcasePicture.get(), -360, 1.0f);
        pic.setScale(0);
        // setTarget ties this tween to the picture, so the kill after the tap also stops a growth
        // that is still running.
        Tween::number(0, 1, 2.0f, [pic](float s) {
            pic.setScale(s);
        }).setTarget(showcasePicture.get());
    }
    co_await wait::seconds(1.0f);

    Ref<GameObject> sparkle;
    ScoreKeeper* fx = ScoreKeeper::instance.get();
    if (fx && fx->effectTemplates.size() > 17 && fx->effectTemplates[17])
        if (Camera* cam = Camera::main()) {
            Vec2 c = pic.centre();
            // The sparkle is placed in the world while the picture lives on the screen, so the
            // picture's centre is converted and put on the z = 0 plane.
            Vec3 w = cam->screenToWorldPoint({c.x, c.y, 0});
            GameObject* e = Instantiate(*fx->effectTemplates[17]);
            e->transform().setPosition({w.x, w.y, 0});
            sparkle = Ref<GameObject>(e);
        }
    if (showcaseText) showcaseText->gameObject()->setActive(true);
    // A tap made during the first second is already recorded in the flag, so this wait then ends
    // at once.
    co_await wait::until([this] { return showcaseTapped; });

    if (showcaseText) showcaseText->gameObject()->setActive(false);
    if (sparkle) Destroy(sparkle.get());
    size_t index = static_cast<size_t>(i);
    if (showcasePicture && index < itemButtons.size() && itemButtons[index]) {
        Tween::kill(showcasePicture.get());
        // The flight adds the distance between the two screen centres to the starting anchored
        // position. From (100, 100) to (300, 50), halfway adds (100, -25).
        Vec2 from = pic.centre(), to = screenCentre(itemButtons[index]);
        Vec2 start = pic.rect() ? pic.rect()->anchoredPosition : Vec2{};
        // Read from the picture and not taken as 1, because a tap can come before it has fully
        // grown. From 1 the scale passes 0.625 halfway and ends at 0.25.
        float scale0 = showcasePicture->transform().localScale().x;
        Tween::number(0, 1, 2.0f, [pic, from, to, start, scale0](float t) {
            if (RectTransform* rt = pic.rect())
                rt->anchoredPosition = {start.x + (to.x - from.x) * t,
                                        start.y + (to.y - from.y) * t};
            pic.setScale(scale0 + (0.25f - scale0) * t);
        }).setTarget(showcasePicture.get());
    }
    // Matches the two seconds of the flight, so the picture is hidden only after it has reached
    // the button.
    co_await wait::seconds(2.0f);

    if (modeEvents().showcaseDone) modeEvents().showcaseDone();
    show(showcasePicture, false);
    show(showcasePanel, false);
    // Cleared for the next showcase, which would otherwise skip its wait for a tap.
    showcaseTapped = false;
    co_await wait::endOfFrame();
    // The hourglass needs no guidance: it has no target.
    if (i <= 3 && modeEvents().newItemGuidance) modeEvents().newItemGuidance(i);
    holdClock(false);
}

}  // namespace zs
