/*
 * Runs a small scripted application from start to teardown and checks the order of its hooks, its
 * exit status and what is left installed afterwards. The application logs each hook, starts a
 * scene that counts frames and quits at a chosen count. The tests vary the launch result, the
 * audio service and whether a view exists, then read the log and counters after the run has
 * returned.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/app/HeadlessView.h"
#include "engine/app/View.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/RecordingAudioService.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Runs `frameCount` frames of its first scene, then quits; records its hooks.
class ScriptedApplication : public Application {
public:
    explicit ScriptedApplication(int frameCount, bool launchSucceeds = true)
        : frameCount_(frameCount), launchSucceeds_(launchSucceeds) {}

    void initGLContextAttrs() override {
        log.push_back("attributes");
        View::setGLContextAttributes({8, 8, 8, 8, 24, 8});
    }
    bool applicationDidFinishLaunching() override {
        log.push_back(View::hasCurrent() ? "launch with view" : "launch without view");
        // Kept as an address to compare. A service opened for the run is no longer installed
        // afterwards, so the pointer must not be followed then.
        audioDuringRun = AudioService::hasCurrent() ? &AudioService::current() : nullptr;
        Director* director = Director::getInstance();
        // A one-millisecond interval keeps the runs short.
        director->setAnimationInterval(0.001);
        Scene* scene = Scene::create();
        scene->schedule(
            [this](float) {
                // The count goes up before the comparison, so quit() is called inside frame number
                // frameCount_. A frame stepped after that would push framesRun past the expected
                // value.
                if (++framesRun == frameCount_) {
                    quit();
                }
            },
            "count");
        // The scene is handed over even when the launch is about to report failure, so a framesRun
        // of 0 shows that the loop was skipped and not that there was nothing to run.
        director->runWithScene(scene);
        return launchSucceeds_;
    }
    void applicationWillTerminate() override {
        log.push_back("terminate");
        // Tells whether the scene is still there when the hook runs: termination has to come
        // before the director is torn down.
        sceneAtTermination = Director::getInstance()->getRunningScene() != nullptr;
    }

    std::vector<std::string> log;
    int framesRun = 0;
    AudioService* audioDuringRun = nullptr;
    bool sceneAtTermination = false;

private:
    int frameCount_;
    bool launchSucceeds_;
};

TEST(ApplicationTest, RunsStartUpThenFramesUntilQuitThenTeardown) {
    ScriptedApplication application(5);
    EXPECT_EQ(Application::getInstance(), &application);
    EXPECT_EQ(application.runHeadless({1280.0f, 720.0f}), 0);
    EXPECT_EQ(application.framesRun, 5);
    EXPECT_EQ(application.log,
              (std::vector<std::string>{"attributes", "launch with view", "terminate"}));
    EXPECT_TRUE(application.sceneAtTermination);
    EXPECT_FALSE(View::hasCurrent()) << "the view goes with the run";
    EXPECT_EQ(Director::getExistingInstance(), nullptr);
}

TEST(ApplicationTest, OpensAnAudioServiceForTheRunWhenNoneIsInstalled) {
    ScriptedApplication application(1);
    // The test means something only if no service is left over from elsewhere, so it stops here
    // otherwise.
    ASSERT_FALSE(AudioService::hasCurrent());
    EXPECT_EQ(application.runHeadless(), 0);
    EXPECT_NE(application.audioDuringRun, nullptr);
    EXPECT_FALSE(AudioService::hasCurrent());
}

TEST(ApplicationTest, KeepsAnInstalledAudioService) {
    RecordingAudioService recorder;
    AudioService::setCurrent(&recorder);
    ScriptedApplication application(1);
    EXPECT_EQ(application.runHeadless(), 0);
    EXPECT_EQ(application.audioDuringRun, &recorder);
    EXPECT_EQ(&AudioService::current(), &recorder);
    // The run leaves an installed service in place, and the recorder lives on this stack frame, so
    // it has to be uninstalled before it is destroyed.
    AudioService::setCurrent(nullptr);
}

// A launch hook that returns false gives exit status 1, and the terminate hook is not called
// either.
TEST(ApplicationTest, AFailedStartUpEndsTheRunWithoutFrames) {
    ScriptedApplication application(3, false);
    EXPECT_EQ(application.runHeadless(), 1);
    EXPECT_EQ(application.framesRun, 0);
    EXPECT_EQ(application.log, (std::vector<std::string>{"attributes", "launch with view"}));
}

// run() is started with no view and the launch hook installs none. The hook itself returns true,
// so the failure comes from the absent view.
TEST(ApplicationTest, AStartUpThatInstallsNoViewFails) {
    ScriptedApplication application(3);
    EXPECT_EQ(application.run(), 1);
    EXPECT_EQ(application.framesRun, 0);
    EXPECT_EQ(application.log, (std::vector<std::string>{"attributes", "launch without view"}));
}

}  // namespace
}  // namespace engine
