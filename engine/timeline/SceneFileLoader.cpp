/*
 * Turns a scene file name into a node tree or a timeline, with a cache of parsed descriptions in
 * between. `createNode` and `createTimeline` both start from `getDescription`, which resolves the
 * name, looks in the cache and parses only on a miss. While a tree is built, its path sits on the
 * `building_` stack, which is how a nested call detects cycles and excessive depth.
 */
#include "engine/timeline/SceneFileLoader.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "engine/timeline/SceneFileParser.h"
#include "engine/timeline/SceneNodeBuilder.h"
#include "engine/timeline/Timeline.h"
#include "engine/ui/Control.h"

namespace engine {
namespace {

// Made on first use and owned by this pointer until `destroyInstance`; the next `getInstance`
// after that starts with an empty cache.
SceneFileLoader* instance = nullptr;

// Walks through nodes that are not controls as well, since a control can sit below any of them.
void disableControls(Node& node) {
    if (auto* control = dynamic_cast<Control*>(&node)) {
        control->setTouchEnabled(false);
    }
    for (const RefPtr<Node>& child : node.getChildren()) {
        disableControls(*child);
    }
}

}  // namespace

SceneFileLoader* SceneFileLoader::getInstance() {
    if (!instance) {
        instance = new SceneFileLoader();
    }
    return instance;
}

void SceneFileLoader::destroyInstance() {
    delete instance;
    instance = nullptr;
}

std::shared_ptr<const SceneDescription> SceneFileLoader::getDescription(const std::string& file) {
    const std::string fullPath =
        FileUtils::getInstance()->fullPathOfResource(file, MissingResource::SceneFile);
    if (fullPath.empty()) {
        return nullptr;
    }
    if (const auto cached = cache_.find(fullPath); cached != cache_.end()) {
        return cached->second;
    }
    const std::optional<std::string> text = FileUtils::getInstance()->getStringFromFile(fullPath);
    std::optional<SceneDescription> parsed =
        text ? SceneFileParser::parse(*text) : std::optional<SceneDescription>();
    // A failed load is not cached, so a later call reads the file again.
    if (!parsed) {
        Log::warning("timeline", "scene file cannot be loaded: " + fullPath);
        return nullptr;
    }
    auto description = std::make_shared<const SceneDescription>(std::move(*parsed));
    // The cache and the callers share ownership, so a description in use outlives its removal from
    // the cache.
    cache_.emplace(fullPath, description);
    return description;
}

bool SceneFileLoader::isCached(const std::string& file) const {
    // The cache is keyed by full path, so the name has to be resolved before the lookup.
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(file);
    return cache_.contains(fullPath);
}

void SceneFileLoader::removeFromCache(const std::string& file) {
    cache_.erase(FileUtils::getInstance()->fullPathForFilename(file));
}

Node* SceneFileLoader::createNode(const std::string& file) {
    const std::shared_ptr<const SceneDescription> description = getDescription(file);
    if (!description) {
        return nullptr;
    }
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(file);
    // With eight files already being built, a ninth is refused. A file that appears on the stack
    // is refused at once, so A nesting B nesting A stops at the second A.
    if (building_.size() >= kMaxNestedFiles ||
        std::find(building_.begin(), building_.end(), fullPath) != building_.end()) {
        Log::warning("timeline", "scene file nested in itself or too deep: " + fullPath);
        return nullptr;
    }
    // Sheets are loaded before the build, so that their frames are registered by the time nodes
    // are made. One failing sheet gives up the whole tree.
    for (const std::string& sheet : description->spriteSheets) {
        if (!SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) {
            return nullptr;
        }
    }
    // Pushed only after the early returns above, so each push is matched by the pop below.
    building_.push_back(fullPath);
    Node* root = SceneNodeBuilder(*this).build(description->root);
    building_.pop_back();
    return root;
}

Timeline* SceneFileLoader::createTimeline(const std::string& file) {
    const std::shared_ptr<const SceneDescription> description = getDescription(file);
    // A file without a timeline is valid, so this case returns null without a warning.
    if (!description || !description->timeline) {
        return nullptr;
    }
    return Timeline::create(description->timeline);
}

void SceneFileLoader::removeAllListeners(Node* node) {
    if (!node) {
        return;
    }
    Director::getInstance()->getEventDispatcher().removeEventListenersForTarget(node, true);
    disableControls(*node);
}

}  // namespace engine
