/*
 * Turns the live board into plain slot records and lays such records back as pieces. Both
 * directions go through the current CellGrid, which knows the cells, and PieceSpawner, which knows
 * the pieces. Placing runs in three passes over the board: check, clear, create. Cells are only
 * read here, so a layout can change what stands on them but not where the holes are.
 */
#include "board/board_pieces.h"

#include "board/board_events.h"
#include "board/cell_grid.h"
#include "board/piece.h"
#include "board/piece_spawner.h"
#include "platform/render/sprite_renderer.h"
#include "session/stored_names.h"

namespace zs {

namespace {

GameObject* firstChild(GameObject* obj) {
    if (!obj || obj->transform().childCount() == 0) return nullptr;
    return obj->transform().getChild(0)->gameObject();
}

void placePiece(PieceSpawner& sp, int x, int y, const SlotPiece& slot) {
    // Magic and star pieces have templates of their own; every other type, such as 3 or 104,
    // starts from the animal template.
    const Ref<GameObject>& tmpl = slot.type == piece::kMagic  ? sp.magicTemplate
                                  : slot.type == piece::kStar ? sp.starTemplate
                                                              : sp.animalTemplate;
    if (!tmpl) return;
    GameObject* obj =
        Instantiate(*tmpl, sp.pieceParent ? &sp.pieceParent->transform() : nullptr, false);
    obj->transform().setLocalPosition(Vec3(x, y, 0));
    if (slot.type == piece::kStar) obj->name = kStarObject;
    auto* p = obj->getComponent<Piece>();
    if (!p) p = obj->addComponent<Piece>();
    p->data.type = slot.type;
    p->data.slot = Vec2(x, y);
    p->data.power = slot.power;
    // Only the plain types 0 to 6 get their sprite here; other types keep the look they were
    // created with.
    if (p->render && slot.type >= 0 && slot.type <= 6)
        p->render->sprite = sp.pieceSprite(slot.type);
    // Registered before the star is announced, so the handler runs when the piece already has its
    // slot.
    sp.registerPiece(x, y, p);
    const BoardEvents& events = boardEvents();
    if (slot.type == piece::kStar && events.starPlaced) events.starPlaced(p);
    if (slot.marker) {
        GameObject* visual = firstChild(obj);
        if (events.addPowerMarker && visual) events.addPowerMarker(visual);
        // When no handler added a marker, the visual still has no child, and a bare object takes
        // the marker's place.
        if (visual && visual->transform().childCount() != 1)
            Engine::get().createObject("marker", &visual->transform());
    }
}

std::string slotName(int x, int y) {
    return "slot (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

}  // namespace

BoardPieces captureBoardPieces() {
    BoardPieces board{};
    CellGrid* cellGrid = CellGrid::instance.get();
    PieceSpawner* sp = PieceSpawner::instance.get();
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            SlotPiece& slot = board[x][y];
            // The piece is asked for before the cell, so a slot with a piece is never recorded as
            // a hole. Without a cell grid, every slot without a piece counts as one.
            if (const Piece* p = sp ? sp->pieceAt(x, y) : nullptr) {
                slot.type = p->data.type;
                slot.power = p->data.power;
                slot.marker = p->hasPowerMarker();
            } else if (!cellGrid || !cellGrid->cellAt(x, y)) {
                slot.hole = true;
            } else {
                slot.empty = true;
            }
        }
    return board;
}

bool placeBoardPieces(const BoardPieces& board, std::string& fault) {
    PieceSpawner* sp = PieceSpawner::instance.get();
    CellGrid* cellGrid = CellGrid::instance.get();
    if (!sp || !cellGrid) {
        fault = "no board in this scene";
        return false;
    }
    // This pass must finish before the next one starts destroying pieces, or a fault in a late
    // slot would leave half a board.
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            const SlotPiece& slot = board[x][y];
            if (!slot.hole && !slot.empty && !cellGrid->cellAt(x, y)) {
                fault = slotName(x, y) + ": a piece over a hole";
                return false;
            }
        }
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            if (sp->pieceObjects[x][y]) zs::Destroy(sp->pieceObjects[x][y].get());
            sp->clearSlot(x, y);
        }
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if (!board[x][y].hole && !board[x][y].empty) placePiece(*sp, x, y, board[x][y]);
    return true;
}

}  // namespace zs
