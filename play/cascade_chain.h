#pragma once

namespace zs {

// The cascade steps of one turn, for the chime that rises with the chain. A
// turn's own runs (a swap's, an item's) are step 0; each refill pass after
// them makes the runs of the pieces it drops the next step, and the first run
// of each further step plays a chime a step higher. An accepted swap starts a
// new turn; so does a pass that comes long after the one before (an item used
// on a board at rest), since within one chain a pass follows the last one
// within a fall and the refill delay.
class CascadeChain {
public:
    // Longer than the longest fall of a refill piece (19 slots at 8 a
    // second) and the refill delay after its landing run.
    static constexpr double kChainGap = 3.5;

    void startTurn();
    // A refill pass begins at scaled time `now`.
    void passStarted(double now);
    // Pieces landing made a run: its step chimes if it has not yet.
    void landingRun();

    int step() const { return step_; }

private:
    int step_ = 0;
    int chimed_ = 0;
    double lastPass_ = -1e9;
};

}  // namespace zs
