#pragma once

#include <algorithm>

namespace zs {

// The most of one item the player can hold: awards stop adding there, so a
// stored count can never run past what an int holds.
inline constexpr int kMaxItemCount = 999;

// `stored` items plus `added`, held from 0 to kMaxItemCount.
inline int addedItemCount(int stored, int added) {
    long long sum = static_cast<long long>(stored) + added;
    return static_cast<int>(std::clamp<long long>(sum, 0, kMaxItemCount));
}

}  // namespace zs
