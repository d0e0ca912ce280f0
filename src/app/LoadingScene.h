#pragma once

#include <functional>

#include "engine/scene/Scene.h"
#include "ui/ResourceNames.h"

// The neutral scene of every heavy scene change: the title picture on a dark background while
// `loadFunction` builds the next scene, which then replaces this one. The function runs once,
// 0.1 s after the enter transition has finished. When it leaves `nextScene` null (a scene
// failed to build) the loading scene stays, logs it and shows "LoadInfoFailed" in the message
// box.
class LoadingScene : public engine::Scene {
public:
    static constexpr float kLoadDelaySeconds = 0.1f;
    static constexpr const char* kTitleFrame = ResourceNames::kLoadingTitle;
    static constexpr const char* kLoadKey = "LoadingScene";
    // The message shown when the next scene could not be built, and for how long.
    static constexpr const char* kFailureKey = "LoadInfoFailed";
    static constexpr float kFailureSeconds = 1.0f;

    static LoadingScene* create();
    // A loading scene whose function stores `factory()` in `nextScene`.
    static LoadingScene* createLoading(std::function<engine::Scene*()> factory);
    bool init() override;
    void onEnterTransitionDidFinish() override;

    // Builds the next scene and stores it in `nextScene`.
    std::function<void()> loadFunction;
    // Not owned: the director takes it over when it is shown.
    engine::Scene* nextScene = nullptr;

    // Replaces the running scene (or runs the first one) with a loading scene for `factory`.
    static void replaceWith(std::function<engine::Scene*()> factory);

    // Whether the loading function ran; it runs once per loading scene.
    bool hasLoaded() const { return loaded_; }

private:
    LoadingScene() = default;
    void doLoading(float dt);

    bool loaded_ = false;
};
