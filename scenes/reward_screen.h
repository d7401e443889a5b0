#pragma once

namespace zs {

// The play scene's honest advert offers, built over the advert panels the
// play controls and the classic award panel made: links the offer panel's
// heading, button label and advert picture and the award panel's doubled
// choice (a label, the advert badge) to the rewarded advert offer, which
// words them for the provider in use, and builds the reward screen that
// confirms a reward handed out without an advert. Runs after both builders.
void buildRewardScreen();

}  // namespace zs
