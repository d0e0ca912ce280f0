/*
 * Checks which JSON types and string forms the AnswerObject readers accept. A table pairs each
 * reader with the members it may read, and the main test runs every reader over every name in
 * kMembers, so whatever the table leaves out is checked as a refusal. Results are turned into text
 * first, which lets readers with different return types share one comparison. The last two tests
 * cover the fallback forms and the parsing of numbers held in strings.
 */
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "net/AnswerDocument.h"
#include "net/AnswerObject.h"

namespace {

// One member of every JSON type and of the string forms the readers must tell apart.
constexpr const char* kAnswer = R"({
    "text": "abc", "digits": "42", "spaced": " 42", "fraction": "2.5",
    "int": 7, "negative": -3, "big": 4294967296, "huge": 18446744073709551615,
    "double": 2.5, "whole": 3.0, "true": true, "null": null, "object": {"x": "1"},
    "ints": [1, -2, 3], "mixed": [1, "2"], "fractions": [1, 2.5],
    "objects": [{"a": "1"}, 3, {"a": "2"}], "empty": []
})";

// A member added to kAnswer must be named here too, or no reader is tried on it. The last name,
// absent, is not in kAnswer and plays the missing member.
const std::vector<std::string> kMembers{"text",      "digits",  "spaced", "fraction", "int",
                                        "negative",  "big",     "huge",   "double",   "whole",
                                        "true",      "null",    "object", "ints",     "mixed",
                                        "fractions", "objects", "empty",  "absent"};

template <typename Value>
std::string print(const Value& value) {
    std::ostringstream out;
    // Seventeen significant digits are enough to tell any two doubles apart; the stream's default
    // of six would print huge as 1.84467e+19.
    out.precision(17);
    out << value;
    return out.str();
}

template <typename Value>
std::optional<std::string> printed(const std::optional<Value>& value) {
    return value ? std::optional<std::string>(print(*value)) : std::nullopt;
}

template <typename Integer>
std::optional<std::string> printedList(const std::optional<std::vector<Integer>>& values) {
    // A refused list stays nullopt while an empty one prints as [], so the two cannot be mixed up
    // in a comparison.
    if (!values) {
        return std::nullopt;
    }
    std::string joined;
    for (const Integer value : *values) {
        joined += (joined.empty() ? "" : ",") + print(value);
    }
    return "[" + joined + "]";
}

using Reader = std::function<std::optional<std::string>(const AnswerObject&, const std::string&)>;

struct ReaderCase {
    const char* name;
    Reader read;
    // The members the reader accepts and what it reads from them; every other member, the
    // missing one included, must read as nothing.
    std::map<std::string, std::string> accepted;
};

const std::vector<ReaderCase>& readerCases() {
    static const std::vector<ReaderCase> cases{
        {"text",
         [](const AnswerObject& a, const std::string& m) { return a.text(m); },
         {{"text", "abc"}, {"digits", "42"}, {"spaced", " 42"}, {"fraction", "2.5"}}},
        {"number<int>",
         [](const AnswerObject& a, const std::string& m) { return printed(a.number<int>(m)); },
         {{"digits", "42"}}},
        {"number<double>",
         [](const AnswerObject& a, const std::string& m) { return printed(a.number<double>(m)); },
         {{"digits", "42"}, {"fraction", "2.5"}}},
        {"integer<int>",
         [](const AnswerObject& a, const std::string& m) { return printed(a.integer<int>(m)); },
         {{"int", "7"}, {"negative", "-3"}}},
        {"integer<int64_t>",
         [](const AnswerObject& a, const std::string& m) { return printed(a.integer(m)); },
         {{"int", "7"}, {"negative", "-3"}, {"big", "4294967296"}}},
        {"integer<uint64_t>",
         [](const AnswerObject& a, const std::string& m) {
             return printed(a.integer<std::uint64_t>(m));
         },
         {{"int", "7"}, {"big", "4294967296"}, {"huge", "18446744073709551615"}}},
        {"real",
         [](const AnswerObject& a, const std::string& m) { return printed(a.real(m)); },
         {{"int", "7"},
          {"negative", "-3"},
          {"big", "4294967296"},
          {"huge", "1.8446744073709552e+19"},
          {"double", "2.5"},
          {"whole", "3"}}},
        {"integers<int>",
         [](const AnswerObject& a, const std::string& m) {
             return printedList(a.integers<int>(m));
         },
         {{"ints", "[1,-2,3]"}, {"empty", "[]"}}},
        {"integers<unsigned>",
         [](const AnswerObject& a, const std::string& m) {
             // The -2 in ints does not fit an unsigned type, and one bad element refuses the whole
             // list. The empty array has no element to refuse, so it is the one list accepted.
             return printedList(a.integers<unsigned>(m));
         },
         {{"empty", "[]"}}},
        {"object",
         [](const AnswerObject& a, const std::string& m) {
             // Reading x from the nested object proves that the right object came back, which its
             // mere presence would not show.
             const std::optional<AnswerObject> nested = a.object(m);
             return nested ? nested->text("x") : std::nullopt;
         },
         {{"object", "1"}}},
        {"objectsOf",
         [](const AnswerObject& a, const std::string& m) -> std::optional<std::string> {
             std::string texts;
             for (const AnswerObject& element : a.objectsOf(m)) {
                 // Elements that are not objects are skipped: the 3 in objects adds nothing, so
                 // the texts 1 and 2 join to 12. A question mark would reveal an element handed
                 // out without a text in a.
                 texts += element.text("a").value_or("?");
             }
             // objectsOf gives a range rather than an optional, so a wrong type, a missing member
             // and an empty array all end here as nothing.
             return texts.empty() ? std::nullopt : std::optional<std::string>(texts);
         },
         {{"objects", "12"}}},
        {"isArray",
         [](const AnswerObject& a, const std::string& m) -> std::optional<std::string> {
             return a.isArray(m) ? std::optional<std::string>("array") : std::nullopt;
         },
         {{"ints", "array"},
          {"mixed", "array"},
          {"fractions", "array"},
          {"objects", "array"},
          {"empty", "array"}}},
    };
    return cases;
}

