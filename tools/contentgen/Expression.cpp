/*
 * Evaluates an arithmetic expression in a single pass, computing values while it parses and
 * building no tree. Each grammar level calls the next tighter one, from sum() through product()
 * and unary() to primary(), which returns to sum() for parentheses and function arguments. The
 * levels share one read position that only moves forward. A failure travels up as nullopt while
 * its message waits in error_, and parseAll() joins the two at the end.
 */
#include "tools/contentgen/Expression.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace contentgen {
namespace {

// Recursive descent over the grammar sum := product (('+'|'-') product)*,
// product := unary (('*'|'/'|'%') unary)*, unary := '-' unary | primary.
class Parser {
public:
    // Keeps a view and a reference, not copies, so the text and the variables must outlive the
    // parser.
    Parser(std::string_view text, const Expression::Variables& variables)
        : text_(text), variables_(variables) {}

    // Leaves the caller's error untouched on success.
    std::optional<double> parseAll(std::string& error) {
        const std::optional<double> value = sum();
        skipSpaces();
        // A complete value followed by more text is an error: "2 3" stops after 2 and reports
        // "unexpected '3'". When there is no value, a message has been set already.
        if (value && position_ != text_.size()) {
            fail("unexpected '" + std::string(text_.substr(position_, 1)) + "'");
        }
        if (!error_.empty()) {
            error = error_ + " in '" + std::string(text_) + "'";
            return std::nullopt;
        }
        return value;
    }

private:
    // Keeps the first message only. Outer levels may fail again while unwinding, and their
    // messages would hide the real cause.
    void fail(const std::string& message) {
        if (error_.empty()) {
            error_ = message;
        }
    }

    void skipSpaces() {
        while (position_ < text_.size() &&
               std::isspace(static_cast<unsigned char>(text_[position_]))) {
            ++position_;
        }
    }

    // Consumes the character only on a match, apart from leading spaces, so callers can try one
    // operator after another.
    bool accept(char character) {
        skipSpaces();
        if (position_ < text_.size() && text_[position_] == character) {
            ++position_;
            return true;
        }
        return false;
    }

    // The loop makes operators group from the left: "10 - 4 - 3" gives 6 and then 3. A failed
    // right side empties value, which ends the loop.
    std::optional<double> sum() {
        std::optional<double> value = product();
        while (value) {
            if (accept('+')) {
                const std::optional<double> right = product();
                value = right ? std::optional(*value + *right) : std::nullopt;
            } else if (accept('-')) {
                const std::optional<double> right = product();
                value = right ? std::optional(*value - *right) : std::nullopt;
            } else {
                break;
            }
        }
        return value;
    }

    std::optional<double> product() {
        std::optional<double> value = unary();
        while (value) {
            if (accept('*')) {
                const std::optional<double> right = unary();
                value = right ? std::optional(*value * *right) : std::nullopt;
            } else if (accept('/')) {
                const std::optional<double> right = unary();
                // Dividing by zero is not an error here; floating-point rules give infinity or
                // NaN, which the caller receives as the value.
                value = right ? std::optional(*value / *right) : std::nullopt;
            } else if (accept('%')) {
                const std::optional<double> right = unary();
                // fmod works on fractions and takes the sign of the left side: "-7 % 3" is -1, not
                // 2.
                value = right ? std::optional(std::fmod(*value, *right)) : std::nullopt;
            } else {
                break;
            }
        }
        return value;
    }

    // The minus binds tighter than the binary operators and may repeat, so "2 * -3" is -6 and
    // "--3" is 3.
    std::optional<double> unary() {
        if (accept('-')) {
            const std::optional<double> value = unary();
            return value ? std::optional(-*value) : std::nullopt;
        }
        return primary();
    }

