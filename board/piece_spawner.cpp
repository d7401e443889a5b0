/*
 * Keeps the board's pieces in two parallel grids, one of objects and one of Piece components, and
 * makes the pieces that go into them. A fill walks each column upwards from its topmost lock,
 * tries to draw types that make no run with the slots to the left and below, and remembers its
 * pieces in filled_. drawUntilMove then redraws those same pieces until the board events report a
 * move. rebuild clears the ordinary pieces and takes the same steps for the empty slots before
 * showing the result. The boardEvents() handlers may be unset, so they are tested before each
 * call.
 */
#include "board/piece_spawner.h"
#include "session/game_session.h"

#include "board/board_events.h"
#include "board/cell_grid.h"
#include "board/piece.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/random.h"
#include "session/stored_names.h"

namespace zs {

namespace {

Transform* parentOf(const Ref<GameObject>& parent) {
    return parent ? &parent->transform() : nullptr;
}

GameObject* firstChild(GameObject* obj) {
    if (!obj || obj->transform().childCount() == 0) return nullptr;
    return obj->transform().getChild(0)->gameObject();
}

// With no handler the answer is true, so drawUntilMove accepts the first fill instead of using up
// its attempts.
bool boardHasMove() {
    auto& query = boardEvents().hasMove;
    return query ? query() : true;
}

bool tutorialRunning() {
    auto& query = boardEvents().tutorialRunning;
    return query && query();
}

}  // namespace

void PieceSpawner::Awake() {
    instance = this;
    for (auto& list : prespawned) list.clear();
    ordinaryPieces.clear();
}

int PieceSpawner::drawType() {
    if (session().mode == Mode::Level) {
        auto& query = boardEvents().levelAnimals;
        // An unset handler or an empty list falls through to the full range of animal types, the
        // same draw as outside Level mode.
        std::span<const int> kinds = query ? query() : std::span<const int>();
        if (!kinds.empty()) {
            int n = static_cast<int>(kinds.size());
            // The upper bound is excluded: with three kinds the index is 0, 1 or 2.
            return kinds[Random::range(0, n)];
        }
    }
    return Random::range(0, piece::kAnimalCount);
}

SpriteRef PieceSpawner::pieceSprite(int type) const {
    if (type < 0 || type >= static_cast<int>(pieceSprites.size())) return nullptr;
    return pieceSprites[type];
}

Piece* PieceSpawner::pieceAt(int x, int y) const {
    if (!onBoard(x, y)) return nullptr;
    Piece* p = pieces[x][y].get();
    if (!p || p->gameObject()->isDestroying()) return nullptr;
    return p;
}

void PieceSpawner::registerPiece(int x, int y, Piece* piece) {
    if (!onBoard(x, y)) return;
    // Both grids change together, and a null piece empties the slot in both.
    pieceObjects[x][y] = piece ? piece->gameObject() : nullptr;
    pieces[x][y] = piece;
}

void PieceSpawner::clearSlot(int x, int y) {
    if (!onBoard(x, y)) return;
    pieceObjects[x][y] = nullptr;
    pieces[x][y] = nullptr;
}

bool PieceSpawner::isOrdinary(const Piece* p) const {
    if (!p || p->gameObject()->isDestroying()) return false;
    // The type alone can't tell the star apart, since kStar (99) is below kSpecialBase and
    // makeStar sets no type. Magic pieces (8) do count as ordinary.
    if (auto& isStar = boardEvents().isStarPiece; isStar && isStar(p)) return false;
    return p->data.type < piece::kSpecialBase;
}

int PieceSpawner::topmostLock(int x) {
    CellGrid* cellGrid = CellGrid::instance.get();
    if (!cellGrid) return 0;
    for (int y = kBoardHeight - 1; y >= 0; --y)
        if (cellGrid->effectAt(x, y) == effect::kLock) return y;
    return 0;
}

void PieceSpawner::setupPiece(GameObject* obj, int x, int y, int type) {
    auto* piece = obj->getComponent<Piece>();
    if (!piece) piece = obj->addComponent<Piece>();
    registerPiece(x, y, piece);
    if (piece->render) piece->render->sprite = pieceSprite(type);
    piece->data.slot = Vec2(x, y);
    piece->data.type = type;
}

// With a lock in row 5 the fill covers rows 5 to 8 and leaves rows 0 to 4 empty. Columns go left
// to right and rows bottom to top, because drawFillType relies on the slots to the left and below
// being drawn already.
void PieceSpawner::fillOnce(const MapGrid& map) {
    pieceObjects = {};
    pieces = {};
    // redrawFilled walks this list, so it may hold only the pieces of the present fill, in the
    // order they were made.
    filled_.clear();
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = topmostLock(x); y < kBoardHeight; ++y)
            if (map[x][y] >= 1) makeFillPiece(x, y);
}

