/*
 * Resolves a family name to a font file in steps: name to weight name, weight name to number, then
 * the existing file whose number is closest. Answers, nullopt included, are kept per family name
 * until the font directory is set again.
 */
#include "engine/text/SystemFonts.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <unordered_map>
#include <utility>

namespace engine {
namespace {

struct NotoWeight {
    std::string_view name;
    int value;  // CSS weight
};

// The order from light to heavy settles ties in faceFor, which keeps the first of two equally
// distant weights: with Bold (700) missing, Medium (500) and Black (900) are both 200 away and
// Medium wins.
constexpr std::array kNotoWeights{
    NotoWeight{"Thin", 100},    NotoWeight{"Light", 300},  NotoWeight{"DemiLight", 350},
    NotoWeight{"Regular", 400}, NotoWeight{"Medium", 500}, NotoWeight{"Bold", 700},
    NotoWeight{"Black", 900},
};

constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kFamilyWeights{{
    {"PingFangSC-Ultralight", "Thin"},
    {"PingFangSC-Thin", "Light"},
    {"PingFangSC-Light", "DemiLight"},
    {"PingFangSC-Regular", "Regular"},
    {"PingFangSC-Medium", "Medium"},
    {"PingFangSC-Semibold", "Bold"},
}};

std::string& fontDirectory() {
    // Built on first use, so it is ready even when called while other statics are being
    // initialised.
    static std::string directory(SystemFonts::kDefaultFontDirectory);
    return directory;
}

int weightValue(std::string_view name) {
    for (const NotoWeight& weight : kNotoWeights) {
        if (weight.name == name) {
            return weight.value;
        }
    }
    return 400;
}

// Looked up once per family name and font directory.
std::unordered_map<std::string, std::optional<FontFace>>& resolvedFaces() {
    static std::unordered_map<std::string, std::optional<FontFace>> faces;
    return faces;
}

std::string collectionPath(std::string_view weightName) {
    return fontDirectory() + "/NotoSansCJK-" + std::string(weightName) + ".ttc";
}

}  // namespace

std::string_view SystemFonts::notoWeightFor(std::string_view familyName) {
    for (const auto& [family, weight] : kFamilyWeights) {
        if (family == familyName) {
            return weight;
        }
    }
    return "Regular";
}

std::optional<FontFace> SystemFonts::faceFor(std::string_view familyName) {
    const std::string key(familyName);
    if (const auto found = resolvedFaces().find(key); found != resolvedFaces().end()) {
        return found->second;
    }
    const int wanted = weightValue(notoWeightFor(familyName));
    std::optional<FontFace> nearest;
    int nearestDistance = 0;
    for (const NotoWeight& weight : kNotoWeights) {
        std::string path = collectionPath(weight.name);
        std::error_code error;
        // The overload with an error code does not throw for a file system error; such a path
        // simply counts as not installed.
        if (!std::filesystem::is_regular_file(path, error)) {
            continue;
        }
        const int distance = std::abs(weight.value - wanted);
        if (!nearest || distance < nearestDistance) {
            nearest = FontFace{std::move(path), kSimplifiedChineseFaceIndex};
            nearestDistance = distance;
        }
    }
    // A failed search is stored too, so a font installed later is noticed only after
    // setFontDirectory empties the map.
    resolvedFaces().emplace(key, nearest);
    return nearest;
}

void SystemFonts::setFontDirectory(std::string directory) {
    fontDirectory() = std::move(directory);
    // The stored faces hold paths in the previous directory, so they must go whenever it changes.
    resolvedFaces().clear();
}

const std::string& SystemFonts::getFontDirectory() {
    return fontDirectory();
}

}  // namespace engine
