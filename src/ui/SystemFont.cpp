/*
 * Picks a font family name by using the weight's enum value as a table index.
 */
#include "ui/SystemFont.h"

#include <array>
#include <cstddef>

#include "engine/base/Assert.h"

std::string SystemFont::getSystemFont(bool, SystemFontWeight weight) {
    // Same order as SystemFontWeight: Medium is 4 and gives "PingFangSC-Medium". Reordering either
    // one alone mixes up the weights.
    static constexpr std::array<const char*, 6> kFamilies = {
        "PingFangSC-Ultralight", "PingFangSC-Thin",   "PingFangSC-Light",
        "PingFangSC-Regular",    "PingFangSC-Medium", "PingFangSC-Semibold",
    };
    const auto index = static_cast<std::size_t>(weight);
    ENGINE_ASSERT(index < kFamilies.size());
    return index < kFamilies.size()
               ? kFamilies[index]
               : kFamilies[static_cast<std::size_t>(SystemFontWeight::Regular)];
}
