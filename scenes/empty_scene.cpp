#include "platform/engine/engine.h"

namespace zs {
namespace {
// A scene with nothing in it; the starting point of tools and tests.
SceneRegistration emptyScene("Empty", [] {});
}  // namespace
}  // namespace zs
