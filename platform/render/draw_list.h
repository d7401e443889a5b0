#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/object/game_object.h"
#include "platform/render/screen.h"
#include "platform/render/sprite.h"
#include "platform/ui/widgets.h"

namespace zs {

// One thing to draw this frame, already placed on the 480 x 800 design
// screen (pixels, origin bottom left). The drawing backend only maps the
// design screen into its window.
struct DrawItem {
    enum class Kind : uint8_t { Picture, Text };
    enum class HAlign : uint8_t { Left, Center, Right };
    enum class VAlign : uint8_t { Bottom, Middle, Top };

    Kind kind = Kind::Picture;
    bool onCanvas = false;  // an interface item (else a world sprite or text)
    int sortingOrder = 0;   // the renderer's order, or the canvas's for interface items

    // Pictures: the sprite (file and native size); none means a plain
    // rectangle of `color`.
    SpriteRef sprite;
    // The unrotated rectangle, and its rotation in degrees counter-clockwise
    // about `pivot`. A world text's rectangle is its anchor point (no size).
    Rect rect;
    Vec2 pivot;
    float rotation = 0;
    bool flipX = false, flipY = false;
    // Tint; alpha includes the opacity of every canvas group above.
    Color color = Color::white();

    // Filled images (sliders' fills are horizontal fills from the left).
    bool filled = false;
    Image::FillMethod fillMethod = Image::FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;

    // Texts: the string (lines already broken, "\n" between them, each line
    // aligned by hAlign), the font's pixel size on the design screen, where
    // the block of lines sits against `rect`, and an outline. With
    // `bottomColor` each line runs from `color` at the top of its letters to
    // `bottomColor` at their foot (with `color`'s alpha, as the text has one opacity).
    std::string text;
    std::optional<Color> bottomColor;
    float fontPx = 0;
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    float outlinePx = 0;
    Color outlineColor = Color::black();
};

// A picture a scene can draw and where, on the design screen, for preparing
// it before it is shown: objects that are inactive now (templates, panels)
// are included, with `active` false.
struct PictureUse {
    SpriteRef sprite;
    Rect rect;
    bool active = true;
};

// The frame's picture as a flat list, in drawing order:
//   1. world sprites and world texts by sorting order, then depth (a smaller
//      z is nearer the camera and drawn later), then creation order;
//   2. canvases by ascending sorting order, each depth first in sibling
//      order (the order the interface is hit-tested in, later = on top).
// Inactive objects, disabled components and invisible items are left out.
class DrawList {
public:
    // Rebuilds the list from the engine's scene and the main camera.
    void build();

    const std::vector<DrawItem>& items() const { return items_; }
    // The colour behind everything (the main camera's background).
    Color background() const { return background_; }
    // Changes whenever the picture would change: the backend redraws only then.
    uint64_t hash() const { return hash_; }

    // Every picture of the scene's sprite renderers and interface images,
    // active or not, at the size it would be drawn now, and the pictures
    // their objects' PreparedPictures list (as hidden ones).
    void collectPictures(std::vector<PictureUse>& out) const;

private:
    struct WorldEntry {
        int sortingOrder;
        float z;
        uint64_t serial;
        DrawItem item;
    };
    struct CanvasEntry {
        int sortingOrder;
        const GameObject* object;
    };
    void walkCanvas(const GameObject& object, float alpha, int order, const Rect& parentRect);

    std::vector<WorldEntry> world_;
    std::vector<CanvasEntry> canvases_;
    std::vector<DrawItem> items_;
    Color background_ = Color::black();
    uint64_t hash_ = 0;

    std::unordered_map<uint64_t, float> sliderFills_;  // fill object id -> value
};

// The hash of a list of items and a background, as DrawList::hash() reports.
uint64_t hashDrawItems(const std::vector<DrawItem>& items, Color background);
// The hash of one item: equal hashes draw the same pixels (given the same pictures).
uint64_t hashDrawItem(const DrawItem& item);

}  // namespace zs
