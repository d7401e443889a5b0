#pragma once

#include <string>

namespace zs {

// What an advert offer says to the player. With the local provider (no
// advertising network) no advert is shown: the offer names what the player
// gets and a short reward screen confirms it. With a configured provider the
// offer asks for the advert that pays for it.
struct AdvertOfferTexts {
    std::string title;   // the offer's heading
    std::string button;  // the button that takes it
    std::string reward;  // the reward screen's line (local provider only)
};

// The advert token's offer of the item stored under `itemKey` (kHammerCountKey,
// ...; the hourglass is a free shuffle). An unknown key is a free item.
AdvertOfferTexts tokenOfferTexts(const std::string& itemKey, bool playsAdverts);
// Classic mode's round award, doubled.
AdvertOfferTexts doubleAwardTexts(bool playsAdverts);

}  // namespace zs
