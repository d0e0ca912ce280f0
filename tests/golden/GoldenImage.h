#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"

// Compares a picture with the golden PNG tests/golden/<name>.png: pixels whose channels all lie
// within `kChannelTolerance` match, and at most `kMismatchFraction` of them may differ more
// (rasterisers round edges differently). With SLOTS_UPDATE_GOLDENS=1 in the environment the
// golden is rewritten instead. A failed comparison leaves the picture in
// <build>/golden-actual/<name>.png.
class GoldenImage {
public:
    static constexpr int kChannelTolerance = 24;
    static constexpr double kMismatchFraction = 0.005;

    static ::testing::AssertionResult matches(const engine::Image& actual,
                                              const std::string& name) {
        const std::string goldenPath =
            std::string(SLOTS_SOURCE_DIR) + "/tests/golden/" + name + ".png";
        if (const char* update = std::getenv("SLOTS_UPDATE_GOLDENS"); update && *update == '1') {
            return actual.saveToPng(goldenPath)
                       ? ::testing::AssertionSuccess() << "rewrote " << goldenPath
                       : ::testing::AssertionFailure() << "cannot write " << goldenPath;
        }
        const auto bytes = engine::FileUtils::getInstance()->getDataFromFile(goldenPath);
        const std::optional<engine::Image> golden =
            bytes ? engine::Image::decode(*bytes, std::nullopt) : std::nullopt;
        if (!golden) {
            return ::testing::AssertionFailure()
                   << "no golden " << goldenPath << keptAt(actual, name);
        }
        if (golden->getWidth() != actual.getWidth() || golden->getHeight() != actual.getHeight()) {
            return ::testing::AssertionFailure()
                   << "size " << actual.getWidth() << "x" << actual.getHeight() << ", golden "
                   << golden->getWidth() << "x" << golden->getHeight() << keptAt(actual, name);
        }
        const std::size_t mismatched = mismatchedPixels(*golden, actual);
        const auto allowed = static_cast<std::size_t>(
            kMismatchFraction * static_cast<double>(actual.getWidth() * actual.getHeight()));
        if (mismatched > allowed) {
            return ::testing::AssertionFailure() << mismatched << " pixels differ (at most "
                                                 << allowed << " may)" << keptAt(actual, name);
        }
        return ::testing::AssertionSuccess();
    }

private:
    static std::size_t mismatchedPixels(const engine::Image& golden, const engine::Image& actual) {
        std::size_t mismatched = 0;
        const auto& expected = golden.getPixels();
        const auto& got = actual.getPixels();
        for (std::size_t offset = 0; offset + 3 < got.size(); offset += 4) {
            for (std::size_t channel = 0; channel < 4; ++channel) {
                if (std::abs(int{expected[offset + channel]} - int{got[offset + channel]}) >
                    kChannelTolerance) {
                    ++mismatched;
                    break;
                }
            }
        }
        return mismatched;
    }

    static std::string keptAt(const engine::Image& actual, const std::string& name) {
        const std::filesystem::path directory =
            std::filesystem::path(SLOTS_BINARY_DIR) / "golden-actual";
        std::filesystem::create_directories(directory);
        const std::string path = (directory / (name + ".png")).string();
        actual.saveToPng(path);
        return "; the picture is in " + path;
    }
};
