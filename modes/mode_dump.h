#pragma once

#include <nlohmann/json.hpp>

namespace zs {

// The modes' part of a scenario dump:
//   "goals": the visible goal slots in offer order, each {type, cur, max, complete}
//   classic mode only: "round", "target" (the target text's number),
//     "bonus_animal", "award_animal", "award_item" (the round awards an item)
//   "events": the analytics events sent since the previous dump, each
//     {name, data} with data an object of strings or null.
// Reading the events takes them from the analytics service's memory.
nlohmann::json dumpModeFields();

}  // namespace zs
