#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/sprite.h"

namespace zs {

// The board's objects as a scene layout makes them: the parents, the
// templates of pieces and cells and the three registry behaviours.
struct BoardObjects {
    GameObject* templates = nullptr;  // inactive root of every template
    GameObject* pieceParent = nullptr;
    GameObject* cellParent = nullptr;
    GameObject* flashParent = nullptr;
    GameObject* animalTemplate = nullptr;
    GameObject* magicTemplate = nullptr;
    GameObject* starTemplate = nullptr;
    GameObject* cellTemplate = nullptr;
};

// Clip names of the piece visual's player.
const std::vector<std::string>& pieceClipNames();

// The pictures of the pieces by type and of the goals by goal code: the seven
// animals, then the layered and the frozen goal (PieceSpawner::pieceSprites;
// the map's level pop-up shows goals with them too).
std::vector<SpriteRef> pieceSprites();

// World placement of the board: slot (x, y) is at origin + scale * (x, y).
inline constexpr float kBoardScale = 0.72f;
inline constexpr Vec3 kBoardOrigin{-2.16f, -3.9f, 0};

// Creates the board objects and the CellGrid, PieceSpawner and MoveFinder
// behaviours with their fields set. Call inside an Engine::Batch.
BoardObjects buildBoardObjects();

}  // namespace zs
