/*
 * Checks that the frames, images, sheets, particles, scenes and animations named by the screens
 * exist in the built content. The wanted names come from the ResourceNames tables, from patterns
 * filled with numbers, languages and theme ids, and from short hand-written lists. Frame names are
 * looked up in a map read from the content manifest, other files are looked for on disk, and
 * animations are loaded through SceneFileLoader so that their nodes and length can be checked.
 * Theme-dependent names follow content/themes.json, so a theme added there is covered without a
 * change here.
 */
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/testing/Harness.h"
#include "engine/timeline/SceneFileLoader.h"
#include "engine/timeline/Timeline.h"
#include "tests/content/ContentFixture.h"
#include "ui/ResourceNames.h"

namespace {

class RequiredNamesTest : public ContentFixture {
protected:
    // Frame name -> its sheet, from the manifest.
    static const std::map<std::string, std::string>& frameSheets() {
        // Built on the first call and then shared by the tests in this process, so the manifest's
        // frame entries are walked once. The returned reference stays valid until the program
        // ends.
        static const std::map<std::string, std::string> sheets = [] {
            std::map<std::string, std::string> found;
            for (const contentgen::RecipeValue* frame : entries("frame")) {
                // A frame path listed twice keeps the sheet of the later entry, and an entry
                // without a path lands under the empty name.
                found[frame->stringOr("path", "")] = frame->stringOr("sheet", "");
            }
            return found;
        }();
        return sheets;
    }
    // The path is relative to the content root, for example "hd/texture.plist". A folder of the
    // same name does not count as a file.
    static bool hasFile(const std::string& relative) {
        return std::filesystem::is_regular_file(contentRoot() + "/" + relative);
    }
    // Pairs of theme id and number of elements, in file order. The JSON comes from the source
    // tree, not from the built content, so the expectation stays independent of what was
    // generated. It is read again on each call.
    static std::vector<std::pair<int, int>> themeElementCounts() {
        const contentgen::RecipeValue themes =
            readJson(std::string(SLOTS_SOURCE_DIR) + "/content/themes.json");
        std::vector<std::pair<int, int>> counts;
        for (const contentgen::RecipeValue& theme : themes.find("themes")->asArray()) {
            counts.emplace_back(static_cast<int>(theme.find("theme")->asNumber()),
                                static_cast<int>(theme.find("elementCount")->asNumber()));
        }
        return counts;
    }
};

TEST_F(RequiredNamesTest, EveryFrameTheScreensNameIsInASheet) {
    std::vector<std::string> names(std::begin(ResourceNames::kFrames),
                                   std::end(ResourceNames::kFrames));
    // Numbered families: six numbers times five patterns give 30 names, such as "theme-1.png" to
    // "theme-6.png". A family that grows past 6 needs a new bound here.
    for (int n = 1; n <= 6; ++n) {
        for (const char* pattern :
             {"home-top-rewards%d.png", "window-rewards-%d.png", "sgame-lucky-light%d.png",
              "theme-%d.png", "tournament-%d.png"}) {
            // The longest result, "sgame-lucky-light6.png", has 22 characters, so 64 bytes leave
            // ample room; snprintf would cut a longer name, which would then be reported as
            // missing.
            char name[64];
            std::snprintf(name, sizeof name, pattern, n);
            names.emplace_back(name);
        }
    }
    // Both ends count: bars 0 to 8, each with a normal and a "-click" frame, make 18 names.
    for (int bar = 0; bar <= 8; ++bar) {
        names.push_back("sgame-bar" + std::to_string(bar) + ".png");
        names.push_back("sgame-bar" + std::to_string(bar) + "-click.png");
    }
    for (const char* lang : {"cn", "en"}) {
        // The "1" is fixed text after the language, giving "home-top-month-cn1.png" and
        // "home-top-month-en1.png".
        names.push_back(std::string("home-top-month-") + lang + "1.png");
        for (const char* symbol : {"bonus", "scatter", "wild"}) {
            names.push_back(std::string("game-pay-") + symbol + "-" + lang + ".png");
        }
    }
    // Each theme adds 21 names: eight items in sizes l and s, and five ring pieces. Theme 3 gives
    // "sgame-3-1-l.png" up to "sgame-3-8-s.png", then "sgame-3-box.png" and so on. The element
    // count plays no part here.
    for (const auto& [theme, count] : themeElementCounts()) {
        const std::string prefix = "sgame-" + std::to_string(theme) + "-";
        for (int item = 1; item <= 8; ++item) {
            for (const char* size : {"l", "s"}) {
                names.push_back(prefix + std::to_string(item) + "-" + size + ".png");
            }
        }
        for (const char* piece : {"box", "lucky1", "lucky2", "box-3", "box-60"}) {
            names.push_back(prefix + piece + ".png");
        }
    }
    // An expectation instead of an assertion, so one run reports all the missing names.
    for (const std::string& name : names) {
        EXPECT_TRUE(frameSheets().contains(name)) << name;
    }
}

// A screen finds a frame only when it loaded the sheet that holds it.
TEST_F(RequiredNamesTest, FramesLieInTheSheetTheirScreenLoads) {
    // A sample of frames with the sheet each must come from. The previous test is satisfied by a
    // frame in whichever sheet; moving a frame to another sheet shows up here.
    const std::pair<const char*, const char*> cases[] = {
        {"title-en.png", "texturetourgirl.plist"},
        {"window-bg.png", "texture.plist"},
        {"window-spin-close2.png", "texture.plist"},
        {"window-tour-girl.png", "texturetourgirl.plist"},
        {"window-spin-girl1.png", "texturetourgirl.plist"},
        {"game-btn-green.png", "texturegame.plist"},
        {"game-pay-wild-en.png", "texturegame.plist"},
        {"home-bottom-rank.png", "texture.plist"},
        {"theme-1.png", "texturemenutheme.plist"},
        {"tournament-6.png", "texturemenutheme.plist"},
        {"sgame-box-light.png", "texturebonus.plist"},
        {"sgame-3-8-s.png", "texturetheme3.plist"},
        // The ring's frames lie with the theme's items, so that a box draws in one batch.
        {"sgame-3-box.png", "texturetheme3.plist"},
        {"sgame-3-lucky2.png", "texturetheme3.plist"},
        {"sgame-6-box-60.png", "texturetheme6.plist"},
        {"login-title-cn.png", "texturelogin.plist"},
        {"login-btn-fb.png", "texturelogin.plist"},
        {"window-spin-mg.png", "texturelottery.plist"},
        {"window-spin-girl2.png", "texturetourgirl.plist"},
        {"home-top-coin.png", "texture.plist"},
        {"common-coin-s.png", "texture.plist"},
    };
    for (const auto& [frame, sheet] : cases) {
        const auto found = frameSheets().find(frame);
        // Has to stop the test, because the next line reads through the iterator and a missing
        // frame yields end().
        ASSERT_NE(found, frameSheets().end()) << frame;
        EXPECT_EQ(found->second, sheet) << frame;
    }
}

TEST_F(RequiredNamesTest, SheetsImagesParticlesAndScenesExist) {
    // These files exist once per resolution, so each is looked for under both hd/ and fhd/. The
    // data files further down have a single copy under data/.
    std::vector<std::string> resolutionFiles(std::begin(ResourceNames::kImageFiles),
                                             std::end(ResourceNames::kImageFiles));
    resolutionFiles.insert(resolutionFiles.end(), std::begin(ResourceNames::kSheets),
                           std::end(ResourceNames::kSheets));
    // Theme 3 adds "texturetheme3.plist", "theme-3-bg.jpg" and "sgame-clown-3.jpg", which makes
    // six checks over the two folders.
    for (const auto& [theme, count] : themeElementCounts()) {
        resolutionFiles.push_back("texturetheme" + std::to_string(theme) + ".plist");
        resolutionFiles.push_back("theme-" + std::to_string(theme) + "-bg.jpg");
        resolutionFiles.push_back("sgame-clown-" + std::to_string(theme) + ".jpg");
    }
    for (const std::string& file : resolutionFiles) {
        for (const char* folder : {"hd/", "fhd/"}) {
            EXPECT_TRUE(hasFile(folder + file)) << folder << file;
        }
    }
    std::vector<std::string> dataFiles(std::begin(ResourceNames::kParticles),
                                       std::end(ResourceNames::kParticles));
    dataFiles.insert(dataFiles.end(), std::begin(ResourceNames::kScenes),
                     std::end(ResourceNames::kScenes));
    // Files added by hand to those from the ResourceNames tables. The string tables are needed in
    // both languages.
    for (const char* file :
         {"top-month-cn.csb", "top-month-en.csb", "top-month-cn2.csb", "top-month-en2.csb",
          "shader_grey.fsh", "localized/en/string.plist", "localized/zh/string.plist"}) {
        dataFiles.emplace_back(file);
    }
    for (const std::string& file : dataFiles) {
        EXPECT_TRUE(hasFile("data/" + file)) << file;
    }
}

// Element files: no suffix for the ordinary symbols, -cn and -en for the last three.
TEST_F(RequiredNamesTest, EveryThemeElementHasAStillFrameAndAWinAnimation) {
    for (const auto& [theme, count] : themeElementCounts()) {
        // Elements are numbered from 1. With a count of 11, elements 1 to 8 have one file each and
        // 9 to 11 have a Chinese and an English one. The split moves with the count, so the
        // language-dependent symbols must stay last.
        for (int element = 1; element <= count; ++element) {
            const std::string base =
                "theme-" + std::to_string(theme) + "-" + std::to_string(element);
            const std::vector<std::string> files =
                element > count - 3 ? std::vector<std::string>{base + "-cn.csb", base + "-en.csb"}
                                    : std::vector<std::string>{base + ".csb"};
            // Checks the opposite naming too: a language-dependent element must not also have a
            // plain file, and an ordinary one must not have an English file. This catches a count
            // in themes.json that no longer matches the files.
            EXPECT_FALSE(hasFile("data/" + base + (element > count - 3 ? ".csb" : "-en.csb")))
                << base;
            for (const std::string& file : files) {
                engine::Node* root = engine::SceneFileLoader::getInstance()->createNode(file);
                engine::Timeline* timeline =
                    engine::SceneFileLoader::getInstance()->createTimeline(file);
                // Both results are checked before use, since the duration is read through the
                // timeline pointer. A duration below 1 would mean an animation with nothing to
                // play.
                ASSERT_NE(root, nullptr) << file;
                ASSERT_NE(timeline, nullptr) << file;
                EXPECT_GE(timeline->getDuration(), 1) << file;
            }
        }
    }
}

// The nodes the screens look up inside the animations, and the frames they rely on.
TEST_F(RequiredNamesTest, AnimationsHoldTheNodesAndFramesTheScreensUse) {
    struct Case {
        const char* file;
        // Slash-separated path from the root, or empty when it is enough that the file loads and
        // has a timeline.
        const char* node;
        // Lowest duration accepted for the timeline, in frames. Most entries ask for 1; those with
        // 80 must run at least that long.
        int minimumLastFrame;
    };
    const Case cases[] = {
        {"home-sidebox.csb", "Panel_1/Image_1", 1},
        {"big-cn.csb", "Panel_2/Node_1", 1},
        {"big-en.csb", "Panel_2/Node_1", 1},
        {"free-cn.csb", "Node_1", 1},
        {"free-en.csb", "Node_1", 1},
        {"bonus-cn.csb", "", 1},
        {"bonus-en.csb", "", 1},
        {"top-month-cn.csb", "Particle_1", 80},
        {"top-month-en.csb", "Particle_1", 80},
        {"top-month-cn2.csb", "Particle_1", 80},
        {"top-month-en2.csb", "Particle_1", 80},
        {"top-piggy.csb", "Particle_1", 80},
        {"collect-coin1.csb", "", 1},
        {"collect-coin2.csb", "", 1},
        {"loading.csb", "", 1},
        {"bottom-daily.csb", "", 1},
        {"bottom-video.csb", "", 1},
        {"bottom-spin.csb", "", 1},
        {"bottom-coin.csb", "", 1},
        {"lottery-light.csb", "", 1},
        {"lottery-win.csb", "", 1},
        {"lucky-light.csb", "", 1},
        {"box-win.csb", "", 1},
        {"top-rewards.csb", "", 1},
        {"top-coin.csb", "", 1},
        {"window-store-rate.csb", "", 1},
        {"window-store-share.csb", "", 1},
    };
    for (const Case& scene : cases) {
        engine::Node* root = engine::SceneFileLoader::getInstance()->createNode(scene.file);
        ASSERT_NE(root, nullptr) << scene.file;
        // Tests for the empty string by its first character, so entries without a node skip the
        // lookup.
        if (*scene.node != '\0') {
            EXPECT_NE(engine::testing::Harness::findNode(root, scene.node), nullptr)
                << scene.file << " " << scene.node;
        }
        engine::Timeline* timeline =
            engine::SceneFileLoader::getInstance()->createTimeline(scene.file);
        ASSERT_NE(timeline, nullptr) << scene.file;
        EXPECT_GE(timeline->getDuration(), scene.minimumLastFrame) << scene.file;
    }
    for (const char* file : {"top-month-cn.csb", "top-piggy.csb"}) {
        engine::Node* root = engine::SceneFileLoader::getInstance()->createNode(file);
        // The cast gives null both when the child is missing and when it has another type, so one
        // check covers the two cases. The child must hang directly below the root.
        EXPECT_NE(dynamic_cast<engine::ParticleSystem*>(root->getChildByName("Particle_1")),
                  nullptr)
            << file;
    }
    // The box win's first child is its particle emitter; the lottery hint's first child takes the
    // label.
    engine::Node* boxWin = engine::SceneFileLoader::getInstance()->createNode("box-win.csb");
    // Guards front(), which is undefined on an empty list. The order of children in these two
    // scenes matters, as the first child is taken by position and not by name.
    ASSERT_FALSE(boxWin->getChildren().empty());
    EXPECT_NE(dynamic_cast<engine::ParticleSystem*>(boxWin->getChildren().front().get()), nullptr);
    engine::Node* hint = engine::SceneFileLoader::getInstance()->createNode("lottery-arrow.csb");
    ASSERT_FALSE(hint->getChildren().empty());
    // The first child must be at least 288 units wide to give the label its room.
    EXPECT_GE(hint->getChildren().front()->getContentSize().width, 288.0f);
}

}  // namespace
