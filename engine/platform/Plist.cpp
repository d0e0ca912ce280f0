/*
 * Converts between XML property lists and Value trees through a pugixml document. Reading starts
 * at the element inside plist and descends through readValue, which hands dictionaries and arrays
 * to readers that call it back one level deeper; a failure at any level makes the whole parse
 * return nullopt, so callers do not see a partial tree. Writing goes the other way: serializeWith
 * sets up the document, writeValue and writeMap fill it recursively, and the saved text gets a
 * last pass over its spelling.
 */
#include "engine/platform/Plist.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <pugixml.hpp>
#include <sstream>

namespace engine {
namespace {

// Deeper documents are refused rather than risking the stack on hostile input.
constexpr int kMaxDepth = 256;

constexpr const char* kDoctype =
    "plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"";

bool isSpace(char c) {
    // std::isspace is undefined for negative values other than EOF, and bytes of UTF-8 text are
    // negative where char is signed, hence the cast.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The character data of a scalar element; nullopt when it holds elements.
std::optional<std::string> textOf(const pugi::xml_node& node) {
    // The character data may come in several nodes, for instance plain text next to a CDATA
    // section, so the pieces are joined in order. An element without any gives an empty string,
    // not nullopt.
    std::string text;
    for (const auto& child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        } else if (child.type() == pugi::node_element) {
            return std::nullopt;
        }
    }
    return text;
}

// Decimal or 0x-hexadecimal, optionally signed, as CoreFoundation writes and accepts them.
std::optional<Value> parseInteger(std::string_view text) {
    text = trimmed(text);
    // The sign is taken off first because the digits are read as an unsigned number, which
    // from_chars does not accept with a sign, and because it stands before the 0x prefix: "-0x10"
    // becomes 10 in base 16 and ends as -16.
    bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        text.remove_prefix(1);
    }
    int base = 10;
    // A bare "0x" is too short to count as hexadecimal; it is read as decimal, stops at the x and
    // is refused below.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    std::uint64_t magnitude = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, magnitude, base);
    // from_chars stops quietly at the first character that is no digit, so the end position must
    // be checked as well: "12a" parses 12 but leaves the a, and is refused.
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (!negative) {
        return magnitude <= kMax ? std::optional<Value>(static_cast<std::int64_t>(magnitude))
                                 : std::nullopt;
    }
    // The negative range reaches one further than the positive one: 9223372036854775808 is refused
    // without a minus sign but is the smallest int64 with it. That magnitude has no positive int64
    // to negate, so the minimum is returned directly.
    if (magnitude > kMax + 1) {
        return std::nullopt;
    }
    return Value(magnitude == kMax + 1 ? std::numeric_limits<std::int64_t>::min()
                                       : -static_cast<std::int64_t>(magnitude));
}

std::optional<Value> parseReal(std::string_view text) {
    text = trimmed(text);
    // from_chars reads a minus sign but not a plus sign. Removing the plus lets the "+infinity"
    // that realText writes load again, since from_chars understands "infinity" and "nan".
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double number = 0.0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return Value(number);
}

std::string withoutWhitespace(std::string text) {
    std::erase_if(text, isSpace);
    return text;
}

std::optional<Value> readValue(const pugi::xml_node& node, int depth);

// Walks the child elements in pairs, a key followed by its value, and skips nodes that are not
// elements. A value without a key, a key without a value or a value that cannot be read fails the
// dictionary.
std::optional<Value> readDictionary(const pugi::xml_node& node, int depth) {
    ValueMap map;
    for (auto child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        auto key = std::string_view(child.name()) == "key" ? textOf(child) : std::nullopt;
        auto valueNode = child.next_sibling();
        while (valueNode && valueNode.type() != pugi::node_element) {
            valueNode = valueNode.next_sibling();
        }
        if (!key || !valueNode) {
            return std::nullopt;
        }
        auto value = readValue(valueNode, depth + 1);
        if (!value) {
            return std::nullopt;
        }
        // When a key occurs twice, the later value replaces the earlier one.
        map.insert_or_assign(std::move(*key), std::move(*value));
        // Moves on to the value just read, so that the loop's own step lands behind the pair and
        // does not take the value for the next key.
        child = valueNode;
    }
    return Value(std::move(map));
}

std::optional<Value> readArray(const pugi::xml_node& node, int depth) {
    ValueVector vector;
    for (const auto& child : node.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        auto value = readValue(child, depth + 1);
        if (!value) {
            return std::nullopt;
        }
        vector.push_back(std::move(*value));
    }
    return Value(std::move(vector));
}

// Strings keep their surrounding whitespace, while numbers and dates are trimmed. An element name
// not listed here gives nullopt and so fails the document.
std::optional<Value> readScalar(std::string_view name, const std::string& text) {
    if (name == "string") {
        return Value(text);
    }
    if (name == "integer") {
        return parseInteger(text);
    }
    if (name == "real") {
        return parseReal(text);
    }
    if (name == "date") {
        return Value(std::string(trimmed(text)));
    }
    if (name == "data") {
        return Value(withoutWhitespace(text));
    }
    return std::nullopt;
}

std::optional<Value> readValue(const pugi::xml_node& node, int depth) {
    // The root has depth 0 and each container adds one, so a value at depth 256 is still read and
    // one at depth 257 fails the document.
    if (depth > kMaxDepth) {
        return std::nullopt;
    }
    std::string_view name = node.name();
    if (name == "dict") {
        return readDictionary(node, depth);
    }
    if (name == "array") {
        return readArray(node, depth);
    }
    // The element name alone decides the value; its content is not looked at.
    if (name == "true" || name == "false") {
        return Value(name == "true");
    }
    auto text = textOf(node);
    return text ? readScalar(name, *text) : std::nullopt;
}

void appendText(pugi::xml_node parent, const char* name, const std::string& text) {
    // An element with a text child is written as <string></string> even when the text is
    // empty, the form Apple's tools write.
    parent.append_child(name).append_child(pugi::node_pcdata).set_value(text.data(), text.size());
}

// Apple's spelling of the values that have no decimal form.
std::string realText(double number) {
    if (std::isnan(number)) {
        return "nan";
    }
    if (std::isinf(number)) {
        return number > 0 ? "+infinity" : "-infinity";
    }
    return Value(number).asString();
}

void writeValue(pugi::xml_node parent, const Value& value);

void writeMap(pugi::xml_node parent, const ValueMap& map) {
    auto dict = parent.append_child("dict");
    for (const auto& [key, entry] : map) {
        // The key has to be left out together with its null value: writeValue writes nothing for
        // null, and a lone key would pair up with the following key when the dictionary is read
        // back.
        if (entry.isNull()) {
            continue;
        }
        appendText(dict, "key", key);
        writeValue(dict, entry);
    }
}

void writeValue(pugi::xml_node parent, const Value& value) {
    switch (value.getType()) {
        case Value::Type::Null:
            // A null inside an array leaves no trace, so later elements move up: 1, null, 2 is
            // written as two integers.
            break;
        case Value::Type::Bool:
            parent.append_child(value.asBool() ? "true" : "false");
            break;
        case Value::Type::Integer:
            appendText(parent, "integer", value.asString());
            break;
        case Value::Type::Double:
            appendText(parent, "real", realText(value.asDouble()));
            break;
        case Value::Type::String:
            appendText(parent, "string", value.asString());
            break;
        case Value::Type::Vector: {
            auto array = parent.append_child("array");
            for (const auto& element : value.asValueVector()) {
                writeValue(array, element);
            }
            break;
        }
        case Value::Type::Map:
            writeMap(parent, value.asValueMap());
            break;
    }
}

// Brings pugixml's output to the spelling Apple's tools write: "<true/>" rather than
// "<true />", and '\r' as "&#13;" (pugixml escapes every other control character but writes
// '\r' raw, which XML readers turn into '\n'). Text cannot produce either pattern: pugixml
// escapes '>' in text, and the indentation never holds a '\r'.
std::string inAppleSpelling(const std::string& xml) {
    std::string spelled;
    spelled.reserve(xml.size());
    for (std::size_t i = 0; i < xml.size(); ++i) {
        if (xml[i] == '\r') {
            spelled += "&#13;";
        } else if (xml.compare(i, 3, " />") == 0) {
            spelled += "/>";
            // Together with the loop's own increment this passes the three characters of the
            // matched pattern.
            i += 2;
        } else {
            spelled += xml[i];
        }
    }
    return spelled;
}

template <typename WriteRoot>
std::string serializeWith(WriteRoot writeRoot) {
    pugi::xml_document document;
    // Nodes are saved in the order they are appended, so the declaration and the DOCTYPE have to
    // come before the plist element.
    auto declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    document.append_child(pugi::node_doctype).set_value(kDoctype);
    auto plist = document.append_child("plist");
    plist.append_attribute("version") = "1.0";
    writeRoot(plist);
    std::ostringstream stream;
    document.save(stream, "\t", pugi::format_indent, pugi::encoding_utf8);
    return inAppleSpelling(stream.str());
}

}  // namespace

