/*
 * Counts refill passes and remembers the last step that chimed, so further runs of that step stay
 * silent.
 */
#include "play/cascade_chain.h"

#include "audio/sound_player.h"

namespace zs {

void CascadeChain::startTurn() {
    step_ = 0;
    chimed_ = 0;
}

void CascadeChain::passStarted(double now) {
    // The first pass starts a turn too, since lastPass_ begins at -1e9.
    if (now - lastPass_ > kChainGap) startTurn();
    lastPass_ = now;
    ++step_;
}

void CascadeChain::landingRun() {
    if (step_ <= chimed_) return;
    chimed_ = step_;
    if (SoundPlayer* s = SoundPlayer::instance.get()) s->cascadeChime(step_);
}

}  // namespace zs
