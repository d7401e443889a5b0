#pragma once

// What the monkey test needs to know about the game, in one place: the
// scenes it starts in, where a board slot is on the screen, which buttons
// can be clicked, and the grid rules it checks after every event (the same
// rules as the scenario runner's "grid_faults").

#include <string>
#include <vector>

#include "board/cell_grid.h"
#include "board/grid_faults.h"
#include "board/piece.h"
#include "board/piece_spawner.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/widgets.h"

namespace zs::test::monkey {

// The game's own scenes (the test programs register partial scenes too),
// each with its share of the events: most go where there is most to press.
struct SceneShare {
    std::string name;
    int weight;
};
inline const std::vector<SceneShare>& scenes() {
    static const std::vector<SceneShare> list{{"LoadingScene", 1}, {"HomeScene", 2},
                                              {"MapScene", 2},     {"PlayScene", 6},
                                              {"Demo", 1},         {"DemoStill", 1}};
    return list;
}

// Whether the scene has a board with pieces and a camera to aim at it.
inline bool hasBoard() {
    PieceSpawner* sp = PieceSpawner::instance.get();
    return sp && sp->pieceParent && Camera::main();
}

// The design-screen point over board slot (x, y); call only when hasBoard().
inline Vec2 slotOnScreen(int x, int y) {
    Vec3 world = PieceSpawner::instance->pieceParent->transform().transformPoint(
        Vec3(float(x), float(y), 0));
    Vec3 screen = Camera::main()->worldToScreenPoint(world);
    return {screen.x, screen.y};
}

// Names of the objects with an active button a click would reach now.
inline std::vector<std::string> clickableButtons() {
    std::vector<std::string> names;
    for (auto& object : Engine::get().objects()) {
        const GameObject& o = *object;
        if (o.isDestroying() || !o.activeInHierarchy()) continue;
        if (auto* b = o.getComponent<Button>(); b && EventSystem::isClickable(*b))
            names.push_back(o.name);
    }
    return names;
}

}  // namespace zs::test::monkey
