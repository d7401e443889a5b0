#pragma once

#include <vector>

#include "platform/object/component.h"
#include "platform/render/sprite.h"

namespace zs {

// Pictures a behaviour may give this object's sprite renderer or image later,
// from a table of its own that the draw list cannot see (the faces a button
// switches between, the pieces a spawner hands out). The painter prepares
// them with the scene, at the size they would be drawn here, so that showing
// one costs no rasterising during a frame.
class PreparedPictures : public ComponentT<PreparedPictures> {
public:
    static constexpr DrawRole kDrawRole = DrawRole::PreparedPictures;
    std::vector<SpriteRef> sprites;
};

}  // namespace zs
