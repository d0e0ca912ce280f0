/*
 * Converts a stored value to the type asked for, trying the variant's alternatives in turn and
 * falling back to 0 or an empty text.
 */
#include "server/store/SqlValue.h"

namespace server {

std::int64_t SqlValue::integer() const {
    if (const auto* value = std::get_if<std::int64_t>(&value_)) {
        return *value;
    }
    if (const auto* value = std::get_if<double>(&value_)) {
        // The fraction is dropped towards zero: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<std::int64_t>(*value);
    }
    return 0;
}

double SqlValue::real() const {
    if (const auto* value = std::get_if<double>(&value_)) {
        return *value;
    }
    if (const auto* value = std::get_if<std::int64_t>(&value_)) {
        return static_cast<double>(*value);
    }
    return 0.0;
}

std::string SqlValue::text() const {
    if (const auto* value = std::get_if<std::string>(&value_)) {
        return *value;
    }
    if (const auto* value = std::get_if<std::int64_t>(&value_)) {
        return std::to_string(*value);
    }
    if (const auto* value = std::get_if<double>(&value_)) {
        // std::to_string writes six decimals, so 0.5 becomes "0.500000".
        return std::to_string(*value);
    }
    return {};
}

}  // namespace server
