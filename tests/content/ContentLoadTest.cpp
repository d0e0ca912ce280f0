/*
 * Loads the generated content through the engine, with the manifest saying what there is to load.
 * Most tests take the entries of one kind from the fixture and open each by its bare file name,
 * leaving the search paths to find the folder. The two tests that compare resolutions record sizes
 * in the "hd" pass and check them in the "fhd" pass, so that order must stay. The sound names are
 * the exception: they come from the game's own list and are looked up on disk.
 */
#include <cstdlib>
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "engine/audio/SdlAudioService.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/timeline/SceneFileLoader.h"
#include "engine/timeline/Timeline.h"
#include "tests/content/ContentFixture.h"
#include "ui/ResourceNames.h"

namespace {

using ContentLoadTest = ContentFixture;

// Drops the folder, so "hd/a.png" becomes "a.png" and the current search paths decide which
// version is opened.
std::string fileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

TEST_F(ContentLoadTest, EveryFileOfTheManifestExists) {
    const contentgen::RecipeValue* all = manifest().find("entries");
    ASSERT_TRUE(all && all->isArray());
    // Without a lower bound, a nearly empty manifest would pass, since the loop would have little
    // to check.
    ASSERT_GT(all->asArray().size(), 500u);
    for (const contentgen::RecipeValue& entry : all->asArray()) {
        // A frame's path is its name inside a sheet and not a file on disk.
        if (entry.stringOr("kind", "") != "frame") {
            EXPECT_TRUE(
                std::filesystem::is_regular_file(contentRoot() + "/" + entry.stringOr("path", "")))
                << entry.stringOr("path", "");
        }
    }
}

// Every frame loads through its sheet at both resolutions, with the same size in points.
TEST_F(ContentLoadTest, SheetsLoadWithEveryFrameAtBothResolutions) {
    std::map<std::string, std::pair<float, float>> pointSizes;
    for (const char* folder : {"hd", "fhd"}) {
        useResolution(folder);
        // Starts empty for each folder, because `useResolution` clears the frame cache and every
        // sheet has to be loaded again.
        std::map<std::string, bool> loaded;
        for (const contentgen::RecipeValue* frame : entries("frame")) {
            const std::string sheet = frame->stringOr("sheet", "");
            // Many frames share a sheet; only the first one loads it.
            if (!loaded.contains(sheet)) {
                loaded[sheet] =
                    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
                EXPECT_TRUE(loaded[sheet]) << folder << "/" << sheet;
            }
            const std::string name = frame->stringOr("path", "");
            engine::SpriteFrame* found =
                engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
            ASSERT_NE(found, nullptr) << folder << ": " << name << " of " << sheet;
            const std::pair<float, float> size{found->getOriginalSize().width,
                                               found->getOriginalSize().height};
            // The "hd" pass must come first: `pointSizes[name]` would otherwise create a size of 0
            // by 0 to compare with.
            if (std::string(folder) == "hd") {
                pointSizes[name] = size;
            } else {
                // Half a point allows for rounding to whole pixels: 101 pixels in "fhd" are 50.5
                // points, against 50 or 51 in "hd".
                EXPECT_NEAR(size.first, pointSizes[name].first, 0.5f) << name;
                EXPECT_NEAR(size.second, pointSizes[name].second, 0.5f) << name;
            }
        }
    }
}

TEST_F(ContentLoadTest, ImageFilesDecodeWithTwiceThePixelsInFhd) {
    std::vector<const contentgen::RecipeValue*> images = entries("image");
    // Character maps are plain picture files too, so they go through the same check.
    const std::vector<const contentgen::RecipeValue*> charMaps = entries("charmap");
    images.insert(images.end(), charMaps.begin(), charMaps.end());
    std::map<std::string, std::pair<int, int>> hdPixels;
    for (const char* folder : {"hd", "fhd"}) {
        useResolution(folder);
        for (const contentgen::RecipeValue* image : images) {
            const std::string path = image->stringOr("path", "");
            // `rfind` from position 0 tests the start of the path only, so "fhd/a.png" is not
            // taken for an "hd/" file although it contains those letters.
            if (path.rfind(std::string(folder) + "/", 0) != 0) {
                continue;
            }
            engine::Texture2D* texture =
                engine::TextureCache::getInstance()->addImage(fileName(path));
            ASSERT_NE(texture, nullptr) << path;
            if (std::string(folder) == "hd") {
                hdPixels[fileName(path)] = {texture->getPixelsWide(), texture->getPixelsHigh()};
            } else {
                EXPECT_EQ(texture->getPixelsWide(), 2 * hdPixels[fileName(path)].first) << path;
                EXPECT_EQ(texture->getPixelsHigh(), 2 * hdPixels[fileName(path)].second) << path;
            }
        }
    }
    // Finds what the loop cannot: an "hd" picture without an "fhd" partner. With 40 "hd" names and
    // 39 partners, 80 is compared with 79.
    EXPECT_EQ(hdPixels.size() * 2, images.size());
}

TEST_F(ContentLoadTest, SceneFilesLoadWithTheirTimelines) {
    const std::vector<const contentgen::RecipeValue*> scenes = entries("scene");
    ASSERT_FALSE(scenes.empty());
    for (const contentgen::RecipeValue* scene : scenes) {
        const std::string file = fileName(scene->stringOr("path", ""));
        engine::Node* root = engine::SceneFileLoader::getInstance()->createNode(file);
        ASSERT_NE(root, nullptr) << file;
        const contentgen::RecipeValue* lastFrame = scene->find("lastFrame");
        engine::Timeline* timeline = engine::SceneFileLoader::getInstance()->createTimeline(file);
        // A scene without "lastFrame" in the manifest has no animation, and then the loader must
        // return no timeline. One with it must last exactly that many frames.
        if (lastFrame) {
            ASSERT_NE(timeline, nullptr) << file;
            EXPECT_EQ(timeline->getDuration(), static_cast<int>(lastFrame->asNumber())) << file;
        } else {
            EXPECT_EQ(timeline, nullptr) << file;
        }
    }
}

TEST_F(ContentLoadTest, ParticleFilesLoadWithTheirPictures) {
    const std::vector<const contentgen::RecipeValue*> particles = entries("particle");
    ASSERT_FALSE(particles.empty());
    // The start-up sheet, and the theme sheets that hold the reel symbols' sparkles.
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("texture.plist"));
    // The fixture empties the frame cache before each test, so sheets loaded by another test
    // cannot help here.
    for (int theme = 1; theme <= 6; ++theme) {
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "texturetheme" + std::to_string(theme) + ".plist"));
    }
    for (const contentgen::RecipeValue* particle : particles) {
        const std::string file = fileName(particle->stringOr("path", ""));
        engine::ParticleSystem* system = engine::ParticleSystem::create(file);
        ASSERT_NE(system, nullptr) << file;
        EXPECT_NE(system->getSpriteFrame(), nullptr) << file;
    }
}

