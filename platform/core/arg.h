#pragma once

#include <string>
#include <variant>

#include "platform/core/math.h"

namespace zs {

// The one argument of an operation called by name (an effect at a world
// position, an animation event's number or text).
struct Arg {
    std::variant<std::monostate, int, float, Vec3, std::string> value;

    Arg() = default;
    Arg(int v) : value(v) {}
    Arg(float v) : value(v) {}
    Arg(Vec3 v) : value(v) {}
    Arg(std::string v) : value(std::move(v)) {}
    Arg(const char* v) : value(std::string(v)) {}

    bool empty() const { return std::holds_alternative<std::monostate>(value); }
    float asFloat() const {
        if (auto* f = std::get_if<float>(&value)) return *f;
        if (auto* i = std::get_if<int>(&value)) return static_cast<float>(*i);
        return 0;
    }
    int asInt() const {
        if (auto* i = std::get_if<int>(&value)) return *i;
        if (auto* f = std::get_if<float>(&value)) return static_cast<int>(*f);
        return 0;
    }
    Vec3 asVec3() const {
        if (auto* v = std::get_if<Vec3>(&value)) return *v;
        return {};
    }
    std::string asString() const {
        if (auto* s = std::get_if<std::string>(&value)) return *s;
        return {};
    }
};

}  // namespace zs
