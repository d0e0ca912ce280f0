/*
 * Converts between JSON text and the RecipeValue tree. Reading runs from parseFile() through
 * parse() to fromRapidJson(), which copies the parsed document into owned values, so the tree does
 * not depend on the parser's memory. toJson() goes the other way through write(). Objects are
 * sorted maps, so members come out in key order, whatever their order in the source, and equal
 * trees give equal text.
 */
#include "tools/contentgen/RecipeValue.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace contentgen {
namespace {

// Copies depth first. Integers become doubles as well, so those beyond 2^53 can lose their last
// digits; a JSON null ends up as the empty value.
RecipeValue fromRapidJson(const rapidjson::Value& value) {
    if (value.IsBool()) {
        return RecipeValue(value.GetBool());
    }
    if (value.IsNumber()) {
        return RecipeValue(value.GetDouble());
    }
    if (value.IsString()) {
        // The explicit length keeps strings that contain a zero character whole.
        return RecipeValue(std::string(value.GetString(), value.GetStringLength()));
    }
    if (value.IsArray()) {
        RecipeValue::Array array;
        array.reserve(value.Size());
        for (const rapidjson::Value& element : value.GetArray()) {
            array.push_back(fromRapidJson(element));
        }
        return RecipeValue(std::move(array));
    }
    if (value.IsObject()) {
        RecipeValue::Object object;
        for (const auto& member : value.GetObject()) {
            // emplace() keeps the first of two equal keys: {"a": 1, "a": 2} yields 1.
            object.emplace(std::string(member.name.GetString(), member.name.GetStringLength()),
                           fromRapidJson(member.value));
        }
        return RecipeValue(std::move(object));
    }
    return RecipeValue();
}

void write(const RecipeValue& value, rapidjson::Writer<rapidjson::StringBuffer>& writer) {
    if (value.isBool()) {
        writer.Bool(value.asBool());
    } else if (value.isNumber()) {
        // Whole numbers are written as integers: readers that ask for an integer want one.
        const double number = value.asNumber();
        // The bound lies just under 2^53, up to which a double holds whole numbers exactly. 3.0 is
        // written as 3, while 2.5 and 1e16 go to Double().
        if (std::floor(number) == number && std::abs(number) < 9.0e15) {
            writer.Int64(static_cast<std::int64_t>(number));
        } else {
            writer.Double(number);
        }
    } else if (value.isString()) {
        writer.String(value.asString().c_str(),
                      static_cast<rapidjson::SizeType>(value.asString().size()));
    } else if (value.isArray()) {
        writer.StartArray();
        for (const RecipeValue& element : value.asArray()) {
            write(element, writer);
        }
        writer.EndArray();
    } else if (value.isObject()) {
        writer.StartObject();
        for (const auto& [key, member] : value.asObject()) {
            writer.Key(key.c_str(), static_cast<rapidjson::SizeType>(key.size()));
            write(member, writer);
        }
        writer.EndObject();
    } else {
        writer.Null();
    }
}

}  // namespace

std::optional<RecipeValue> RecipeValue::parse(const std::string& text, std::string& error) {
    rapidjson::Document document;
    // Comments and trailing commas are accepted, though strict JSON forbids both.
    document.Parse<rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag>(
        text.c_str(), text.size());
    if (document.HasParseError()) {
        error = std::string(rapidjson::GetParseError_En(document.GetParseError())) + " at offset " +
                std::to_string(document.GetErrorOffset());
        return std::nullopt;
    }
    return fromRapidJson(document);
}

std::optional<RecipeValue> RecipeValue::parseFile(const std::string& path, std::string& error) {
    // Binary mode leaves line endings alone, so the offset in a parse error matches the bytes on
    // disk.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << file.rdbuf();
    std::optional<RecipeValue> value = parse(buffer.str(), error);
    if (!value) {
        error = path + ": " + error;
    }
    return value;
}

const RecipeValue* RecipeValue::find(std::string_view key) const {
    if (!isObject()) {
        return nullptr;
    }
    // The map's transparent comparator takes the string_view without building a string. The
    // returned pointer is good only while that member stays in the map.
    const auto found = asObject().find(key);
    return found == asObject().end() ? nullptr : &found->second;
}

std::string RecipeValue::stringOr(std::string_view key, const std::string& fallback) const {
    const RecipeValue* member = find(key);
    // A member of another type gives the fallback too, without an error.
    return member && member->isString() ? member->asString() : fallback;
}

bool RecipeValue::boolOr(std::string_view key, bool fallback) const {
    const RecipeValue* member = find(key);
    // Only true and false count: a member holding 1 gives the fallback.
    return member && member->isBool() ? member->asBool() : fallback;
}

std::string RecipeValue::toJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    write(*this, writer);
    return buffer.GetString();
}

}  // namespace contentgen
