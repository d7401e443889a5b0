#pragma once

#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/object/game_object.h"
#include "platform/render/sprite.h"
#include "platform/ui/widgets.h"

namespace zs {

class Camera;

// Small builders the scene compositions share. Interface positions are in
// design pixels from the parent's bottom left corner (the 480 x 800 screen
// for a canvas); pictures are resource paths, and an empty path leaves the
// picture unset.

// A new object under `parent` (or at the root when it is null).
GameObject* object(const std::string& name, GameObject* parent);

// An interface rectangle centred on `at`.
GameObject* uiObject(const std::string& name, GameObject* parent, Vec2 at, Vec2 size);

// The picture at `path` from the shared store; none for an empty path.
SpriteRef sprite(const std::string& path);

// "Main Camera": the scene's main camera, ten units in front of the world,
// showing twice `orthographicSize` units of height (9.6 by default, the
// design screen at 83.3 px a unit).
Camera* mainCamera(float orthographicSize = 4.8f);

// A canvas covering the design screen, drawn and hit-tested in `order`.
GameObject* canvas(const std::string& name, int order = 0, GameObject* parent = nullptr);

// Whether an interface picture takes the taps on it or lets them through to
// what lies under it.
enum class Taps { Take, PassThrough };

// An interface picture, and one that is also a button (bind it after).
Image* image(const std::string& name, GameObject* parent, Vec2 at, Vec2 size,
             const std::string& path, Taps taps = Taps::Take);
Button* pictureButton(const std::string& name, GameObject* parent, Vec2 at, Vec2 size,
                      const std::string& path);
// Puts a picture on an object that already has its rectangle.
Image* addImage(GameObject* o, SpriteRef picture = nullptr, Color color = Color::white());

// How a text is drawn; the optional fields keep the text's own defaults when
// they are not given. Texts wrap at spaces to their box and shrink to fit it,
// down to `minSize` (by default two thirds of the size, at least 12), so a
// longer sentence stays inside its box instead of running off it.
struct TextStyle {
    bool outline = true;
    std::optional<Color> color;
    std::optional<Color> outlineColor;
    std::optional<Text::Alignment> alignment;
    bool wrap = true;
    bool shrinkToFit = true;
    std::optional<int> minSize;
};

// The smallest size a text of `size` shrinks to by default.
int defaultMinTextSize(int size);

// An interface text of `size` points in a `box` centred on `at`, and the same
// text put on an object that already has its rectangle.
Text* text(const std::string& name, GameObject* parent, Vec2 at, const std::string& value,
           int size = 28, const TextStyle& style = {}, Vec2 box = {200, 40});
Text* addText(GameObject* o, const std::string& value, int size, const TextStyle& style = {});

// A world picture drawn in sorting `order`, at a uniform `scale`.
GameObject* spriteObject(const std::string& name, GameObject* parent, const std::string& path,
                         int order, float scale = 1);
GameObject* spriteObject(const std::string& name, GameObject* parent, SpriteRef picture, int order,
                         float scale = 1);
// An object whose picture sits on a child "face" at `scale`, so that clips
// can grow or hide the face without touching the object.
GameObject* facedObject(const std::string& name, GameObject* parent, const std::string& path,
                        int order, float scale);

// The run's notice about saving ("SaveNoticeCanvas", presentation/save_notice.h)
// unless an earlier scene brought it: every scene builder calls this.
void ensureSaveNotice();

}  // namespace zs
