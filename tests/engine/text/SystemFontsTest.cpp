/*
 * Checks how font family names are mapped to Noto weights and then to font files in a configurable
 * directory. Tests that need a known set of fonts create files in a temporary directory and point
 * SystemFonts there; the last one uses the fonts installed on the machine. The directory is a
 * static setting shared by the whole process, so the fixture restores the default.
 */
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/text/SystemFonts.h"
#include "tests/support/files/TemporaryDirectory.h"

namespace engine {
namespace {

// Puts the default directory back, whatever a test did.
class SystemFontsTest : public ::testing::Test {
protected:
    // The body of a destructor runs before the members are destroyed, so the setting stops naming
    // the temporary directory before directory_ goes.
    ~SystemFontsTest() override {
        SystemFonts::setFontDirectory(std::string(SystemFonts::kDefaultFontDirectory));
    }

    void installWeights(std::initializer_list<const char*> weights) {
        for (const char* weight : weights) {
            // The content is a single letter and not a font: faceFor is expected to pick a path
            // without opening the file as one.
            std::ofstream(directory_ / (std::string("NotoSansCJK-") + weight + ".ttc")) << "x";
        }
        SystemFonts::setFontDirectory(directory_.path().string());
    }

    std::string pathOf(const char* weight) const {
        return directory_ / (std::string("NotoSansCJK-") + weight + ".ttc");
    }

    TemporaryDirectory directory_;
};

TEST_F(SystemFontsTest, TheSixWeightsMapToTheNearestNotoWeightsInOrder) {
    // Names are matched with their case, so "pingfangsc-medium" counts as unknown and gets
    // Regular, like "Helvetica" and the empty name.
    const struct {
        const char* family;
        const char* weight;
    } cases[] = {
        {"PingFangSC-Ultralight", "Thin"}, {"PingFangSC-Thin", "Light"},
        {"PingFangSC-Light", "DemiLight"}, {"PingFangSC-Regular", "Regular"},
        {"PingFangSC-Medium", "Medium"},   {"PingFangSC-Semibold", "Bold"},
        {"Helvetica", "Regular"},          {"", "Regular"},
        {"pingfangsc-medium", "Regular"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(SystemFonts::notoWeightFor(testCase.family), testCase.weight) << testCase.family;
    }
}

TEST_F(SystemFontsTest, AMissingWeightFallsBackToTheNearestInstalledOne) {
    installWeights({"Regular", "Bold"});  // fonts-noto-cjk without the extra weights
    // Ultralight wants Thin, and the nearest file present is Regular. Medium lies between the two
    // installed weights and goes to Regular.
    const struct {
        const char* family;
        const char* weight;
    } cases[] = {
        {"PingFangSC-Ultralight", "Regular"},
        {"PingFangSC-Medium", "Regular"},
        {"PingFangSC-Semibold", "Bold"},
        {"Unknown", "Regular"},
    };
    for (const auto& testCase : cases) {
        const std::optional<FontFace> face = SystemFonts::faceFor(testCase.family);
        ASSERT_TRUE(face.has_value()) << testCase.family;
        EXPECT_EQ(face->path, pathOf(testCase.weight)) << testCase.family;
        EXPECT_EQ(face->index, SystemFonts::kSimplifiedChineseFaceIndex);
    }
}

TEST_F(SystemFontsTest, NoInstalledFaceIsNoFace) {
    // An empty list still switches to the temporary directory, which then holds no font at all.
    installWeights({});
    EXPECT_FALSE(SystemFonts::faceFor("PingFangSC-Regular").has_value());
}

TEST_F(SystemFontsTest, TheInstalledFontsGiveSixDistinctFaces) {
    // A set drops duplicates, so a weight that fell back to another's file would leave fewer than
    // six paths.
    std::set<std::string> paths;
    for (const char* family : {"PingFangSC-Ultralight", "PingFangSC-Thin", "PingFangSC-Light",
                               "PingFangSC-Regular", "PingFangSC-Medium", "PingFangSC-Semibold"}) {
        const std::optional<FontFace> face = SystemFonts::faceFor(family);
        ASSERT_TRUE(face.has_value()) << "scripts/setup installs fonts-noto-cjk";
        paths.insert(face->path);
    }
    EXPECT_EQ(paths.size(), 6u) << "scripts/setup installs fonts-noto-cjk-extra";
}

}  // namespace
}  // namespace engine
