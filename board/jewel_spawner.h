#pragma once

#include <array>
#include <vector>

#include "board/records.h"
#include "platform/engine/engine.h"
#include "platform/render/sprite.h"

namespace zs {

class JewelObj;

// The piece registry and maker: fills the board without runs and with a
// move, rebuilds it, makes refill, power and star pieces.
class JewelSpawner : public BehaviourT<JewelSpawner> {
public:
    static inline Ref<JewelSpawner> spawn;
    // Fills or rebuilds tried before the last board is kept as it is.
    static constexpr int kMaxFillAttempts = 1000;
    // Draws per slot before falling back to type 0.
    static constexpr int kMaxTypeDraws = 101;
    static constexpr float BaseDistance = 1.0f;

    BoardGrid<Ref<GameObject>> JewelGrib{};
    BoardGrid<Ref<JewelObj>> JewelGribScript{};
    Ref<GameObject> JewelParent;
    Ref<GameObject> JewelObject;
    Ref<GameObject> JewelColor;
    Ref<GameObject> Star;
    std::vector<SpriteRef> JewelSprite;
    Ref<GameObject> StarEffect;
    std::array<std::vector<Ref<GameObject>>, kBoardWidth> prespawnlist{};
    std::vector<Ref<GameObject>> curJewelList;

    void Awake() override;

    void JewelMapCreate(const MapGrid& Map);
    GameObject* RJewelInstantiate(int x, int y);
    int randomjewel(int x, int y);
    GameObject* JewelInstantiate(int x, int y);
    void RemakeGrib();
    Routine Respawn();
    void EnableAllJewel();
    void GetAllJewel();
    GameObject* SpawnJewelPower(int type, int power, Vec3 pos);
    void SpawnStar(Vec2 pos);

    // The live piece at a slot: bounds-checked; nullptr when empty, off the
    // board or when the piece's object is being destroyed.
    JewelObj* pieceAt(int x, int y) const;
    // Registers a piece in both grids at its slot.
    void registerPiece(int x, int y, JewelObj* piece);
    // Empties both grid slots.
    void clearSlot(int x, int y);
    // A registered piece that is not the star and whose type is below 100.
    bool isOrdinary(const JewelObj* piece) const;
    // The highest row of column x whose cell is locked, 0 when none.
    static int topmostLock(int x);
    // A random animal type for a new piece (level list or 0..6).
    static int drawType();
    // The face of an animal type, nullptr when out of range.
    SpriteRef jewelSprite(int type) const;
    // Fill attempts used by the last board fill or rebuild.
    int lastFillAttempts() const { return lastFillAttempts_; }

private:
    void fillOnce(const MapGrid& map);
    void fillEmptySlots();
    // Draws new types for the pieces of the last fill, in fill order: a
    // further attempt without making the objects again.
    void redrawFilled();
    std::vector<Ref<JewelObj>> filled_;
    void setupPiece(GameObject* obj, int x, int y, int type);
    int lastFillAttempts_ = 0;
};

}  // namespace zs
