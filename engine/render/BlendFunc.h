#pragma once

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

    constexpr bool operator==(const BlendFunc& other) const = default;
};

}  // namespace engine
