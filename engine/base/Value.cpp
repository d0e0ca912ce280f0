/*
 * Implements a tagged value on top of a variant whose index is cast straight to Type, so the enum
 * and the alternatives must keep the same order. Scalars sit in the variant itself, while vectors
 * and maps live behind owning pointers that copying clones and moving hands over. The scalar
 * getters switch on the type and send strings through the parsing helpers, which fall back to
 * zero, false or an empty result instead of failing. The container getters return references, to a
 * shared empty container when a const value holds something else.
 */
#include "engine/base/Value.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "engine/base/Assert.h"

namespace engine {
namespace {

std::string_view trimmed(std::string_view text) {
    // The cast matters: isspace is undefined for negative values, which bytes above 127 become
    // where char is signed.
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// from_chars takes no leading '+', which texts written by people and other tools often carry.
std::string_view withoutPlus(std::string_view text) {
    // Strips a single plus only when more text follows that is not a minus: "+5" becomes "5",
    // while "+-5" keeps its plus and so fails to parse.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    return text;
}

// Succeeds only if the number takes up the whole trimmed text: " 12 " gives 12, but "12px" stops
// early and gives nothing, as do an empty text and a number out of range.
template <typename Number>
std::optional<Number> parseWhole(std::string_view text) {
    text = withoutPlus(trimmed(text));
    Number number{};
    const auto* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return number;
}

// Lowers only the first argument, so the word must be passed in lower case.
bool equalsIgnoringCase(std::string_view text, std::string_view word) {
    return std::ranges::equal(text, word, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

std::optional<bool> parseBoolWord(std::string_view text) {
    text = trimmed(text);
    if (equalsIgnoringCase(text, "true") || equalsIgnoringCase(text, "yes")) {
        return true;
    }
    if (equalsIgnoringCase(text, "false") || equalsIgnoringCase(text, "no")) {
        return false;
    }
    return std::nullopt;
}

// Casting a double outside the 64-bit range is undefined, so the limits are checked first. The
// largest integer, 2^63 - 1, has no exact double, hence the upper test includes 2^63 itself; -2^63
// is exact and may be cast, hence the strict lower test.
std::int64_t saturatedInteger(double number) {
    constexpr double kLimit = 9223372036854775808.0;  // 2^63, exactly representable
    if (std::isnan(number)) {
        return 0;
    }
    if (number >= kLimit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (number < -kLimit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(number);
}

// Tries the integer first because it keeps all 64 bits, which a double cannot. "1e3" fails there
// at the "e" and becomes 1000 through the double; a 20-digit number such as "99999999999999999999"
// overflows the integer and ends up saturated.
std::int64_t integerFromText(std::string_view text) {
    if (auto integer = parseWhole<std::int64_t>(text)) {
        return *integer;
    }
    if (auto real = parseWhole<double>(text)) {
        return saturatedInteger(*real);
    }
    if (auto word = parseBoolWord(text)) {
        return *word ? 1 : 0;
    }
    return 0;
}

double doubleFromText(std::string_view text) {
    if (auto real = parseWhole<double>(text)) {
        return *real;
    }
    if (auto word = parseBoolWord(text)) {
        return *word ? 1.0 : 0.0;
    }
    return 0.0;
}

// Any number other than zero counts as true, so "2" and "0.5" are true and "0.0" is false; an
// unknown word such as "on" is false.
bool boolFromText(std::string_view text) {
    if (auto word = parseBoolWord(text)) {
        return *word;
    }
    if (auto real = parseWhole<double>(text)) {
        return *real != 0.0;
    }
    return false;
}

template <typename Number>
std::string shortestText(Number number) {
    // 32 characters are enough: a 64-bit integer needs at most 20 and the shortest form of a
    // double at most 24. No terminator is written, so the length comes from the end pointer.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

// Shared by the const getters, which return references and so need empty containers that outlive
// the call.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

}  // namespace

Value::Value(ValueVector value) : data_(std::make_unique<ValueVector>(std::move(value))) {}

Value::Value(ValueMap value) : data_(std::make_unique<ValueMap>(std::move(value))) {}

Value::Value(const Value& other) : data_(copyOf(other.data_)) {}

Value::Value(Value&& other) noexcept : data_(std::move(other.data_)) {
    // A moved-from variant keeps its alternative, here possibly a null pointer. Without this reset
    // the source would still report Vector or Map, and its getters would dereference null.
    other.data_ = Data();
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // The copy is complete before the old contents go, so a value can be assigned from an
        // element of its own container.
        data_ = copyOf(other.data_);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        data_ = std::move(other.data_);
        other.data_ = Data();
    }
    return *this;
}

Value::~Value() = default;

// Clones containers through their element copy constructors, which come back here for nested
// containers, so the copy is deep.
Value::Data Value::copyOf(const Data& data) {
    if (const auto* vector = std::get_if<std::unique_ptr<ValueVector>>(&data)) {
        return std::make_unique<ValueVector>(**vector);
    }
    if (const auto* map = std::get_if<std::unique_ptr<ValueMap>>(&data)) {
        return std::make_unique<ValueMap>(**map);
    }
    return std::visit(
        [](const auto& scalar) -> Data {
            using Held = std::decay_t<decltype(scalar)>;
            if constexpr (std::is_copy_constructible_v<Held>) {
                return scalar;
            } else {
                // Present so that the visitor compiles for the owning pointers, which cannot be
                // copied; containers have already returned above.
                return std::monostate{};
            }
        },
        data);
}

bool Value::asBool() const {
    switch (getType()) {
        case Type::Bool:
            return std::get<bool>(data_);
        case Type::Integer:
            return std::get<std::int64_t>(data_) != 0;
        case Type::Double:
            return std::get<double>(data_) != 0.0;
        case Type::String:
            return boolFromText(std::get<std::string>(data_));
        default:
            return false;
    }
}

std::int64_t Value::asInt() const {
    switch (getType()) {
        case Type::Bool:
            return std::get<bool>(data_) ? 1 : 0;
        case Type::Integer:
            return std::get<std::int64_t>(data_);
        case Type::Double:
            return saturatedInteger(std::get<double>(data_));
        case Type::String:
            return integerFromText(std::get<std::string>(data_));
        default:
            return 0;
    }
}

double Value::asDouble() const {
    switch (getType()) {
        case Type::Bool:
            return std::get<bool>(data_) ? 1.0 : 0.0;
        case Type::Integer:
            // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
            return static_cast<double>(std::get<std::int64_t>(data_));
        case Type::Double:
            return std::get<double>(data_);
        case Type::String:
            return doubleFromText(std::get<std::string>(data_));
        default:
            return 0.0;
    }
}

std::string Value::asString() const {
    switch (getType()) {
        case Type::Bool:
            return std::get<bool>(data_) ? "true" : "false";
        case Type::Integer:
            return shortestText(std::get<std::int64_t>(data_));
        case Type::Double:
            // A whole double loses its fraction mark: 2.0 gives "2", which reads back as an
            // integer if the text is parsed by type.
            return shortestText(std::get<double>(data_));
        case Type::String:
            return std::get<std::string>(data_);
        default:
            return {};
    }
}

const ValueVector& Value::asValueVector() const {
    const auto* vector = std::get_if<std::unique_ptr<ValueVector>>(&data_);
    return vector != nullptr ? **vector : kEmptyVector;
}

const ValueMap& Value::asValueMap() const {
    const auto* map = std::get_if<std::unique_ptr<ValueMap>>(&data_);
    return map != nullptr ? **map : kEmptyMap;
}

// The reference points into the heap container, so it stays good when this value is moved, but not
// when the value is assigned something else.
ValueVector& Value::asValueVector() {
    ENGINE_ASSERT(isNull() || getType() == Type::Vector);
    if (getType() != Type::Vector) {
        data_ = std::make_unique<ValueVector>();
    }
    return *std::get<std::unique_ptr<ValueVector>>(data_);
}

ValueMap& Value::asValueMap() {
    ENGINE_ASSERT(isNull() || getType() == Type::Map);
    if (getType() != Type::Map) {
        data_ = std::make_unique<ValueMap>();
    }
    return *std::get<std::unique_ptr<ValueMap>>(data_);
}

// Types must match first, so the integer 1 and the double 1.0 differ. Containers are compared
// through their getters because comparing the variants would compare the pointers, not the
// contents.
bool operator==(const Value& left, const Value& right) {
    if (left.getType() != right.getType()) {
        return false;
    }
    switch (left.getType()) {
        case Value::Type::Vector:
            return left.asValueVector() == right.asValueVector();
        case Value::Type::Map:
            return left.asValueMap() == right.asValueMap();
        default:
            return left.data_ == right.data_;
    }
}

}  // namespace engine
