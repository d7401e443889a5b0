#pragma once

#include <string>

namespace zs {

// The saved record of one level.
struct Player {
    int Level = 0;
    std::string Name;
    bool Locked = false;
    int Stars = 0;
    int HightScore = 0;
    int Background = 0;
};

}  // namespace zs