std::optional<Value> Plist::parse(std::string_view bytes) {
    pugi::xml_document document;
    // Whitespace-only text is kept when it is an element's only child: "<string> </string>".
    constexpr unsigned kOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;
    if (!document.load_buffer(bytes.data(), bytes.size(), kOptions, pugi::encoding_auto)) {
        return std::nullopt;
    }
    pugi::xml_node root = document.document_element();
    // A document whose root is not plist is read as a bare value. Inside plist the first element
    // counts and further ones are ignored; with no element at all the root becomes a null node and
    // the result is nullopt.
    if (std::string_view(root.name()) == "plist") {
        root = root.find_child(
            [](const pugi::xml_node& child) { return child.type() == pugi::node_element; });
    }
    return root ? readValue(root, 0) : std::nullopt;
}

std::string Plist::serialize(const Value& root) {
    return serializeWith([&root](pugi::xml_node plist) {
        // writeValue would leave the plist element empty for a null root, and parse refuses that,
        // so an empty dictionary stands in and the output loads again.
        if (root.isNull()) {
            plist.append_child("dict");
        } else {
            writeValue(plist, root);
        }
    });
}

std::string Plist::serialize(const ValueMap& root) {
    return serializeWith([&root](pugi::xml_node plist) { writeMap(plist, root); });
}

}  // namespace engine
