#include "services/advert_offers.h"

#include "session/stored_names.h"

namespace zs {

namespace {

struct ItemOffer {
    const char* key;
    const char* title;   // local provider: the reward itself
    const char* reward;  // what the reward screen says was given
};

// The names the new-item showcases give the items; the hourglass's fresh
// board is a shuffle.
constexpr ItemOffer kItemOffers[] = {
    {kHammerCountKey, "Free hammer", "a free hammer"},
    {kColumnBombCountKey, "Free column bomb", "a free column bomb"},
    {kRowLightningCountKey, "Free lightning bolt", "a free lightning bolt"},
    {kRocketCountKey, "Free magic rocket", "a free magic rocket"},
    {kHourglassCountKey, "Free shuffle", "a free shuffle"},
};

}  // namespace

AdvertOfferTexts tokenOfferTexts(const std::string& itemKey, bool playsAdverts) {
    ItemOffer offer{"", "Free item", "a free item"};
    for (const ItemOffer& o : kItemOffers)
        if (itemKey == o.key) offer = o;
    if (playsAdverts) return {"Watch an advert?", "Watch", ""};
    return {offer.title, "Take it", std::string("Reward: ") + offer.reward + "!"};
}

AdvertOfferTexts doubleAwardTexts(bool playsAdverts) {
    if (playsAdverts) return {"", "", ""};
    return {"Double the award", "", "Your award is doubled!"};
}

}  // namespace zs
