#include "protocol/ParameterCodec.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace protocol {

namespace {

// Iterative parsing keeps deeply nested hostile input off the call stack.
constexpr unsigned kRequestParseFlags =
    rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;

void writeString(rapidjson::Writer<rapidjson::StringBuffer>& writer, std::string_view text) {
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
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
    for (const auto& member : document.GetObject()) {
        if (!member.value.IsString() ||
            !parameters.emplace(toString(member.name), toString(member.value)).second) {
            return std::nullopt;
        }
    }
    return parameters;
}

}  // namespace protocol
