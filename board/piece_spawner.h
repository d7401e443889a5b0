#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "board/records.h"
#include "platform/engine/engine.h"
#include "platform/render/sprite.h"

namespace zs {

class Piece;

// The piece registry and maker: fills the board without runs and with a
// move, rebuilds it, makes refill, power and star pieces.
class PieceSpawner : public BehaviourT<PieceSpawner> {
public:
    static inline Ref<PieceSpawner> instance;
    // Fills or rebuilds tried before the last board is kept as it is.
    static constexpr int kMaxFillAttempts = 1000;
    // Draws per slot before falling back to type 0.
    static constexpr int kMaxTypeDraws = 101;
    static constexpr float kBaseDistance = 1.0f;

    BoardGrid<Ref<GameObject>> pieceObjects{};
    BoardGrid<Ref<Piece>> pieces{};
    Ref<GameObject> pieceParent;
    Ref<GameObject> animalTemplate;
    Ref<GameObject> magicTemplate;
    Ref<GameObject> starTemplate;
    std::vector<SpriteRef> pieceSprites;
    Ref<GameObject> starEffect;
    std::array<std::vector<Ref<GameObject>>, kBoardWidth> prespawned{};
    std::vector<Ref<GameObject>> ordinaryPieces;

    void Awake() override;

    // Fills every cell of the map without runs and, where the shape allows,
    // with a move; false when no move was found.
    bool fillBoard(const MapGrid& cellCodes);
    // Draws the ordinary pieces of the last fill or rebuild again until the
    // board holds a move (special pieces stay as they are); false, with one
    // log line starting with `what`, when none turned up.
    bool drawUntilMove(std::string_view what);
    GameObject* makeFillPiece(int x, int y);
    int drawFillType(int x, int y);
    GameObject* makeRefillPiece(int x, int y);
    void clearOrdinary();
    Routine rebuild();
    void appearAll();
    void collectOrdinary();
    GameObject* makePowerPiece(int type, int power, Vec3 pos);
    void makeStar(Vec2 pos);

    // The live piece at a slot: bounds-checked; nullptr when empty, off the
    // board or when the piece's object is being destroyed.
    Piece* pieceAt(int x, int y) const;
    // Registers a piece in both grids at its slot.
    void registerPiece(int x, int y, Piece* piece);
    // Empties both grid slots.
    void clearSlot(int x, int y);
    // A registered piece that is not the star and whose type is below 100.
    bool isOrdinary(const Piece* piece) const;
    // The highest row of column x whose cell is locked, 0 when none.
    static int topmostLock(int x);
    // A random animal type for a new piece (level list or 0..6).
    static int drawType();
    // The face of an animal type, nullptr when out of range.
    SpriteRef pieceSprite(int type) const;
    // Fill attempts used by the last board fill or rebuild.
    int lastFillAttempts() const { return lastFillAttempts_; }

private:
    void fillOnce(const MapGrid& map);
    void fillEmptySlots();
    // Draws new types for the pieces of the last fill, in fill order: a
    // further attempt without making the objects again.
    void redrawFilled();
    std::vector<Ref<Piece>> filled_;
    void setupPiece(GameObject* obj, int x, int y, int type);
    int lastFillAttempts_ = 0;
};

}  // namespace zs
