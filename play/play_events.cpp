/*
 * Owns the one slot table, built on the first call.
 */
#include "play/play_events.h"

namespace zs {

PlayEvents& playEvents() {
    static PlayEvents events;
    return events;
}

}  // namespace zs
