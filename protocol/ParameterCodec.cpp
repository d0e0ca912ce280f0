#include "protocol/ParameterCodec.h"

#include <rapidjson/document.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace protocol {

namespace {

// Iterative parsing keeps deeply nested hostile input off the call stack.
constexpr unsigned kRequestParseFlags = rapidjson::kParseIterativeFlag;

void writeString(rapidjson::Writer<rapidjson::StringBuffer>& writer, std::string_view text) {
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

// Discards what the validator copies; only the verdict matters.
struct NullOutput {
    using Ch = char;
    void Put(char) {}  // NOLINT(readability-identifier-naming): RapidJSON names it
};

// Checked on the decoded text so that escapes count too: RapidJSON 1.1.0 turns an escaped lone
// low surrogate ("\udc00") into bytes that are not UTF-8.
bool isValidUtf8(const rapidjson::Value& text) {
    rapidjson::MemoryStream stream(text.GetString(), text.GetStringLength());
    NullOutput output;
    while (stream.Tell() < text.GetStringLength()) {
        if (!rapidjson::UTF8<>::Validate(stream, output)) {
            return false;
        }
    }
    return true;
}

std::string toString(const rapidjson::Value& value) {
    return std::string(value.GetString(), value.GetStringLength());
}

}  // namespace

std::string ParameterCodec::encode(const ParameterMap& parameters) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& [key, value] : parameters) {
        writeString(writer, key);
        writeString(writer, value);
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::optional<ParameterMap> ParameterCodec::decode(std::string_view json) {
    rapidjson::Document document;
    document.Parse<kRequestParseFlags>(json.data(), json.size());
    if (document.HasParseError() || !document.IsObject()) {
        return std::nullopt;
    }
    ParameterMap parameters;
    // Indexed rather than a range loop: RapidJSON's iterator comparisons are ambiguous in C++20.
    const auto members = document.MemberBegin();
    for (rapidjson::SizeType i = 0; i < document.MemberCount(); ++i) {
        const auto& member = members[i];
        if (!member.value.IsString() || !isValidUtf8(member.name) || !isValidUtf8(member.value) ||
            !parameters.emplace(toString(member.name), toString(member.value)).second) {
            return std::nullopt;
        }
    }
    return parameters;
}

}  // namespace protocol
