/*
 * Turns scene file JSON into a `SceneDescription`, or into nothing if any part of it is wrong.
 * `parse` checks the header first, then walks the node tree recursively, then reads the timeline
 * with its tracks, keys and events. Tables map the names used in files to enum values, easing
 * curves and per-type reader functions. Every JSON object gets its own `JsonObjectReader`, whose
 * failed state is checked once its members are read and passed up as false or null. Output
 * structures may be half filled on failure, which is harmless because `parse` then drops the whole
 * scene.
 */
#include "engine/timeline/SceneFileParser.h"

#include <algorithm>
#include <array>
#include <utility>

#include <rapidjson/document.h>

#include "engine/base/NamedValue.h"
#include "engine/timeline/JsonObjectReader.h"

namespace engine {
namespace {

// Format and version must match exactly, so a file with version 2 is refused, not read in part.
constexpr std::string_view kFormat = "slots-scene";
constexpr int kVersion = 1;

// "linear" and "constant" are missing here on purpose: `readEase` handles them before it looks in
// this table.
constexpr std::array kEases{
    NamedValue<easing::Curve>{"sineIn", easing::sineIn},
    NamedValue<easing::Curve>{"sineOut", easing::sineOut},
    NamedValue<easing::Curve>{"sineInOut", easing::sineInOut},
    NamedValue<easing::Curve>{"quadIn", easing::quadIn},
    NamedValue<easing::Curve>{"quadOut", easing::quadOut},
    NamedValue<easing::Curve>{"quadInOut", easing::quadInOut},
    NamedValue<easing::Curve>{"expoIn", easing::expoIn},
    NamedValue<easing::Curve>{"expoOut", easing::expoOut},
    NamedValue<easing::Curve>{"expoInOut", easing::expoInOut},
    NamedValue<easing::Curve>{"circleIn", easing::circleIn},
    NamedValue<easing::Curve>{"circleOut", easing::circleOut},
    NamedValue<easing::Curve>{"circleInOut", easing::circleInOut},
    NamedValue<easing::Curve>{"backIn", easing::backIn},
    NamedValue<easing::Curve>{"backOut", easing::backOut},
    NamedValue<easing::Curve>{"backInOut", easing::backInOut},
    NamedValue<easing::Curve>{"elasticIn", easing::elasticIn},
    NamedValue<easing::Curve>{"elasticOut", easing::elasticOut},
    NamedValue<easing::Curve>{"elasticInOut", easing::elasticInOut},
    NamedValue<easing::Curve>{"bounceIn", easing::bounceIn},
    NamedValue<easing::Curve>{"bounceOut", easing::bounceOut},
    NamedValue<easing::Curve>{"bounceInOut", easing::bounceInOut},
};

// Looks names up in `table`.
template <typename T, std::size_t N>
auto inTable(const std::array<NamedValue<T>, N>& table) {
    // The lambda keeps a reference to the table, so the table must outlive it; the ones passed
    // here are constants at namespace scope.
    return [&table](std::string_view name) { return valueNamed(table, name); };
}

// As the plain `readNamed`, for a member that the description keeps optional.
template <typename T, typename LookUp>
void readNamed(JsonObjectReader& reader, std::string_view key, LookUp lookUp,
               std::optional<T>& out) {
    // The presence test keeps `out` empty for an absent member. Calling with a plain `value` then
    // selects the non-optional overload.
    if (reader.has(key)) {
        T value{};
        readNamed(reader, key, lookUp, value);
        out = value;
    }
}

constexpr std::array kHorizontalAlignments{
    NamedValue<TextHAlignment>{"left", TextHAlignment::Left},
    NamedValue<TextHAlignment>{"center", TextHAlignment::Center},
    NamedValue<TextHAlignment>{"right", TextHAlignment::Right},
};

constexpr std::array kVerticalAlignments{
    NamedValue<TextVAlignment>{"top", TextVAlignment::Top},
    NamedValue<TextVAlignment>{"center", TextVAlignment::Center},
    NamedValue<TextVAlignment>{"bottom", TextVAlignment::Bottom},
};

constexpr std::array kPlaybacks{
    NamedValue<NestedPlayback>{"loop", NestedPlayback::Loop},
    NamedValue<NestedPlayback>{"once", NestedPlayback::Once},
    NamedValue<NestedPlayback>{"pause", NestedPlayback::Pause},
};

// The property also decides how `readKeyValue` reads a key, so a new entry needs a case in that
// switch.
constexpr std::array kProperties{
    NamedValue<TrackProperty>{"position", TrackProperty::Position},
    NamedValue<TrackProperty>{"scale", TrackProperty::Scale},
    NamedValue<TrackProperty>{"rotation", TrackProperty::Rotation},
    NamedValue<TrackProperty>{"opacity", TrackProperty::Opacity},
    NamedValue<TrackProperty>{"color", TrackProperty::Color},
    NamedValue<TrackProperty>{"visible", TrackProperty::Visible},
    NamedValue<TrackProperty>{"picture", TrackProperty::Picture},
};

// Serves every string that must be present and non-empty, file names included. An absent member is
// caught only because `out` is still empty, so pass a field without a default.
void requirePicture(JsonObjectReader& reader, std::string_view key, std::string& out) {
    reader.read(key, out);
    if (out.empty()) {
        reader.fail();
    }
}

NodeTypeProperties readSprite(JsonObjectReader& reader) {
    SpriteProperties sprite;
    requirePicture(reader, "picture", sprite.picture);
    reader.read("flipX", sprite.flipX);
    reader.read("flipY", sprite.flipY);
    return sprite;
}

NodeTypeProperties readNineSlice(JsonObjectReader& reader) {
    NineSliceProperties nineSlice;
    requirePicture(reader, "picture", nineSlice.picture);
    reader.read("capInsets", nineSlice.capInsets);
    return nineSlice;
}

NodeTypeProperties readLabel(JsonObjectReader& reader) {
    LabelProperties label;
    reader.read("text", label.text);
    reader.read("font", label.font);
    reader.read("fontSize", label.fontSize);
    reader.read("textColor", label.textColor);
    reader.read("outlineColor", label.outlineColor);
    reader.read("outlineWidth", label.outlineWidth);
    reader.read("dimensions", label.dimensions);
    readNamed(reader, "hAlign", inTable(kHorizontalAlignments), label.hAlign);
    readNamed(reader, "vAlign", inTable(kVerticalAlignments), label.vAlign);
    // Checked after the reads, so the rule covers the defaults too. A font size of 0 fails, while
    // an outline width of 0 is fine.
    if (label.fontSize <= 0.0f || label.outlineWidth < 0.0f) {
        reader.fail();
    }
    return label;
}

NodeTypeProperties readCharMapLabel(JsonObjectReader& reader) {
    CharMapLabelProperties label;
    // Read as a string because JSON has no character type; "0" stands in when the member is
    // absent.
    std::string firstChar = "0";
    reader.read("text", label.text);
    requirePicture(reader, "charMap", label.charMap);
    reader.read("glyphWidth", label.glyphWidth);
    reader.read("glyphHeight", label.glyphHeight);
    reader.read("firstChar", firstChar);
    // The glyph sizes start at 0, so leaving either out fails here. The length counts bytes: "A"
    // passes, but "é" takes two bytes in UTF-8 and fails.
    if (label.glyphWidth <= 0 || label.glyphHeight <= 0 || firstChar.size() != 1) {
        reader.fail();
    }
    // An empty string has already failed the reader, so this fallback never reaches a finished
    // scene.
    label.firstChar = firstChar.empty() ? '0' : firstChar[0];
    return label;
}

NodeTypeProperties readButton(JsonObjectReader& reader) {
    ButtonProperties button;
    // Plain reads, so a button may leave out any of its pictures.
    reader.read("normal", button.normal);
    reader.read("highlighted", button.highlighted);
    reader.read("disabled", button.disabled);
    reader.read("capInsets", button.capInsets);
    reader.read("title", button.title);
    reader.read("titleFont", button.titleFont);
    reader.read("titleSize", button.titleSize);
    reader.read("titleColor", button.titleColor);
    reader.read("zoomOnTouchDown", button.zoomOnTouchDown);
    reader.read("enabled", button.enabled);
    if (button.titleSize <= 0.0f) {
        reader.fail();
    }
    return button;
}

NodeTypeProperties readParticle(JsonObjectReader& reader) {
    ParticleProperties particle;
    requirePicture(reader, "file", particle.file);
    readNamed(reader, "positionType", ParticleConfig::positionTypeNamed, particle.positionType);
    reader.read("autoRemove", particle.autoRemove);
    return particle;
}

NodeTypeProperties readSceneFile(JsonObjectReader& reader) {
    SceneFileProperties nested;
    requirePicture(reader, "file", nested.file);
    readNamed(reader, "play", inTable(kPlaybacks), nested.play);
    return nested;
}

NodeTypeProperties readPanel(JsonObjectReader& reader) {
    PanelProperties panel;
    reader.read("filled", panel.filled);
    return panel;
}

// Has nothing to read, but takes the reader so that it fits `TypeReader`.
NodeTypeProperties readPlainNode(JsonObjectReader& /*reader*/) {
    return PlainNodeProperties{};
}

using TypeReader = NodeTypeProperties (*)(JsonObjectReader& reader);

// The type names a file may use. A new type needs an entry here, a reader function and an
// alternative in `NodeTypeProperties`.
constexpr std::array kTypes{
    NamedValue<TypeReader>{"Node", readPlainNode},
    NamedValue<TypeReader>{"Panel", readPanel},
    NamedValue<TypeReader>{"Sprite", readSprite},
    NamedValue<TypeReader>{"NineSlice", readNineSlice},
    NamedValue<TypeReader>{"Label", readLabel},
    NamedValue<TypeReader>{"CharMapLabel", readCharMapLabel},
    NamedValue<TypeReader>{"Button", readButton},
    NamedValue<TypeReader>{"Particle", readParticle},
    NamedValue<TypeReader>{"SceneFile", readSceneFile},
};

// Reports nothing itself: errors gather in the reader, and `parseNode` checks them afterwards.
void readCommonMembers(JsonObjectReader& reader, NodeDescription& node) {
    reader.read("name", node.name);
    reader.read("tag", node.tag);
    reader.read("position", node.position);
    reader.read("anchor", node.anchor);
    reader.read("size", node.size);
    // Takes one number for both axes as well as a pair, so 0.5 and [0.5, 0.5] mean the same.
    reader.readScale("scale", node.scale);
    reader.read("rotation", node.rotation);
    reader.read("zOrder", node.zOrder);
    reader.read("visible", node.visible);
    reader.read("color", node.color);
    reader.readByte("opacity", node.opacity);
    reader.read("cascadeColor", node.cascadeColor);
    reader.read("cascadeOpacity", node.cascadeOpacity);
    readNamed(reader, "blend", BlendFunc::named, node.blend);
    reader.read("touchEnabled", node.touchEnabled);
    reader.read("swallowTouches", node.swallowTouches);
}

// Fills `node` and its subtree depth first, and stops at the first error. The JSON parser accepts
// any nesting, so the depth limit is what bounds this recursion; the root has depth 0.
bool parseNode(const rapidjson::Value& value, int depth, NodeDescription& node) {
    if (!value.IsObject() || depth > SceneFileParser::kMaxTreeDepth) {
        return false;
    }
    JsonObjectReader reader(value);
    std::string type;
    reader.read("type", type);
    // A missing type leaves the string empty, which matches no entry, so every node has to name
    // its type.
    const std::optional<TypeReader> readType = valueNamed(kTypes, type);
    if (!readType) {
        return false;
    }
    node.properties = (*readType)(reader);
    readCommonMembers(reader, node);
    // One check covers the type name, the type's own members and the common ones, since all were
    // read through the same reader.
    if (!reader.ok()) {
        return false;
    }
    const rapidjson::Value* children = reader.member("children");
    // No children member means a leaf, which is valid; a member that is not an array is an error.
    if (!children) {
        return true;
    }
    if (!children->IsArray()) {
        return false;
    }
    // Sized once before the loop, so the reference handed to each recursive call stays valid.
    node.children.resize(children->Size());
    for (rapidjson::SizeType index = 0; index < children->Size(); ++index) {
        if (!parseNode((*children)[index], depth + 1, node.children[index])) {
            return false;
        }
    }
    return true;
}

// Stores the value in the part of the key that suits the property: `numbers`, `flag` or `picture`.
void readKeyValue(JsonObjectReader& reader, TrackProperty property, KeyFrame& key) {
    // The typed reads accept an absent member silently, so presence is tested here; otherwise a
    // key without a value would pass with a default. The test is for presence only, so a value of
    // false is fine.
    if (!reader.has("value")) {
        reader.fail();
        return;
    }
    switch (property) {
        case TrackProperty::Position: {
            Vec2 position;
            reader.read("value", position);
            key.numbers[0] = position.x;
            key.numbers[1] = position.y;
            break;
        }
        case TrackProperty::Scale: {
            Vec2 scale;
            reader.readScale("value", scale);
            key.numbers[0] = scale.x;
            key.numbers[1] = scale.y;
            break;
        }
        case TrackProperty::Rotation:
        case TrackProperty::Opacity:
            reader.read("value", key.numbers[0]);
            // Rotation shares this read but has no limits; opacity must lie in 0-255.
            if (property == TrackProperty::Opacity &&
                (key.numbers[0] < 0.0f || key.numbers[0] > 255.0f)) {
                reader.fail();
            }
            break;
        case TrackProperty::Color: {
            Color3B color;
            reader.read("value", color);
            // Channels keep their 0-255 scale, one per slot.
            key.numbers[0] = color.r;
            key.numbers[1] = color.g;
            key.numbers[2] = color.b;
            break;
        }
        case TrackProperty::Visible:
            reader.read("value", key.flag);
            break;
        case TrackProperty::Picture:
            requirePicture(reader, "value", key.picture);
            break;
    }
}

void readEase(JsonObjectReader& reader, KeyFrame& key) {
    std::string ease = "linear";
    reader.read("ease", ease);
    // Also the case when the member is absent: the key keeps the curve and flag it was made with.
    if (ease == "linear") {
        return;
    }
    if (ease == "constant") {
        // Marked by a flag and not by a curve, so `key.curve` stays as it was.
        key.constant = true;
        return;
    }
    const std::optional<easing::Curve> curve = valueNamed(kEases, ease);
    if (!curve) {
        reader.fail();
        return;
    }
    key.curve = *curve;
}

// `previous` is the frame of the key before this one, or -1 for the first.
bool parseKey(const rapidjson::Value& value, TrackProperty property, int duration, int previous,
              KeyFrame& key) {
    if (!value.IsObject()) {
        return false;
    }
    JsonObjectReader reader(value);
    // Stays -1 when the member is absent. As `previous` is at least -1, the test below then
    // rejects the key.
    key.frame = -1;
    reader.read("frame", key.frame);
    readKeyValue(reader, property, key);
    readEase(reader, key);
    // Frames must rise strictly and end within the duration: with duration 60, the frames 0, 30,
    // 60 pass, while 0, 30, 30 fails at the third key and 0, 61 at the second.
    return reader.ok() && key.frame > previous && key.frame <= duration;
}

bool parseTrack(const rapidjson::Value& value, int duration, TrackDescription& track) {
    if (!value.IsObject()) {
        return false;
    }
    JsonObjectReader reader(value);
    reader.read("target", track.targetPath);
    // Without this test an absent property would silently keep the track's default one.
    if (!reader.has("property")) {
        return false;
    }
    readNamed(reader, "property", inTable(kProperties), track.property);
    const rapidjson::Value* keys = reader.member("keys");
    // The reader is checked before any key is parsed, because the property decides how key values
    // are read. A track needs at least one key.
    if (!reader.ok() || !keys || !keys->IsArray() || keys->Empty()) {
        return false;
    }
    track.keys.resize(keys->Size());
    // One below the first valid frame, so a first key at frame 0 is accepted.
    int previous = -1;
    for (rapidjson::SizeType index = 0; index < keys->Size(); ++index) {
        if (!parseKey((*keys)[index], track.property, duration, previous, track.keys[index])) {
            return false;
        }
        // Set only after the key has passed, so each key is compared with a valid frame.
        previous = track.keys[index].frame;
    }
    return true;
}

bool parseEvent(const rapidjson::Value& value, int duration, FrameEventDescription& event) {
    if (!value.IsObject()) {
        return false;
    }
    JsonObjectReader reader(value);
    // An absent frame stays -1 and fails the range test below. Unlike keys, events may share a
    // frame or come in any order; `parseTimeline` sorts them.
    event.frame = -1;
    reader.read("frame", event.frame);
    reader.read("name", event.name);
    return reader.ok() && event.frame >= 0 && event.frame <= duration;
}

// Runs `parse` on each element of an optional array and stops at the first failure. `array` is
// null when the member is absent, which counts as success and leaves `out` as it is.
template <typename T, typename Parse>
bool parseArray(const rapidjson::Value* array, std::vector<T>& out, Parse parse) {
    if (!array) {
        return true;
    }
    if (!array->IsArray()) {
        return false;
    }
    out.resize(array->Size());
    for (rapidjson::SizeType index = 0; index < array->Size(); ++index) {
        if (!parse((*array)[index], out[index])) {
            return false;
        }
    }
    return true;
}

// Null means a broken timeline, not an absent one; the caller tests for absence first.
std::shared_ptr<const TimelineDescription> parseTimeline(const rapidjson::Value& value) {
    if (!value.IsObject()) {
        return nullptr;
    }
    JsonObjectReader reader(value);
    auto timeline = std::make_shared<TimelineDescription>();
    // Makes the duration mandatory, as an absent one stays negative and is refused below. A
    // duration or speed of 0 is allowed.
    timeline->duration = -1;
    reader.read("duration", timeline->duration);
    reader.read("speed", timeline->speed);
    if (!reader.ok() || timeline->duration < 0 || timeline->speed < 0.0f) {
        return nullptr;
    }
    // Copied out so that the lambdas below can capture it and hold every key and event to the same
    // limit.
    const int duration = timeline->duration;
    const bool tracksOk =
        parseArray(reader.member("tracks"), timeline->tracks,
                   [duration](const rapidjson::Value& track, TrackDescription& out) {
                       return parseTrack(track, duration, out);
                   });
    const bool eventsOk =
        parseArray(reader.member("events"), timeline->events,
                   [duration](const rapidjson::Value& event, FrameEventDescription& out) {
                       return parseEvent(event, duration, out);
                   });
    if (!tracksOk || !eventsOk) {
        return nullptr;
    }
    // Sorted by frame, with events of the same frame kept in file order: A at 30, B at 10 and C at
    // 30 become B, A, C.
    std::stable_sort(timeline->events.begin(), timeline->events.end(),
                     [](const FrameEventDescription& a, const FrameEventDescription& b) {
                         return a.frame < b.frame;
                     });
    return timeline;
}

bool readHeader(JsonObjectReader& reader, SceneDescription& scene) {
    std::string format;
    // Starts at a value that is not `kVersion`, so a file without a version is refused.
    int version = 0;
    reader.read("format", format);
    reader.read("version", version);
    // The list of sheets may be absent, but each entry has to be a non-empty string.
    const bool sheetsOk = parseArray(reader.member("spriteSheets"), scene.spriteSheets,
                                     [](const rapidjson::Value& sheet, std::string& out) {
                                         if (!sheet.IsString()) {
                                             return false;
                                         }
                                         out.assign(sheet.GetString(), sheet.GetStringLength());
                                         return !out.empty();
                                     });
    return reader.ok() && sheetsOk && format == kFormat && version == kVersion;
}

}  // namespace

std::optional<SceneDescription> SceneFileParser::parse(std::string_view json) {
    rapidjson::Document document;
    // Iterative parsing: a deeply nested file cannot exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (document.HasParseError() || !document.IsObject()) {
        return std::nullopt;
    }
    // The reader refers to `document`, and the values it returns point into it, so none may
    // outlive this function. The scene keeps copies of the strings.
    JsonObjectReader reader(document);
    SceneDescription scene;
    const rapidjson::Value* root = reader.member("root");
    // The order matters: the header is checked before the tree is walked, and `root` is tested for
    // null before it is dereferenced.
    if (!readHeader(reader, scene) || !root || !parseNode(*root, 0, scene.root)) {
        return std::nullopt;
    }
    // A file without a timeline is valid and leaves the pointer null, but one that is present and
    // broken fails the whole scene.
    if (const rapidjson::Value* timeline = reader.member("timeline")) {
        scene.timeline = parseTimeline(*timeline);
        if (!scene.timeline) {
            return std::nullopt;
        }
    }
    return scene;
}

}  // namespace engine
