/*
 * Decides whether a rendered picture still looks like its stored PNG and explains a failure in the
 * test's output. matches() either rewrites the golden or loads it, compares the sizes, and lets
 * mismatchedPixels() count the differing pixels against an allowance. The failures of a comparison
 * go through keptAt(), which saves the picture and adds its path to the message.
 */
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"

// Compares a picture with the golden PNG tests/golden/<name>.png: pixels whose channels all lie
// within `kChannelTolerance` match, and at most `kMismatchFraction` of them may differ more
// (rasterisers round edges differently). Pixels inside `masks` are not compared (what a run
// cannot repeat). With SLOTS_UPDATE_GOLDENS=1 in the environment the golden is rewritten
// instead. A failed comparison leaves the picture in <build>/golden-actual/<name>.png; names
// may hold folders ("tour/en/lobby").
class GoldenImage {
public:
    // A difference of exactly 24 still matches. Alpha is held to the same limit as the colours.
    static constexpr int kChannelTolerance = 24;
    // A share of the whole picture: 320 x 180 has 57600 pixels, so 288 may differ.
    static constexpr double kMismatchFraction = 0.005;

    // A rectangle of pixels, x and y from the top left.
    struct Mask {
        int x;
        int y;
        int width;
        int height;

        // The right and bottom edges are exclusive: x = 10 with width 5 covers columns 10 to 14. A
        // mask without width or height contains nothing.
        bool contains(int pixelX, int pixelY) const {
            return pixelX >= x && pixelX < x + width && pixelY >= y && pixelY < y + height;
        }
    };

    static ::testing::AssertionResult matches(const engine::Image& actual, const std::string& name,
                                              const std::vector<Mask>& masks = {}) {
        const std::string goldenPath =
            std::string(SLOTS_SOURCE_DIR) + "/tests/golden/" + name + ".png";
        // Only the first character counts, so an unset or empty variable, or "0", compares as
        // usual. An update succeeds without comparing anything.
        if (const char* update = std::getenv("SLOTS_UPDATE_GOLDENS"); update && *update == '1') {
            std::error_code ignored;
            // Names may hold folders that do not exist yet. The error code keeps this call from
            // throwing on a file system error; the result of the write below decides the outcome.
            std::filesystem::create_directories(std::filesystem::path(goldenPath).parent_path(),
                                                ignored);
            return actual.saveToPng(goldenPath)
                       ? ::testing::AssertionSuccess() << "rewrote " << goldenPath
                       : ::testing::AssertionFailure() << "cannot write " << goldenPath;
        }
        const auto bytes = engine::FileUtils::getInstance()->getDataFromFile(goldenPath);
        // A golden that cannot be read and one that cannot be decoded both end up empty and share
        // the failure below.
        const std::optional<engine::Image> golden =
            bytes ? engine::Image::decode(*bytes, std::nullopt) : std::nullopt;
        if (!golden) {
            return ::testing::AssertionFailure()
                   << "no golden " << goldenPath << keptAt(actual, name);
        }
        // Has to come before the pixel count, which uses the same offsets in both pictures and
        // would read past the end of a smaller golden.
        if (golden->getWidth() != actual.getWidth() || golden->getHeight() != actual.getHeight()) {
            return ::testing::AssertionFailure()
                   << "size " << actual.getWidth() << "x" << actual.getHeight() << ", golden "
                   << golden->getWidth() << "x" << golden->getHeight() << keptAt(actual, name);
        }
        const std::size_t mismatched = mismatchedPixels(*golden, actual, masks);
        // The fraction is cut off, not rounded: 64 x 32 gives 10.24, so 10 pixels. Masked pixels
        // still count towards the area, so masks do not lower the allowance.
        const auto allowed = static_cast<std::size_t>(
            kMismatchFraction * static_cast<double>(actual.getWidth() * actual.getHeight()));
        if (mismatched > allowed) {
            return ::testing::AssertionFailure() << mismatched << " pixels differ (at most "
                                                 << allowed << " may)" << keptAt(actual, name);
        }
        return ::testing::AssertionSuccess();
    }

private:
    // Needs two pictures of equal size. Pixels are four bytes each, row by row from the top.
    static std::size_t mismatchedPixels(const engine::Image& golden, const engine::Image& actual,
                                        const std::vector<Mask>& masks) {
        std::size_t mismatched = 0;
        const auto& expected = golden.getPixels();
        const auto& got = actual.getPixels();
        const auto width = static_cast<std::size_t>(actual.getWidth());
        for (std::size_t offset = 0; offset + 3 < got.size(); offset += 4) {
            // With a width of 320, offset 1284 is pixel 321, which is column 1 of row 1.
            const auto pixelX = static_cast<int>(offset / 4 % width);
            const auto pixelY = static_cast<int>(offset / 4 / width);
            if (std::any_of(masks.begin(), masks.end(),
                            [&](const Mask& mask) { return mask.contains(pixelX, pixelY); })) {
                continue;
            }
            for (std::size_t channel = 0; channel < 4; ++channel) {
                if (std::abs(int{expected[offset + channel]} - int{got[offset + channel]}) >
                    kChannelTolerance) {
                    ++mismatched;
                    // One channel out of tolerance is enough, and leaving the loop here counts the
                    // pixel once however many channels differ.
                    break;
                }
            }
        }
        return mismatched;
    }

    // Called while a failure message is being built, so a passing comparison writes no file. The
    // folders in the name are created under golden-actual first.
    static std::string keptAt(const engine::Image& actual, const std::string& name) {
        const std::filesystem::path path =
            std::filesystem::path(SLOTS_BINARY_DIR) / "golden-actual" / (name + ".png");
        std::filesystem::create_directories(path.parent_path());
        actual.saveToPng(path.string());
        return "; the picture is in " + path.string();
    }
};
