/*
 * Pins down the conversions, type tags, copy and move behaviour, equality and container access of
 * the variant type Value. Scalar conversions are driven by one table, while cases that need
 * special comparisons or a changed assert handler have tests of their own. The printer header is
 * included so that a failed comparison shows contents.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Assert.h"
#include "engine/base/Value.h"
#include "tests/engine/base/ValuePrinter.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Integer conversions clamp to these two bounds when a number does not fit in 64 bits.
constexpr auto kMaxInt = std::numeric_limits<std::int64_t>::max();
constexpr auto kMinInt = std::numeric_limits<std::int64_t>::min();

// One input with the result expected from each of the four scalar conversions; the label names the
// row in a failure message.
struct Conversion {
    const char* label;
    Value input;
    bool asBool;
    std::int64_t asInt;
    double asDouble;
    std::string asString;
};

TEST(Value, ConvertsBetweenScalarKinds) {
    // Truth is judged on the number itself, not on its integer form: 0.1 is true although asInt
    // gives 0. Truncation goes toward zero, so -2.75 gives -2 and not -3. Text has to be numeric
    // as a whole apart from surrounding blanks, so " +5 " gives 5 while "12abc" gives 0, and
    // asString returns the text untouched. Containers convert to false, zero and empty text even
    // when they hold elements.
    const std::vector<Conversion> table = {
        {"null", Value(), false, 0, 0.0, ""},
        {"true", Value(true), true, 1, 1.0, "true"},
        {"false", Value(false), false, 0, 0.0, "false"},
        {"zero", Value(0), false, 0, 0.0, "0"},
        {"negative integer", Value(-7), true, -7, -7.0, "-7"},
        {"largest integer", Value(kMaxInt), true, kMaxInt, 9223372036854775807.0,
         "9223372036854775807"},
        {"double truncates toward zero", Value(2.75), true, 2, 2.75, "2.75"},
        {"negative double", Value(-2.75), true, -2, -2.75, "-2.75"},
        {"shortest exact text", Value(0.1), true, 0, 0.1, "0.1"},
        {"whole double", Value(3.0), true, 3, 3.0, "3"},
        {"huge double saturates", Value(1e300), true, kMaxInt, 1e300, "1e+300"},
        {"huge negative saturates", Value(-1e300), true, kMinInt, -1e300, "-1e+300"},
        {"integer text", Value("12"), true, 12, 12.0, "12"},
        {"padded signed text", Value(" +5 "), true, 5, 5.0, " +5 "},
        {"decimal text", Value("-3.9"), true, -3, -3.9, "-3.9"},
        {"text beyond 64 bits", Value("9223372036854775808"), true, kMaxInt, 9223372036854775808.0,
         "9223372036854775808"},
        {"zero text", Value("0"), false, 0, 0.0, "0"},
        {"true word", Value("TRUE"), true, 1, 1.0, "TRUE"},
        {"yes word", Value("yes"), true, 1, 1.0, "yes"},
        {"no word", Value("No"), false, 0, 0.0, "No"},
        {"trailing garbage", Value("12abc"), false, 0, 0.0, "12abc"},
        {"empty text", Value(""), false, 0, 0.0, ""},
        {"vector", Value(ValueVector{Value(1)}), false, 0, 0.0, ""},
        {"map", Value(ValueMap{{"a", Value(1)}}), false, 0, 0.0, ""},
    };
    for (const auto& row : table) {
        // Without the label a failure would point at the same source line for every row.
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.input.asBool(), row.asBool);
        EXPECT_EQ(row.input.asInt(), row.asInt);
        EXPECT_DOUBLE_EQ(row.input.asDouble(), row.asDouble);
        EXPECT_EQ(row.input.asString(), row.asString);
    }
}

TEST(Value, NonFiniteDoublesConvertWithoutUndefinedBehaviour) {
    Value notANumber(std::nan(""));
    // Casting NaN or an out-of-range double to an integer is undefined in C++, so the conversion
    // has to handle these values before it casts. NaN becomes 0 and infinity clamps like any other
    // huge number.
    EXPECT_EQ(notANumber.asInt(), 0);
    EXPECT_EQ(notANumber.asString(), "nan");
    EXPECT_EQ(Value(std::numeric_limits<double>::infinity()).asInt(), kMaxInt);
    EXPECT_TRUE(std::isinf(Value("-inf").asDouble()));
}

TEST(Value, ReportsItsType) {
    EXPECT_EQ(Value().getType(), Value::Type::Null);
    EXPECT_EQ(Value(true).getType(), Value::Type::Bool);
    // Narrower C++ types widen: a 32-bit unsigned is stored as Integer, and the float below as
    // Double.
    EXPECT_EQ(Value(std::uint32_t{4}).getType(), Value::Type::Integer);
    EXPECT_EQ(Value(1.5f).getType(), Value::Type::Double);
    EXPECT_EQ(Value("text").getType(), Value::Type::String);
    EXPECT_EQ(Value(ValueVector{}).getType(), Value::Type::Vector);
    EXPECT_EQ(Value(ValueMap{}).getType(), Value::Type::Map);
}

TEST(Value, CopiesAreDeepAndMovesLeaveNull) {
    Value original(ValueMap{{"list", Value(ValueVector{Value(1), Value("two")})}});
    Value copy = original;
    // Changes a vector nested inside the copied map, which a shallow copy would share: the copy's
    // list grows to 3 elements while the original's stays at 2.
    copy.asValueMap()["list"].asValueVector().push_back(Value(3.0));
    copy.asValueMap()["added"] = Value(true);

    EXPECT_EQ(original.asValueMap().size(), 1u);
    EXPECT_EQ(original.asValueMap().at("list").asValueVector().size(), 2u);
    EXPECT_NE(copy, original);

    Value moved = std::move(copy);
    EXPECT_TRUE(copy.isNull());  // NOLINT(bugprone-use-after-move): the moved-from state is API
    EXPECT_EQ(moved.asValueMap().at("list").asValueVector().size(), 3u);

    // Assigns over a value that already holds a map, so the old contents must be replaced and not
    // merged.
    moved = original;
    EXPECT_EQ(moved, original);
}

TEST(Value, EqualityComparesTypeAndContents) {
    // Equality does no conversion, although both sides give 1 from asInt().
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value("1"), Value(1));
    EXPECT_EQ(Value(ValueVector{Value(ValueMap{{"k", Value("v")}})}),
              Value(ValueVector{Value(ValueMap{{"k", Value("v")}})}));
    EXPECT_NE(Value(ValueMap{{"k", Value("v")}}), Value(ValueMap{{"k", Value("w")}}));
}

TEST(Value, ContainerAccess) {
    Value scalar(5);
    // as_const selects the const overload, which tolerates a wrong type; the mutable one asserts,
    // as shown further down.
    EXPECT_TRUE(std::as_const(scalar).asValueMap().empty())
        << "const access to a scalar gives an empty map";

    Value grown;
    // Mutable access turns a null into an empty map, so a tree can be built without setting the
    // type first.
    grown.asValueMap()["key"] = Value("value");
    EXPECT_EQ(grown.getType(), Value::Type::Map);
    EXPECT_EQ(grown.asValueMap().at("key").asString(), "value");

    // Static storage lets the handler below count without capturing anything.
    static int failures = 0;
    auto previous = engine::assertHandler();
    engine::setAssertHandler([](const char*, const char*, int) { ++failures; });
    scalar.asValueVector();
    // The handler is global, so it is put back before the check and later tests get the previous
    // one.
    engine::setAssertHandler(previous);
    EXPECT_EQ(failures, 1) << "asking a scalar for a mutable container is a programmer error";
}

}  // namespace
