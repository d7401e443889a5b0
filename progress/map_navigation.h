#pragma once

#include <memory>

#include "progress/level_record.h"

namespace zs {

// The scene changes the map makes: playing a level from its pop-up and going
// home on the back key.
void mapStartLevel(std::shared_ptr<LevelRecord> record);
void mapGoHome();

}  // namespace zs
