#pragma once

#include <memory>
#include <string>

#include "platform/core/math.h"

namespace zs {

// A picture loaded from the resource store. The name is the file's base name
// ("3" for "Jewels/3.svg"): game code reads it back.
struct Sprite {
    std::string name;
    std::string path;                     // resource path without extension, e.g. "Jewels/3"
    std::string file;                     // absolute file on disk, for the drawing backend
    float widthPx = 100, heightPx = 100;  // native size
    float pixelsPerUnit = 100;            // world units = pixels / pixelsPerUnit
    Vec2 pivot{0.5f, 0.5f};

    Vec2 worldSize() const { return {widthPx / pixelsPerUnit, heightPx / pixelsPerUnit}; }
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace zs
