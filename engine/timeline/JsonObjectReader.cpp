/*
 * Backs the typed reads of one JSON object. Each read looks its key up through `member`, checks
 * the type and range, and then either writes the field or calls `fail`. An absent key does
 * neither, so the caller's defaults survive. Arrays go through `numberArray` or `channels`, which
 * check the whole array before the caller's field is touched. The failed state is only ever set,
 * never cleared, so one `ok` check after many reads covers them all.
 */
#include "engine/timeline/JsonObjectReader.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

// FindMember works on JSON objects only, so the reader must be built over an object; the parser
// tests IsObject before it makes one.
rapidjson::Value::ConstMemberIterator find(const rapidjson::Value& object, std::string_view key) {
    // The key is wrapped with its length, so it needs no terminating zero and is not copied.
    return object.FindMember(rapidjson::Value(
        rapidjson::StringRef(key.data(), static_cast<rapidjson::SizeType>(key.size()))));
}

// The type test comes first because GetDouble may only be called on a number.
bool isFiniteNumber(const rapidjson::Value& value) {
    return value.IsNumber() && std::isfinite(value.GetDouble());
}

float toFloat(const rapidjson::Value& value) {
    return static_cast<float>(value.GetDouble());
}

}  // namespace

// A member whose value is JSON null counts as present, so a typed read of it fails instead of
// keeping the default.
const rapidjson::Value* JsonObjectReader::member(std::string_view key) const {
    const auto found = find(object_, key);
    return found == object_.MemberEnd() ? nullptr : &found->value;
}

bool JsonObjectReader::has(std::string_view key) const {
    return member(key) != nullptr;
}

void JsonObjectReader::read(std::string_view key, float& out) {
    if (const rapidjson::Value* value = member(key)) {
        // The double is compared with the float range before it is narrowed: 1e39 is finite as a
        // double but above the float maximum of about 3.4e38, so it fails.
        if (isFiniteNumber(*value) &&
            std::abs(value->GetDouble()) <= std::numeric_limits<float>::max()) {
            out = toFloat(*value);
        } else {
            fail();
        }
    }
}

void JsonObjectReader::read(std::string_view key, int& out) {
    if (const rapidjson::Value* value = member(key)) {
        // IsInt refuses 3.0, which is stored as a double, and 3000000000, which does not fit 32
        // bits.
        if (value->IsInt()) {
            out = value->GetInt();
        } else {
            fail();
        }
    }
}

void JsonObjectReader::read(std::string_view key, bool& out) {
    if (const rapidjson::Value* value = member(key)) {
        if (value->IsBool()) {
            out = value->GetBool();
        } else {
            fail();
        }
    }
}

void JsonObjectReader::read(std::string_view key, std::string& out) {
    if (const rapidjson::Value* value = member(key)) {
        if (value->IsString()) {
            // The explicit length keeps text that holds an escaped zero character whole.
            out.assign(value->GetString(), value->GetStringLength());
        } else {
            fail();
        }
    }
}

// Null means absent or wrong, and callers leave their field alone in both cases; only the wrong
// one marks the reader failed.
const rapidjson::Value* JsonObjectReader::numberArray(std::string_view key,
                                                      rapidjson::SizeType count) {
    const rapidjson::Value* value = member(key);
    if (!value) {
        return nullptr;
    }
    if (!value->IsArray() || value->Size() != count) {
        fail();
        return nullptr;
    }
    for (const rapidjson::Value& element : value->GetArray()) {
        if (!isFiniteNumber(element)) {
            fail();
            return nullptr;
        }
    }
    return value;
}

void JsonObjectReader::read(std::string_view key, Vec2& out) {
    if (const rapidjson::Value* value = numberArray(key, 2)) {
        out = {toFloat((*value)[0]), toFloat((*value)[1])};
    }
}

void JsonObjectReader::read(std::string_view key, Size& out) {
    if (const rapidjson::Value* value = numberArray(key, 2)) {
        const float width = toFloat((*value)[0]);
        const float height = toFloat((*value)[1]);
        // Both sides are checked before the assignment, so [10, -1] leaves `out` as it was.
        if (width < 0.0f || height < 0.0f) {
            fail();
            return;
        }
        out = {width, height};
    }
}

void JsonObjectReader::read(std::string_view key, Rect& out) {
    if (const rapidjson::Value* value = numberArray(key, 4)) {
        out = {toFloat((*value)[0]), toFloat((*value)[1]), toFloat((*value)[2]),
               toFloat((*value)[3])};
    }
}

// `out` needs room for `count` bytes and may be partly written on failure: [255, 128, 300] stores
// two channels before it returns false. Callers therefore pass a local buffer and copy it only on
// true.
bool JsonObjectReader::channels(std::string_view key, rapidjson::SizeType count,
                                std::uint8_t* out) {
    const rapidjson::Value* value = member(key);
    if (!value) {
        return false;
    }
    if (!value->IsArray() || value->Size() != count) {
        fail();
        return false;
    }
    for (rapidjson::SizeType index = 0; index < count; ++index) {
        const rapidjson::Value& channel = (*value)[index];
        if (!channel.IsInt() || channel.GetInt() < 0 || channel.GetInt() > 255) {
            fail();
            return false;
        }
        out[index] = static_cast<std::uint8_t>(channel.GetInt());
    }
    return true;
}

void JsonObjectReader::read(std::string_view key, Color3B& out) {
    std::uint8_t rgb[3];
    if (channels(key, 3, rgb)) {
        out = {rgb[0], rgb[1], rgb[2]};
    }
}

void JsonObjectReader::read(std::string_view key, Color4B& out) {
    std::uint8_t rgba[4];
    if (channels(key, 4, rgba)) {
        out = {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
}

void JsonObjectReader::readByte(std::string_view key, std::uint8_t& out) {
    // Reading through an int lets the range be checked before narrowing, which would turn 300 into
    // 44. Starting from the current value makes an absent member a no-op.
    int value = out;
    read(key, value);
    if (value < 0 || value > 255) {
        fail();
        return;
    }
    out = static_cast<std::uint8_t>(value);
}

void JsonObjectReader::readScale(std::string_view key, Vec2& out) {
    const rapidjson::Value* value = member(key);
    // A plain 2 gives (2, 2). Anything else, an absent member included, is left to the [x, y]
    // read.
    if (value && value->IsNumber()) {
        float uniform = 1.0f;
        read(key, uniform);
        out = {uniform, uniform};
        return;
    }
    read(key, out);
}

}  // namespace engine