// Every effect and music name the game plays, by bare name.
std::vector<std::string> soundNames() {
    std::vector<std::string> names(std::begin(ResourceNames::kSounds),
                                   std::end(ResourceNames::kSounds));
    // The numbered families add 8 + 6 + 3 × 5 = 29 names to the fixed list. A new numbered sound
    // needs its upper limit raised here to be checked.
    for (int n = 1; n <= 8; ++n) {
        names.push_back("bonus_spin_" + std::to_string(n));
    }
    for (int n = 1; n <= 6; ++n) {
        names.push_back("theme_" + std::to_string(n));
    }
    for (const char* family : {"bonus_", "scatter_", "wild_"}) {
        for (int n = 1; n <= 5; ++n) {
            names.push_back(family + std::to_string(n));
        }
    }
    return names;
}

// Goes by the names the game asks for, so a sound missing from both the manifest and the disk
// still shows up.
TEST_F(ContentLoadTest, EverySoundTheGamePlaysIsThere) {
    for (const std::string& name : soundNames()) {
        EXPECT_TRUE(std::filesystem::is_regular_file(contentRoot() + "/sound/" + name + ".mp3"))
            << name;
    }
}

// Effects and music decode through the SDL_mixer service (on the silent driver when there is
// no sound device); the loops last at least 20 seconds (96 kbit/s, constant).
TEST_F(ContentLoadTest, SoundsDecodeThroughTheAudioService) {
    // The last argument, 0, keeps a driver already set in the environment. SDL reads the variable
    // when audio is opened, so this must come before the service is built.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::SdlAudioService audio;
    ASSERT_TRUE(audio.isOpen());
    for (const contentgen::RecipeValue* sound : entries("sound")) {
        const std::string file = fileName(sound->stringOr("path", ""));
        EXPECT_NE(audio.playEffect(file, false, 1.0f, 0.0f, 0.0f), 0u) << file;
        // SDL_mixer plays effects on a limited number of channels; stopping each one leaves a
        // channel free for the next.
        audio.stopAllEffects();
    }
    const std::vector<const contentgen::RecipeValue*> music = entries("music");
    ASSERT_EQ(music.size(), 7u);
    for (const contentgen::RecipeValue* track : music) {
        const std::string path = track->stringOr("path", "");
        audio.playBackgroundMusic(fileName(path), true);
        EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << path;
        const auto bytes = std::filesystem::file_size(contentRoot() + "/" + path);
        // The length is worked out from the file size: 96000 bits per second are 12000 bytes, so
        // 20 seconds need at least 240000 bytes.
        EXPECT_GE(static_cast<double>(bytes) * 8 / 96000, 20.0) << path;
    }
    audio.end();
}

}  // namespace