void PieceSpawner::redrawFilled() {
    for (auto& ref : filled_) {
        Piece* p = ref.get();
        // The level's special pieces keep what they became.
        if (!p || p->data.type >= piece::kSpecialBase) continue;
        int x = p->slotX(), y = p->slotY();
        // drawFillType reads the slots to the left and below, which were
        // redrawn before this one.
        int t = drawFillType(x, y);
        // Stored at once, as the draws for the slots above and to the right compare against it.
        p->data.type = t;
        if (p->render) p->render->sprite = pieceSprite(t);
    }
}

bool PieceSpawner::fillBoard(const MapGrid& cellCodes) {
    fillOnce(cellCodes);
    return drawUntilMove("Board fill");
}

bool PieceSpawner::drawUntilMove(std::string_view what) {
    // Each attempt draws the fill again (the objects of the first attempt are
    // kept, as no attempt is ever shown); a shape that allows no move keeps
    // its last fill so that play can go on.
    for (lastFillAttempts_ = 1;; ++lastFillAttempts_) {
        if (boardHasMove()) return true;
        // The count starts at 1 for the fill the caller has already made, so 1000 attempts mean
        // 1000 checks and at most 999 redraws.
        if (lastFillAttempts_ >= kMaxFillAttempts) break;
        redrawFilled();
    }
    Log::info(std::string(what) + ": no move after " + std::to_string(kMaxFillAttempts) +
              " attempts; keeping the last board");
    return false;
}

GameObject* PieceSpawner::makeFillPiece(int x, int y) {
    if (!animalTemplate || !onBoard(x, y)) return nullptr;
    GameObject* obj = Instantiate(*animalTemplate, parentOf(pieceParent), false);
    obj->transform().setLocalPosition(Vec3(x, y, 0));
    // A scale of 0 in x and y keeps the visual unseen while types are still being redrawn.
    if (GameObject* visual = firstChild(obj)) visual->transform().setLocalScale({0, 0, 1});
    // The piece is registered before its type is drawn; the draw only looks
    // at the slots to the left and below.
    auto* piece = obj->getComponent<Piece>();
    if (!piece) piece = obj->addComponent<Piece>();
    registerPiece(x, y, piece);
    setupPiece(obj, x, y, drawFillType(x, y));
    filled_.push_back(piece);
    // While a tutorial runs only the pieces it points at can be touched.
    piece->canTouch = !tutorialRunning();
    return obj;
}

// Draws until the type would not complete three in a row or column. With type 3 at (0, y) and (1,
// y), a 3 drawn for (2, y) is rejected and another type is drawn. Columns 0 and 1 need no row
// check and rows 0 and 1 no column check, as two neighbours don't fit on that side.
int PieceSpawner::drawFillType(int x, int y) {
    auto is = [this](int px, int py, int t) {
        Piece* p = pieceAt(px, py);
        return p && p->data.type == t;
    };
    for (int draw = 0; draw < kMaxTypeDraws; ++draw) {
        int t = drawType();
        if (x >= 2 && is(x - 1, y, t) && is(x - 2, y, t)) continue;
        if (y >= 2 && is(x, y - 1, t) && is(x, y - 2, t)) continue;
        return t;
    }
    // Reached when all 101 draws were rejected, for instance when a level lists a single kind;
    // type 0 is then used whatever the neighbours are.
    return 0;
}

// Uses drawType directly, so unlike a fill piece a refill piece may complete a run. It is not
// added to filled_ either, and a later redraw leaves it alone.
GameObject* PieceSpawner::makeRefillPiece(int x, int y) {
    if (!animalTemplate || !onBoard(x, y)) return nullptr;
    GameObject* obj = Instantiate(*animalTemplate, parentOf(pieceParent), false);
    Vec3 p = obj->transform().localPosition();
    // The slot is added to the position the new object comes with, so an offset in the template
    // carries over: an offset of 2 in y puts a piece for row 6 at y 8, while data.slot still says
    // row 6.
    obj->transform().setLocalPosition(Vec3(p.x + x, p.y + y, 0));
    setupPiece(obj, x, y, drawType());
    // Refilled pieces stay out of reach while a tutorial points at others.
    if (auto* piece = obj->getComponent<Piece>()) piece->canTouch = !tutorialRunning();
    return obj;
}

