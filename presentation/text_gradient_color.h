#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/engine/engine.h"

namespace zs {

// A colour with 0 to 255 channels, as text vertices carry it.
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Color32&) const = default;
    static Color32 from(Color c);
};

// Colour keys over 0..1, blended linearly between them.
struct Gradient {
    struct Key {
        Color color;
        float time = 0;
    };
    std::vector<Key> colorKeys{{Color::white(), 0}, {Color::white(), 1}};
    Color evaluate(float t) const;
};

// One vertex of a text's mesh.
struct UIVertex {
    Vec3 position{};
    Vec3 normal{0, 0, -1};
    Vec3 tangent{1, 0, 0};
    float tangentW = -1;
    Vec2 uv0{};
    Vec2 uv1{};
    Color32 color{};
};

// A colour gradient over each character of a text, top to bottom or left
// to right. The mesh step works on the text's vertex stream of six
// vertices a character (top-left, top-right, bottom-right, bottom-right,
// bottom-left, top-left) and returns a triangle list: every three vertices
// one triangle, six a band between two neighbouring colour keys.
class TextGradientColor : public BehaviourT<TextGradientColor> {
public:
    Gradient gradientColor;
    bool isVertical = true;
    bool multiplyTextColor = false;

    std::vector<UIVertex> modifyMesh(const std::vector<UIVertex>& stream) const;

    // The interface draws a text's lines from a top colour to a bottom one:
    // a vertical gradient takes its first and last colours (times the text's
    // own colour when multiplying; inner keys are not drawn), a horizontal
    // one its middle colour alone. From the moment its object is switched
    // on, so a panel shown in a frame draws its title so in the same frame.
    void OnEnable() override;
    void LateUpdate() override;

    // (own × c) / 256 per channel, the remainder dropped.
    static Color32 multiply(Color32 own, Color32 c);
    // Every attribute blended linearly; the colour is left to the caller.
    static UIVertex lerp(const UIVertex& a, const UIVertex& b, float t);

private:
    Color32 tinted(Color32 own, Color c) const;
    Color ownTextColor_ = Color::white();
    bool started_ = false;
};

}  // namespace zs
