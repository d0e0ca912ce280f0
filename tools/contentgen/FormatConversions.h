#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace contentgen {

// The printf conversions of a text, in order, each as its length modifier and conversion
// letter ("d", "s", "llu", "f", "Lf"); "%%" is no conversion. Nullopt when a "%" starts
// something that is no conversion, which printf would misread.
class FormatConversions {
public:
    static std::optional<std::vector<std::string>> of(std::string_view text);
};

}  // namespace contentgen