void PieceSpawner::clearOrdinary() {
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            if (!pieceObjects[x][y]) continue;
            Piece* p = pieceAt(x, y);
            if (!isOrdinary(p)) continue;
            zs::Destroy(pieceObjects[x][y].get());
            // Makes pieceAt report the slot as empty, which is what lets fillEmptySlots put a new
            // piece there.
            pieces[x][y] = nullptr;
        }
    for (auto& list : prespawned) {
        for (auto& o : list)
            if (o) zs::Destroy(o.get());
        list.clear();
    }
}

// Slots where a special piece or the star still lives are skipped, so these survive a rebuild.
void PieceSpawner::fillEmptySlots() {
    CellGrid* cellGrid = CellGrid::instance.get();
    if (!cellGrid) return;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = topmostLock(x); y < kBoardHeight; ++y)
            if (cellGrid->cellCodes[x][y] >= 1 && !pieceAt(x, y)) makeFillPiece(x, y);
}

// The order matters: clearing frees the slots, emptying filled_ limits the redraw to the new
// pieces, and appearAll comes last so that only the accepted board is shown. boardRebuilt is
// signalled 0.75 s after that.
Routine PieceSpawner::rebuild() {
    clearOrdinary();
    filled_.clear();
    fillEmptySlots();
    drawUntilMove("Board rebuild");
    appearAll();
    co_await wait::seconds(0.75f);
    if (auto& rebuilt = boardEvents().boardRebuilt) rebuilt();
}

void PieceSpawner::appearAll() {
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if (Piece* p = pieceAt(x, y); isOrdinary(p)) p->appear();
}

// The list is a snapshot; pieces made or destroyed later don't change it until the next call.
void PieceSpawner::collectOrdinary() {
    ordinaryPieces.clear();
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if (Piece* p = pieceAt(x, y); isOrdinary(p)) ordinaryPieces.push_back(p->gameObject());
}

GameObject* PieceSpawner::makePowerPiece(int type, int power, Vec3 pos) {
    int x = slotIndex(pos.x), y = slotIndex(pos.y);
    if (!onBoard(x, y)) {
        Log::info("Power piece outside the board at " + std::to_string(x) + "," +
                  std::to_string(y) + "; not made");
        return nullptr;
    }
    if (pieceObjects[x][y]) zs::Destroy(pieceObjects[x][y].get());
    const Ref<GameObject>& tmpl = type == piece::kMagic ? magicTemplate : animalTemplate;
    if (!tmpl) return nullptr;
    GameObject* obj = Instantiate(*tmpl, parentOf(pieceParent), false);
    auto* piece = obj->getComponent<Piece>();
    if (!piece) piece = obj->addComponent<Piece>();
    if (piece->render) piece->render->enabled = true;
    obj->transform().setLocalPosition(Vec3(x, y, pos.z));
    registerPiece(x, y, piece);
    // A magic piece keeps the sprite of its own template, since its type is not an animal face.
    if (type != piece::kMagic && piece->render) piece->render->sprite = pieceSprite(type);
    piece->data.slot = Vec2(x, y);
    piece->data.type = type;
    piece->data.power = power;
    if (auto* c = obj->getComponent<Collider2D>()) c->enabled = false;
    if (power == power::kBomb)
        if (auto& addMarker = boardEvents().addPowerMarker) addMarker(firstChild(obj));
    return obj;
}

void PieceSpawner::makeStar(Vec2 pos) {
    int x = slotIndex(pos.x), y = slotIndex(pos.y);
    if (!onBoard(x, y) || !starTemplate) return;
    // The old object goes before registerPiece overwrites the grid entry, which is the reference
    // used here to reach it.
    if (pieceAt(x, y) && pieceObjects[x][y]) zs::Destroy(pieceObjects[x][y].get());
    GameObject* obj = Instantiate(*starTemplate, parentOf(pieceParent), false);
    obj->name = kStarObject;
    obj->transform().setLocalPosition(Vec3(pos.x, pos.y, 0));
    if (GameObject* visual = firstChild(obj)) visual->setActive(false);
    auto* piece = obj->getComponent<Piece>();
    if (!piece) piece = obj->addComponent<Piece>();
    piece->data.slot = pos;
    registerPiece(x, y, piece);
    // Called after registration, so a handler can already find the star through pieceAt.
    if (auto& placed = boardEvents().starPlaced) placed(piece);
    if (starEffect) starEffect->setActive(true);
}

}  // namespace zs
