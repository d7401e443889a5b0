/*
 * Colours text with a gradient in two separate ways. modifyMesh cuts each six-vertex character
 * into bands, one between each two neighbouring keys, and returns new vertices without touching
 * the component. LateUpdate instead sets the Text's top and bottom colours from evaluate().
 * OnEnable must come first, because it stores the text's own colour before LateUpdate overwrites
 * it.
 */
#include "presentation/text_gradient_color.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/widgets.h"

namespace zs {

namespace {

std::uint8_t channel(float v) {
    // Clamped before rounding, so values outside 0..1 can't wrap round in a byte; 0.5 becomes 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

float unit(std::uint8_t v) {
    return v / 255.0f;
}

Vec3 mix(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

Vec2 mix(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}

Color32 mix(Color32 a, Color32 b, float t) {
    auto m = [t](std::uint8_t p, std::uint8_t q) {
        // The difference is taken as an int, so falling channels work too: 200 to 100 at 0.25
        // gives 175.
        return static_cast<std::uint8_t>(std::lround(p + (q - p) * t));
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

}  // namespace

Color32 Color32::from(Color c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

Color Gradient::evaluate(float t) const {
    if (colorKeys.empty()) return Color::white();
    t = std::clamp(t, 0.0f, 1.0f);
    // Keys must be in ascending time. Before the first key and after the last the colour is flat;
    // between keys at 0.2 and 0.6, t = 0.3 blends a quarter of the way.
    if (t <= colorKeys.front().time) return colorKeys.front().color;
    for (size_t i = 1; i < colorKeys.size(); ++i) {
        const Key& a = colorKeys[i - 1];
        const Key& b = colorKeys[i];
        if (t <= b.time) {
            float span = b.time - a.time;
            return span > 0 ? Color::lerp(a.color, b.color, (t - a.time) / span) : b.color;
        }
    }
    return colorKeys.back().color;
}

Color32 TextGradientColor::multiply(Color32 own, Color32 c) {
    // Dividing by 256 keeps the product in a byte but costs a little brightness: 255 times 255
    // gives 254.
    auto m = [](std::uint8_t p, std::uint8_t q) { return static_cast<std::uint8_t>(p * q / 256); };
    return {m(own.r, c.r), m(own.g, c.g), m(own.b, c.b), m(own.a, c.a)};
}

UIVertex TextGradientColor::lerp(const UIVertex& a, const UIVertex& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    UIVertex v;
    v.position = mix(a.position, b.position, t);
    v.normal = mix(a.normal, b.normal, t);
    v.tangent = mix(a.tangent, b.tangent, t);
    v.tangentW = a.tangentW + (b.tangentW - a.tangentW) * t;
    v.uv0 = mix(a.uv0, b.uv0, t);
    v.uv1 = mix(a.uv1, b.uv1, t);
    v.color = mix(a.color, b.color, t);
    return v;
}

Color32 TextGradientColor::tinted(Color32 own, Color c) const {
    Color32 key = Color32::from(c);
    // Without multiplying, the key's colour replaces the vertex's own entirely, alpha included.
    return multiplyTextColor ? multiply(own, key) : key;
}

std::vector<UIVertex> TextGradientColor::modifyMesh(const std::vector<UIVertex>& stream) const {
    std::vector<UIVertex> out;
    const auto& keys = gradientColor.colorKeys;
    // Fewer than two keys make no band, so the result is empty rather than the stream unchanged.
    if (keys.size() < 2) return out;
    out.reserve(stream.size() / 6 * 6 * (keys.size() - 1));
    // An incomplete group of vertices at the end is dropped.
    for (size_t i = 0; i + 5 < stream.size(); i += 6) {
        // A and B the starting edge, C and D the ending edge; their own
        // colours are kept for the in-between vertices.
        const UIVertex& a0 = stream[i];
        // A to C and B to D run along the gradient: downward when vertical, left to right
        // otherwise. The fourth vertex of the stream repeats the third, which is why index 3
        // serves as bottom-right.
        const UIVertex& b0 = isVertical ? stream[i + 1] : stream[i + 4];
        const UIVertex& c0 = isVertical ? stream[i + 4] : stream[i + 1];
        const UIVertex& d0 = isVertical ? stream[i + 3] : stream[i + 2];
        UIVertex A = a0, B = b0, C = c0, D = d0;
        float edgeTime = 0;  // where A and B now lie between the edges
        for (size_t k = 0; k < keys.size(); ++k) {
            const Gradient::Key& key = keys[k];
            if (k == 0) {
                A.color = tinted(a0.color, key.color);
                B.color = tinted(b0.color, key.color);
            } else if (k == keys.size() - 1) {
                // The last band runs to the character's edge whatever the last key's time is, just
                // as the first starts at the opposite edge.
                C.color = tinted(c0.color, key.color);
                D.color = tinted(d0.color, key.color);
                out.insert(out.end(), {A, B, D, D, C, A});
            } else {
                // The key's time over the part of the character still left,
                // so that every band ends at its own key's time.
                float time = std::clamp(key.time, 0.0f, 1.0f);
                float left = 1 - edgeTime;
                // For keys at 0.25 and 0.5, the second cut has 0.75 left and t = 1/3, which lands
                // at 0.25 + 0.25 = 0.5 of the whole character.
                float t = left > 0 ? (time - edgeTime) / left : 1;
                UIVertex E = lerp(B, D, t);
                UIVertex F = lerp(A, C, t);
                Color at = gradientColor.evaluate(time);
                // Replaces the colour lerp() blended, which came from corners already tinted;
                // starting from the original corners keeps the tint from being applied twice.
                E.color = tinted(mix(b0.color, d0.color, time), at);
                F.color = tinted(mix(a0.color, c0.color, time), at);
                out.insert(out.end(), {A, B, E, E, F, A});
                // The next band starts on this one's end, so the two share an edge without a gap.
                A = F;
                B = E;
                edgeTime = time;
            }
        }
    }
    return out;
}

void TextGradientColor::OnEnable() {
    // Taken only the first time: later the text carries the gradient's colour, and reading it
    // again would multiply the gradient into itself.
    if (!started_)
        if (auto* text = gameObject()->getComponent<Text>()) ownTextColor_ = text->color;
    started_ = true;
    LateUpdate();
}

void TextGradientColor::LateUpdate() {
    auto* text = gameObject()->getComponent<Text>();
    if (!text || !started_) return;
    auto drawn = [this](float t) {
        Color c = gradientColor.evaluate(t);
        if (!multiplyTextColor) return c;
        // Uses the same byte product as the mesh, so both round alike.
        Color32 m = multiply(Color32::from(ownTextColor_), Color32::from(c));
        return Color{unit(m.r), unit(m.g), unit(m.b), unit(m.a)};
    };
    if (isVertical) {
        text->color = drawn(0);
        text->bottomColor = drawn(1);
    } else {
        text->color = drawn(0.5f);
        // Removes the bottom colour a vertical gradient may have set earlier.
        text->bottomColor.reset();
    }
}

}  // namespace zs
