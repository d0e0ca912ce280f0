/*
 * Plain data that carries a node tree from the scene file parser to the code that builds nodes.
 * Every node holds the members common to all types plus one variant for the members of its own
 * type, and owns its children by value. The initialisers double as the file format's defaults,
 * because the parser leaves a field untouched when its member is absent; changing one changes how
 * existing files load.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/Color3B.h"
#include "engine/base/Color4B.h"
#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/ParticleConfig.h"
#include "engine/text/TextAlignment.h"

namespace engine {

// The members of each node type of a scene file (docs/formats.md, "Scene files").
struct PlainNodeProperties {};

struct PanelProperties {
    bool filled = false;
};

struct SpriteProperties {
    std::string picture;
    bool flipX = false;
    bool flipY = false;
};

struct NineSliceProperties {
    std::string picture;
    std::optional<Rect> capInsets;  // the middle third when absent
};

struct LabelProperties {
    std::string text;
    std::string font = "PingFangSC-Regular";
    float fontSize = 24.0f;
    Color4B textColor;
    Color4B outlineColor{0, 0, 0, 255};
    float outlineWidth = 0.0f;
    Size dimensions;
    TextHAlignment hAlign = TextHAlignment::Left;
    TextVAlignment vAlign = TextVAlignment::Top;
};

struct CharMapLabelProperties {
    std::string text;
    std::string charMap;
    int glyphWidth = 0;
    int glyphHeight = 0;
    // A single byte, so the parser accepts only one-byte strings for it.
    char firstChar = '0';
};

struct ButtonProperties {
    // The parser requires none of the three pictures, unlike the picture of a sprite or
    // nine-slice.
    std::string normal;
    std::string highlighted;
    std::string disabled;
    std::optional<Rect> capInsets;
    std::string title;
    std::string titleFont = "PingFangSC-Regular";
    float titleSize = 24.0f;
    Color4B titleColor;
    bool zoomOnTouchDown = true;
    bool enabled = true;
};

struct ParticleProperties {
    std::string file;
    // Optional, so that a file that says nothing can be told from one that names a type.
    std::optional<ParticleConfig::PositionType> positionType;
    bool autoRemove = true;
};

// What a scene file node asks of the nested file's timeline; the parser maps "loop", "once" and
// "pause" to these.
enum class NestedPlayback { Loop, Once, Pause };

struct SceneFileProperties {
    std::string file;
    NestedPlayback play = NestedPlayback::Loop;
};

using NodeTypeProperties =
    std::variant<PlainNodeProperties, PanelProperties, SpriteProperties, NineSliceProperties,
                 LabelProperties, CharMapLabelProperties, ButtonProperties, ParticleProperties,
                 SceneFileProperties>;

// One node of a scene file's tree with the members common to every type; absent optional
// members keep the built node's own defaults.
struct NodeDescription {
    // A default-made description holds PlainNodeProperties, the variant's first alternative.
    NodeTypeProperties properties;
    std::string name;
    int tag = -1;
    Vec2 position;
    std::optional<Vec2> anchor;
    std::optional<Size> size;
    // Starts at one, so a file without a scale keeps the natural size.
    Vec2 scale{1.0f, 1.0f};
    float rotation = 0.0f;
    int zOrder = 0;
    bool visible = true;
    Color3B color;
    std::uint8_t opacity = 255;
    bool cascadeColor = false;
    bool cascadeOpacity = false;
    std::optional<BlendFunc> blend;
    bool touchEnabled = false;
    bool swallowTouches = true;
    // Held by value, so copying a description copies its whole subtree.
    std::vector<NodeDescription> children;
};

}  // namespace engine
