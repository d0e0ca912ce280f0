/*
 * Runs the evaluator over a table of expressions with known values, then over texts it must refuse
 * with an error message.
 */
#include <gtest/gtest.h>

#include "tools/contentgen/Expression.h"

namespace contentgen {
namespace {

TEST(ExpressionTest, EvaluatesArithmeticVariablesAndFunctions) {
    const Expression::Variables variables{{"w", 200}, {"h", 50}};
    // The cases also pin down precedence and units: `sin` takes degrees, as `round(sin(90)*10)`
    // would be 9 in radians, and `min` accepts more than two arguments.
    const std::pair<const char*, double> cases[] = {
        {"1+2*3", 7},
        {"(1+2)*3", 9},
        {"-w/4", -50},
        {"w-2*h", 100},
        {"10 % 4", 2},
        {"min(3, w, h)", 3},
        {"max(1, 2)", 2},
        {"floor(2.7)+ceil(0.2)", 3},
        {"sqrt(16)", 4},
        {"cos(0)*w", 200},
        {"round(sin(90)*10)", 10},
        {"abs(-3.5)", 3.5},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        const std::optional<double> value = Expression::evaluate(text, variables, error);
        ASSERT_TRUE(value) << text << ": " << error;
        EXPECT_NEAR(*value, expected, 1e-9) << text;
    }
}

TEST(ExpressionTest, RefusesWhatDoesNotParse) {
    // "x*2" is sound in syntax but fails because no variables are passed; "2 3" fails because
    // input is left over after a complete value.
    for (const char* text : {"1+", "(1", "x*2", "2 3", "nofunction(1)", ""}) {
        std::string error;
        EXPECT_FALSE(Expression::evaluate(text, {}, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
}  // namespace contentgen
