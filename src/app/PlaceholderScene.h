#pragma once

#include <string>

#include "engine/scene/Scene.h"

// A stand-in for a screen that is not built yet (the lobby, the login scene): the loading
// scene's background with a caption that says which screen comes next. Listed as a stand-in in
// docs/architecture.md; the screen that replaces it removes it.
class PlaceholderScene : public engine::Scene {
public:
    static constexpr const char* kCaptionName = "Caption";

    static PlaceholderScene* create(const std::string& caption);
    using Scene::init;
    bool init(const std::string& caption);

    const std::string& getCaption() const { return caption_; }

private:
    PlaceholderScene() = default;

    std::string caption_;
};
