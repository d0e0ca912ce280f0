/*
 * Scans a text once and collects the length modifier and letter of each printf conversion; flags,
 * width and precision are passed over.
 */
#include "tools/contentgen/FormatConversions.h"

#include <cstring>

namespace contentgen {

std::optional<std::vector<std::string>> FormatConversions::of(std::string_view text) {
    std::vector<std::string> conversions;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            continue;
        }
        // "%-5.2lf" gives "lf". A "*" width or a "%" at the end of the text reaches the letter
        // check unmatched and rejects the whole text.
        ++i;
        if (i < text.size() && text[i] == '%') {
            continue;
        }
        while (i < text.size() && std::strchr("-+ #0", text[i]) != nullptr) {
            ++i;
        }
        while (i < text.size() &&
               (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.')) {
            ++i;
        }
        std::string conversion;
        while (i < text.size() && std::strchr("hlLqjzt", text[i]) != nullptr) {
            conversion += text[i++];
        }
        if (i >= text.size() || std::strchr("diouxXeEfFgGaAcsp", text[i]) == nullptr) {
            return std::nullopt;
        }
        conversion += text[i];
        conversions.push_back(std::move(conversion));
    }
    return conversions;
}

}  // namespace contentgen
