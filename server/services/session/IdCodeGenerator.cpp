/*
 * Draws random texts from an alphabet of 32 characters and tells by length and alphabet alone
 * whether a text has the form of an ID code.
 */
#include "server/services/session/IdCodeGenerator.h"

#include <random>

namespace server {

std::string IdCodeGenerator::generate(std::size_t length) {
    // random_device reads the operating system's entropy source on Linux.
    std::random_device entropy;
    // Both bounds are inclusive, so the index runs from 0 to 31.
    std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
    std::string code;
    code.reserve(length);
    for (std::size_t index = 0; index < length; ++index) {
        code += kAlphabet[pick(entropy)];
    }
    return code;
}

bool IdCodeGenerator::isIdCode(std::string_view text) {
    return (text.size() == kLength || text.size() == kLegacyLength) &&
           text.find_first_not_of(kAlphabet) == std::string_view::npos;
}

}  // namespace server
