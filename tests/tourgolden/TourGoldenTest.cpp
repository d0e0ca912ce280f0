/*
 * Compares screenshots from a finished tour of the game with stored golden pictures, one test for
 * each screen family. Two environment variables give the directory of the screenshots and the
 * language of the goldens. For each family the test finds the picture by its step name, decodes
 * it, halves its size and hands it to GoldenImage with the areas to ignore. The tour has to run
 * before these tests, as nothing here produces the pictures.
 */
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "tests/golden/GoldenImage.h"

namespace {

// One picture per screen family, taken from the tour's step of that name and compared with
// tests/golden/tour/<language>/<family>.png. A new screen family adds a row.
struct Family {
    const char* name;
    const char* step;
    // What a run cannot repeat, in pixels of the stored half-size picture.
    std::vector<GoldenImage::Mask> masks;
};

// The table is built at the first call and then shared, so it is ready whenever the test suite
// asks for its parameters.
const std::vector<Family>& families() {
    static const std::vector<Family> table = {
        {"loading", "loading-scene", {}},
        {"login", "first-scene", {}},
        {"themes", "theme-symbols", {}},
        {"lobby", "top-bar", {}},
        {"top-bar-popup", "level-popup", {}},
        {"level-up", "level-up", {}},
        {"status", "status-page", {}},
        {"tournaments", "tournament-list", {}},
        {"rank-board", "rank-level", {}},
        // The guest name carries the player's ID code, which the server draws from the
        // operating system's entropy on purpose: it is the player's only credential.
        {"settings", "settings-switches", {{170, 84, 230, 26}}},
        {"redeem", "redeem-code", {}},
        {"game", "paid-spin", {}},
        {"big-win", "forced-big-win", {}},
        {"bonus-game", "bonus-game-theme-4", {}},
        {"bonus-result", "bonus-result-theme-1", {}},
        {"paytable", "paytable-special", {}},
        {"shop", "shop-offers", {}},
        {"vip", "vip-cards", {}},
        {"bank", "bank", {}},
        {"lottery", "lottery-stage-1", {}},
    };
    return table;
}

// An unset variable and an empty one both give "", and the test refuses both.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The tour's picture of `step` ("NN-step.png") in `directory`, whatever its number.
std::optional<std::filesystem::path> pictureOf(const std::filesystem::path& directory,
                                               const std::string& step) {
    std::error_code error;
    // With the error code, a directory that cannot be opened gives an empty loop and nullopt
    // instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const std::string file = entry.path().filename().string();
        const std::size_t dash = file.find('-');
        // Cuts at the first dash only, since step names contain dashes too: "05-level-popup.png"
        // leaves "level-popup.png". The whole rest must match, so "level-up" does not pick that
        // file.
        if (dash != std::string::npos && file.substr(dash + 1) == step + ".png") {
            return entry.path();
        }
    }
    return std::nullopt;
}

// Half the width and height, each pixel the mean of the four it covers.
engine::Image halfSize(const engine::Image& full) {
    // Integer division drops the last column or row of a picture with an odd size, which keeps the
    // reads below inside the picture.
    const int width = full.getWidth() / 2;
    const int height = full.getHeight() / 2;
    const auto& pixels = full.getPixels();
    std::vector<std::uint8_t> half(static_cast<std::size_t>(width * height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int channel = 0; channel < 4; ++channel) {
                int sum = 0;
                // The pixel at x 3, y 1 covers columns 6 and 7 of rows 2 and 3. Each of the four
                // channels is averaged separately.
                for (const int row : {2 * y, 2 * y + 1}) {
                    for (const int column : {2 * x, 2 * x + 1}) {
                        sum +=
                            pixels[(static_cast<std::size_t>(row) * full.getWidth() + column) * 4 +
                                   channel];
                    }
                }
                // Adding 2 rounds to the nearest value: a sum of 10 gives 3 and a sum of 9 gives
                // 2. Four times 255 gives 1022 / 4 = 255, which still fits a byte.
                half[(static_cast<std::size_t>(y) * width + x) * 4 + channel] =
                    static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return engine::Image(width, height, std::move(half));
}

class TourGoldenTest : public ::testing::TestWithParam<Family> {};

TEST_P(TourGoldenTest, MatchesTheGoldenAtHalfSize) {
    const std::string directory = environment("SLOTS_TOUR_PICTURES");
    const std::string language = environment("SLOTS_TOUR_LANGUAGE");
    // Missing variables make the test fail and not skip, so a wrongly started run cannot pass
    // unnoticed.
    ASSERT_FALSE(directory.empty() || language.empty())
        << "SLOTS_TOUR_PICTURES and SLOTS_TOUR_LANGUAGE name the tour's pictures";
    const Family& family = GetParam();
    const std::optional<std::filesystem::path> picture = pictureOf(directory, family.step);
    // Stops here because the next line dereferences the path.
    ASSERT_TRUE(picture) << "the tour in " << directory << " has no step " << family.step;
    const auto bytes = engine::FileUtils::getInstance()->getDataFromFile(picture->string());
    // A file that cannot be read and one that cannot be decoded both leave this empty, and the
    // assertion below reports them alike.
    const std::optional<engine::Image> full =
        bytes ? engine::Image::decode(*bytes, std::nullopt) : std::nullopt;
    ASSERT_TRUE(full) << "cannot read " << *picture;
    // The picture is halved before the comparison, so the masks are measured in halved pixels.
    // With language "en", the lobby is compared under the name "tour/en/lobby".
    EXPECT_TRUE(GoldenImage::matches(halfSize(*full), "tour/" + language + "/" + family.name,
                                     family.masks));
}

INSTANTIATE_TEST_SUITE_P(Families, TourGoldenTest, ::testing::ValuesIn(families()),
                         [](const ::testing::TestParamInfo<Family>& instance) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "top-bar-popup" becomes "top_bar_popup". The results must
                             // also stay distinct.
                             std::string name = instance.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