    std::optional<double> primary() {
        skipSpaces();
        if (accept('(')) {
            const std::optional<double> value = sum();
            // If the inner sum failed, the missing bracket is usually noticed here too, but fail()
            // keeps the earlier message.
            if (!accept(')')) {
                fail("missing ')'");
                return std::nullopt;
            }
            return value;
        }
        if (position_ < text_.size() &&
            (std::isdigit(static_cast<unsigned char>(text_[position_])) ||
             text_[position_] == '.')) {
            // strtod needs a terminated string and a view has no terminator, hence the copy. It
            // also reads exponents, so "2e3" is 2000. A lone "." converts nothing and leaves the
            // position unchanged, so it ends up reported as unexpected text.
            const std::string rest(text_.substr(position_));
            char* end = nullptr;
            const double value = std::strtod(rest.c_str(), &end);
            position_ += static_cast<std::size_t>(end - rest.c_str());
            return value;
        }
        // A digit was handled above, so a name cannot start with one. "2x" is therefore the number
        // 2 followed by an unexpected 'x', not a product.
        const std::size_t start = position_;
        while (position_ < text_.size() &&
               (std::isalnum(static_cast<unsigned char>(text_[position_])) ||
                text_[position_] == '_')) {
            ++position_;
        }
        if (start == position_) {
            fail("expected a number or a name");
            return std::nullopt;
        }
        const std::string_view name = text_.substr(start, position_ - start);
        // The bracket alone decides between call and variable, so a variable may share its name
        // with a function. Spaces before the bracket are allowed.
        if (accept('(')) {
            return call(name);
        }
        const auto variable = variables_.find(name);
        if (variable == variables_.end()) {
            fail("unknown variable '" + std::string(name) + "'");
            return std::nullopt;
        }
        return variable->second;
    }

    // Entered after the opening bracket. An empty list is accepted here and left for apply() to
    // reject, while "min(1,)" fails because sum() finds no operand after the comma.
    std::optional<double> call(std::string_view name) {
        std::vector<double> arguments;
        if (!accept(')')) {
            do {
                const std::optional<double> argument = sum();
                if (!argument) {
                    return std::nullopt;
                }
                arguments.push_back(*argument);
            } while (accept(','));
            if (!accept(')')) {
                fail("missing ')' after the arguments of " + std::string(name));
                return std::nullopt;
            }
        }
        return apply(name, arguments);
    }

    std::optional<double> apply(std::string_view name, const std::vector<double>& arguments) {
        constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
        // Takes one or more arguments: "max(2, 7, 5)" goes from 2 to 7 and stays there.
        if ((name == "min" || name == "max") && arguments.size() >= 1) {
            double result = arguments.front();
            for (const double argument : arguments) {
                result = name == "min" ? std::min(result, argument) : std::max(result, argument);
            }
            return result;
        }
        if (arguments.size() == 1) {
            const double x = arguments.front();
            if (name == "floor")
                return std::floor(x);
            if (name == "ceil")
                return std::ceil(x);
            // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
            if (name == "round")
                return std::round(x);
            if (name == "sqrt")
                return std::sqrt(x);
            if (name == "abs")
                return std::abs(x);
            // Angles are in degrees, so sin(30) is about 0.5.
            if (name == "sin")
                return std::sin(x * kRadiansPerDegree);
            if (name == "cos")
                return std::cos(x * kRadiansPerDegree);
        }
        // Reached for an unknown name and for a known one with the wrong number of arguments
        // alike, which is why the message gives the count.
        fail("unknown function " + std::string(name) + " with " + std::to_string(arguments.size()) +
             " arguments");
        return std::nullopt;
    }

    std::string_view text_;
    const Expression::Variables& variables_;
    std::size_t position_ = 0;
    // Empty as long as parsing has gone well; parseAll() uses it as the test for failure.
    std::string error_;
};

}  // namespace

std::optional<double> Expression::evaluate(std::string_view text, const Variables& variables,
                                           std::string& error) {
    // A parser serves one text only, since its position and error are never reset.
    Parser parser(text, variables);
    return parser.parseAll(error);
}

}  // namespace contentgen
