/*
 * Builds the board's objects in code and wires them together. Piece and cell templates are made
 * first under an inactive root, next to the scaled parents that give the board its place in the
 * world. CellGrid and PieceSpawner then receive those templates, parents and picture tables, so
 * they must be created after them. The returned struct hands the shared objects to the caller.
 */
#include "scenes/board_templates.h"

#include "board/cell.h"
#include "board/cell_grid.h"
#include "board/piece.h"
#include "board/piece_clips.h"
#include "board/piece_spawner.h"
#include "board/records.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite_renderer.h"
#include "platform/resources/resource_store.h"
#include "play/move_finder.h"
#include "presentation/piece_outline.h"
#include "session/stored_names.h"

namespace zs {

namespace {

SpriteRef sprite(const std::string& path) {
    return ResourceStore::shared().loadSprite(path);
}

GameObject* object(const std::string& name, GameObject* parent) {
    return Engine::get().createObject(name, parent ? &parent->transform() : nullptr);
}

// Position and scale sit on the parent, so children can use slot numbers as local coordinates:
// slot (3, 4) lands at x = -2.16 + 0.72 * 3 = 0 and y = -3.9 + 0.72 * 4 = -1.02.
GameObject* boardParent(const std::string& name) {
    GameObject* p = object(name, nullptr);
    p->transform().setLocalPosition(kBoardOrigin);
    p->transform().setLocalScale({kBoardScale, kBoardScale, 1});
    return p;
}

// A piece: collider and movement player on the object, the face and its
// clip player on the first child "render".
GameObject* pieceTemplate(GameObject* root, const std::string& name, int type,
                          const std::string& face) {
    GameObject* obj = object(name, root);
    auto* piece = obj->addComponent<Piece>();
    piece->data.type = type;
    // One local unit is one slot, so under a board parent the collider covers 0.72 x 0.72 world
    // units and neighbours meet without overlapping.
    obj->addComponent<BoxCollider2D>()->size = {1, 1};
    addClipPlayer(obj, {});
    GameObject* visual = object(kVisualObject, obj);
    auto* r = visual->addComponent<SpriteRenderer>();
    // An empty face leaves the renderer without a picture, as for the animal template, whose look
    // depends on the type.
    r->sprite = face.empty() ? nullptr : sprite(face);
    r->sortingOrder = 2;
    addClipPlayer(visual, pieceClipNames());
    piece->render = r;
    return obj;
}

GameObject* cellTemplate(GameObject* root) {
    GameObject* obj = object("Cell", root);
    obj->addComponent<SpriteRenderer>()->sortingOrder = 0;
    obj->addComponent<Cell>();
    addClipPlayer(obj, {kCellChangeClip});
    GameObject* overlay = object("effect", obj);
    // Sorting orders stack the board: cell 0, piece 2, this overlay 3, so the overlay covers the
    // piece on its cell. It stays hidden until activated.
    overlay->addComponent<SpriteRenderer>()->sortingOrder = 3;
    overlay->setActive(false);
    return obj;
}

}  // namespace

const std::vector<std::string>& pieceClipNames() {
    static const std::vector<std::string> names{
        kBounceClip,       kDisableClip,       kEnableClip,     kHintClip,
        kMoveBackLeftClip, kMoveBackRightClip, kMoveBackUpClip, kMoveBackDownClip};
    return names;
}

// The order is the lookup key: file 1 goes to index 0 and file 7 to index 6, then the layered goal
// is 7 and the frozen goal 8.
std::vector<SpriteRef> pieceSprites() {
    std::vector<SpriteRef> out;
    for (int i = 1; i <= 7; ++i) out.push_back(sprite("Sprites/Jewels/" + std::to_string(i)));
    out.push_back(sprite("Sprites/Jewels/goal_layered"));
    out.push_back(sprite("Sprites/Jewels/goal_frozen"));
    return out;
}

BoardObjects buildBoardObjects() {
    BoardObjects b;
    b.templates = object("BoardTemplates", nullptr);
    // Switched off before any template is added, so the templates themselves need no hiding.
    b.templates->setActive(false);
    b.cellParent = boardParent("CellParent");
    b.pieceParent = boardParent("PieceParent");
    b.flashParent = boardParent("PieceBreakParent");

    b.animalTemplate = pieceTemplate(b.templates, kPieceObject, 0, "");
    b.magicTemplate =
        pieceTemplate(b.templates, kMagicObject, piece::kMagic, "Sprites/Jewels/magic");
    b.starTemplate = pieceTemplate(b.templates, kStarObject, piece::kStar, "Sprites/Jewels/star");
    b.cellTemplate = cellTemplate(b.templates);

    // This object lies outside the template root and so is deactivated on its own; only the
    // spawner is given it.
    GameObject* starEffect = object("StarEffect", nullptr);
    starEffect->addComponent<SpriteRenderer>()->sprite = sprite("Sprites/Jewels/star_flying");
    starEffect->setActive(false);

    auto* cellGrid = object("CellGrid", nullptr)->addComponent<CellGrid>();
    cellGrid->cellParent = b.cellParent;
    cellGrid->cellTemplate = b.cellTemplate;
    // Unlike the piece pictures, these are numbered from 0, so index and file number agree for all
    // ten.
    for (int i = 0; i <= 9; ++i)
        cellGrid->cellSprites.push_back(sprite("Sprites/Cells/" + std::to_string(i)));

    auto* spawner = object("PieceSpawner", nullptr)->addComponent<PieceSpawner>();
    spawner->pieceParent = b.pieceParent;
    spawner->animalTemplate = b.animalTemplate;
    spawner->magicTemplate = b.magicTemplate;
    spawner->starTemplate = b.starTemplate;
    spawner->starEffect = starEffect;
    spawner->pieceSprites = pieceSprites();

    object("MoveFinder", nullptr)->addComponent<MoveFinder>();
    b.pieceParent->addComponent<PieceOutlines>()->pieceParent = Ref<GameObject>(b.pieceParent);
    return b;
}

}  // namespace zs
