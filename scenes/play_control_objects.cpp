#include "scenes/play_control_objects.h"

namespace zs {

void buildPlayControlObjects() {}

}  // namespace zs
