/*
 * Owns one slot table; reset() empties it in place, so references stay valid.
 */
#include "play/play_signals.h"

namespace zs {

PlaySignals& PlaySignals::current() {
    static PlaySignals signals;
    return signals;
}

void PlaySignals::reset() {
    current() = PlaySignals{};
}

}  // namespace zs