TEST(AnswerObjectTest, EachReaderReadsItsOwnTypeAndNothingFromAnyOtherMember) {
    const AnswerDocument document(kAnswer);
    const std::optional<AnswerObject> answer = document.root();
    ASSERT_TRUE(answer.has_value());
    for (const ReaderCase& reader : readerCases()) {
        for (const std::string& member : kMembers) {
            const auto accepted = reader.accepted.find(member);
            // Members outside the accepted map must give nullopt, so widening a reader fails this
            // test until its table entry names the new member.
            const std::optional<std::string> expected =
                accepted != reader.accepted.end() ? std::optional<std::string>(accepted->second)
                                                  : std::nullopt;
            EXPECT_EQ(reader.read(*answer, member), expected)
                << reader.name << "(" << member << ")";
        }
    }
}

TEST(AnswerObjectTest, TheOrFormsGiveTheFallbackForAWrongTypeOrAMissingMember) {
    const AnswerDocument document(kAnswer);
    // value() throws when the text has no root, which ends the test before any reader is used.
    const AnswerObject answer = document.root().value();

    EXPECT_EQ(answer.textOr("text", "none"), "abc");
    EXPECT_EQ(answer.textOr("int", "none"), "none");
    // The number forms read digits inside a string and the integer forms read JSON numbers; each
    // gives the fallback for the other's kind.
    EXPECT_EQ(answer.numberOr<long>("digits", -1), 42);
    EXPECT_EQ(answer.numberOr<long>("int", -1), -1);
    EXPECT_EQ(answer.integerOr<int>("int", -1), 7);
    EXPECT_EQ(answer.integerOr<int>("digits", -1), -1);
    // 4294967296 is 2 to the power 32, too large for a 32-bit int, so the fallback comes back
    // instead of a value wrapped to 0.
    EXPECT_EQ(answer.integerOr<int>("big", -1), -1);
    EXPECT_DOUBLE_EQ(answer.realOr("double", -1.0), 2.5);
    EXPECT_DOUBLE_EQ(answer.realOr("absent", -1.0), -1.0);
}

TEST(AnswerObjectTest, NumbersInStringsMustParseWhole) {
    const AnswerDocument document(
        R"({"a":"12x","b":"","c":"1e3","d":"99999999999","e":"inf","f":"-0.5","g":"+1"})");
    const AnswerObject answer = document.root().value();

    EXPECT_EQ(answer.number<int>("a"), std::nullopt);
    EXPECT_EQ(answer.number<int>("b"), std::nullopt);
    // An exponent is no part of an integer, so 1e3 must not be read as its leading 1; as a double
    // the same text gives 1000.
    EXPECT_EQ(answer.number<int>("c"), std::nullopt);
    EXPECT_EQ(answer.number<double>("c"), 1000.0);
    // Too large for a 32-bit int, whose maximum is 2147483647, but read in full as a 64-bit one.
    EXPECT_EQ(answer.number<int>("d"), std::nullopt);
    EXPECT_EQ(answer.number<std::int64_t>("d"), 99999999999);
    EXPECT_EQ(answer.number<double>("e"), std::nullopt);
    EXPECT_EQ(answer.number<double>("f"), -0.5);
    EXPECT_EQ(answer.number<int>("g"), std::nullopt);
}

}  // namespace
