/*
 * Holds the one set of slots, built on the first call.
 */
#include "board/board_events.h"

namespace zs {

BoardEvents& boardEvents() {
    static BoardEvents events;
    return events;
}

}  // namespace zs
