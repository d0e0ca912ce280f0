/*
 * Parses JSON text into a RapidJSON document while counting its nesting, and gives out the root
 * only when it is an object. The constructor does all the parsing: the reader sends its events to
 * the handler, which forwards them to the document that builds the tree. A handler returning false
 * ends the parse with an error, so malformed text and too deep nesting both end with no root.
 */
#include "net/AnswerDocument.h"

#include <cstdint>

#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace {

// Hands the parse events on to the document and stops the parse once the nesting goes deeper
// than AnswerDocument::kMaxDepth.
class DepthBoundHandler {
public:
    explicit DepthBoundHandler(rapidjson::Document& document) : document_(document) {}

    // RapidJSON's handler interface names these.
    // NOLINTBEGIN(readability-identifier-naming)
    bool Null() { return document_.Null(); }
    bool Bool(bool value) { return document_.Bool(value); }
    bool Int(int value) { return document_.Int(value); }
    bool Uint(unsigned value) { return document_.Uint(value); }
    bool Int64(std::int64_t value) { return document_.Int64(value); }
    bool Uint64(std::uint64_t value) { return document_.Uint64(value); }
    bool Double(double value) { return document_.Double(value); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy) {
        return document_.RawNumber(text, length, copy);
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy) {
        return document_.String(text, length, copy);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) {
        return document_.Key(text, length, copy);
    }
    bool StartObject() { return enter() && document_.StartObject(); }
    bool EndObject(rapidjson::SizeType count) {
        // Leaves the level its start event entered, so siblings do not add up: [[],[]] reaches
        // depth 2, not 3.
        --depth_;
        return document_.EndObject(count);
    }
    bool StartArray() { return enter() && document_.StartArray(); }
    bool EndArray(rapidjson::SizeType count) {
        --depth_;
        return document_.EndArray(count);
    }
    // NOLINTEND(readability-identifier-naming)

private:
    // Counts before comparing, so level 64 passes and level 65 stops the parse before the document
    // sees it.
    bool enter() { return ++depth_ <= AnswerDocument::kMaxDepth; }

    rapidjson::Document& document_;
    std::size_t depth_ = 0;
};

}  // namespace

AnswerDocument::AnswerDocument(std::string_view json) {
    if (json.empty()) {
        return;
    }
    // The document is filled only when the whole text parsed; otherwise it stays null.
    const auto parse = [this, json](rapidjson::Document& document) {
        rapidjson::MemoryStream bytes(json.data(), json.size());
        // This stream skips a leading UTF-8 byte order mark, which the reader would take for an
        // invalid value.
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(bytes);
        DepthBoundHandler handler(document);
        rapidjson::Reader reader;
        // Text left over after the root value is a parse error too.
        parsed_ = !reader.Parse<rapidjson::kParseIterativeFlag>(stream, handler).IsError();
        return parsed_;
    };
    document_.Populate(parse);
}

std::optional<AnswerObject> AnswerDocument::root() const {
    if (!parsed_ || !document_.IsObject()) {
        return std::nullopt;
    }
    return AnswerObject(document_);
}
