#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

#include "engine/base/Color3B.h"
#include "engine/base/Color4B.h"
#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {

// Reads the optional members of one JSON object into typed fields. An absent member leaves
// its field as it is; a member of the wrong type or out of range marks the reader failed, so a
// caller reads every member and checks `ok()` once.
class JsonObjectReader {
public:
    explicit JsonObjectReader(const rapidjson::Value& object) : object_(object) {}

    bool ok() const { return ok_; }
    void fail() { ok_ = false; }
    bool has(std::string_view key) const;
    // The member, or null when absent.
    const rapidjson::Value* member(std::string_view key) const;

    void read(std::string_view key, float& out);
    void read(std::string_view key, int& out);
    void read(std::string_view key, bool& out);
    void read(std::string_view key, std::string& out);
    // [x, y].
    void read(std::string_view key, Vec2& out);
    void read(std::string_view key, Size& out);
    // [x, y, w, h].
    void read(std::string_view key, Rect& out);
    // [r, g, b], integers 0-255.
    void read(std::string_view key, Color3B& out);
    // [r, g, b, a].
    void read(std::string_view key, Color4B& out);
    // 0-255.
    void readByte(std::string_view key, std::uint8_t& out);
    // A number for both axes or [x, y].
    void readScale(std::string_view key, Vec2& out);

    template <typename T>
    void read(std::string_view key, std::optional<T>& out) {
        if (has(key)) {
            T value{};
            read(key, value);
            out = value;
        }
    }

private:
    // The member as an array of `count` numbers, or null (failing when present but wrong).
    const rapidjson::Value* numberArray(std::string_view key, rapidjson::SizeType count);
    bool channels(std::string_view key, rapidjson::SizeType count, std::uint8_t* out);

    const rapidjson::Value& object_;
    bool ok_ = true;
};

}  // namespace engine
