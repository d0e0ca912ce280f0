#pragma once

#include <fstream>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/timeline/SceneFileLoader.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/files/TemporaryDirectory.h"

// A headless engine with a fresh folder of scene files at the front of the search paths, the
// picture frames "red.png" and "blue.png" in the sprite-frame cache and an empty loader cache.
class SceneFileFixture : public RenderFixture {
protected:
    SceneFileFixture() : savedSearchPaths_(engine::FileUtils::getInstance()->getSearchPaths()) {
        engine::FileUtils::getInstance()->addSearchPath(folder_.path().string(), true);
        for (const char* name : {"red.png", "blue.png"}) {
            engine::SpriteFrameCache::getInstance()->addSpriteFrame(
                engine::SpriteFrame::create(solidTexture(8, 4)), name);
        }
        engine::SceneFileLoader::getInstance()->purgeCache();
    }
    ~SceneFileFixture() override {
        engine::SceneFileLoader::destroyInstance();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths_);
    }

    void writeFile(const std::string& name, const std::string& text) const {
        std::ofstream(folder_ / name, std::ios::binary) << text;
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }
    // A white PNG picture in the folder.
    void writePicture(const std::string& name, int width, int height) const {
        solidImage(width, height, {255, 255, 255, 255}).saveToPng(folder_ / name);
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }
    void removeFile(const std::string& name) const {
        std::filesystem::remove(folder_ / name);
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }

    // A scene file around `root` (a node object) and an optional timeline object.
    static std::string sceneText(const std::string& root, const std::string& timeline = {}) {
        std::string text = R"({"format": "slots-scene", "version": 1, "root": )" + root;
        if (!timeline.empty()) {
            text += R"(, "timeline": )" + timeline;
        }
        return text + "}";
    }

    static engine::SceneFileLoader& loader() { return *engine::SceneFileLoader::getInstance(); }

private:
    TemporaryDirectory folder_;
    std::vector<std::string> savedSearchPaths_;
};
