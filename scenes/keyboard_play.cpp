#include "scenes/keyboard_play.h"

#include "platform/engine/engine.h"
#include "play/board_cursor.h"
#include "scenes/board_templates.h"
#include "scenes/scene_objects.h"

namespace zs {

void attachBoardCursor() {
    auto* cursor = object("BoardCursor", nullptr)->addComponent<BoardCursor>();
    // Drawn over the selector (order 3) and a little wider, so both show on
    // the slot the cursor selected: 1.1 slots across, as the selector.
    GameObject* frame = spriteObject("BoardCursorFrame", nullptr, "Sprites/Effects/board_cursor", 4,
                                     kBoardScale * 110 / 120);
    frame->setActive(false);
    cursor->frame = Ref<GameObject>(frame);
    if (GameObject* ui = Engine::get().find("PlayCanvas", true))
        cursor->interfaceRoot = Ref<GameObject>(ui);
}

}  // namespace zs
