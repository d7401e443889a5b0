/*
 * Registers the "BoardOnly" scene that the board fixture starts in, built from the board objects.
 */
#include "platform/engine/engine.h"
#include "scenes/board_templates.h"

namespace zs::test {
namespace {
SceneRegistration boardOnly("BoardOnly", [] {
    Engine::Batch batch;
    buildBoardObjects();
});
}  // namespace
}  // namespace zs::test
