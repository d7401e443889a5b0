#include "board/board_templates.h"
#include "platform/engine/engine.h"

namespace zs::test {
namespace {
SceneRegistration boardOnly("BoardOnly", [] {
    Engine::Batch batch;
    buildBoardObjects();
});
}  // namespace
}  // namespace zs::test
