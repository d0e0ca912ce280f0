#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/base/NamedValue.h"

namespace engine {

// Source and destination factors of the blend equation `src * source + dst * destination`.
struct BlendFunc {
    enum class Factor { Zero, One, SrcAlpha, OneMinusSrcAlpha, DstColor, OneMinusDstColor };

    Factor source = Factor::One;
    Factor destination = Factor::OneMinusSrcAlpha;

    // Pictures with premultiplied alpha, the engine's default for textures and colours.
    static constexpr BlendFunc alphaPremultiplied() {
        return {Factor::One, Factor::OneMinusSrcAlpha};
    }
    // Colours whose alpha has not been multiplied in.
    static constexpr BlendFunc alphaNonPremultiplied() {
        return {Factor::SrcAlpha, Factor::OneMinusSrcAlpha};
    }
    // Light effects: the source is added to what lies below.
    static constexpr BlendFunc additive() { return {Factor::SrcAlpha, Factor::One}; }
    // The source replaces what lies below.
    static constexpr BlendFunc disable() { return {Factor::One, Factor::Zero}; }
    // The blend that scene and particle files name "normal", "additive" or "multiply".
    static constexpr std::optional<BlendFunc> named(std::string_view name);

    constexpr bool operator==(const BlendFunc& other) const = default;
};

constexpr std::optional<BlendFunc> BlendFunc::named(std::string_view name) {
    constexpr std::array kNames{
        NamedValue<BlendFunc>{"normal", alphaPremultiplied()},
        NamedValue<BlendFunc>{"additive", {Factor::One, Factor::One}},
        NamedValue<BlendFunc>{"multiply", {Factor::DstColor, Factor::OneMinusSrcAlpha}},
    };
    return valueNamed(kNames, name);
}

}  // namespace engine
