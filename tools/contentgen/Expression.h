#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace contentgen {

// Arithmetic of recipe values: numbers, variables, + - * / %, parentheses, unary minus and the
// functions min, max, floor, ceil, round, sqrt, sin, cos (degrees) and abs.
class Expression {
public:
    using Variables = std::map<std::string, double, std::less<>>;

    // The value of `text`, or nullopt with `error` set when it does not parse or names an
    // unknown variable.
    static std::optional<double> evaluate(std::string_view text, const Variables& variables,
                                          std::string& error);
};

}  // namespace contentgen
