/*
 * Holds the one ModeEvents object, built on the first call.
 */
#include "modes/mode_events.h"

namespace zs {

ModeEvents& modeEvents() {
    static ModeEvents events;
    return events;
}

}  // namespace zs
