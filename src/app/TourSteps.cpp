/*
 * Checks the start of the game from the loading scene to the first real scene, and separately the
 * page with every theme's symbols. running() asks which scene is up now, by its type; waitFor()
 * runs frames until the wanted one is up. startUp(), loadingScene() and firstScene() belong in
 * that order, as the first two expect the loading scene to be still running.
 */
#include "app/TourSteps.h"

#include <string>

#include "account/LoginScene.h"
#include "app/HeadlessSession.h"
#include "app/HeadlessTour.h"
#include "app/LoadingScene.h"
#include "app/LobbyTourSteps.h"
#include "app/ThemeGalleryScene.h"
#include "engine/base/Log.h"
#include "game/Theme.h"
#include "game/ThemeElement.h"
#include "lobby/MenuScene.h"
#include "net/Server.h"

namespace {

// Long enough for a win animation to be half-way through its pulse in the picture.
constexpr double kAnimationSeconds = 0.25;
// Half the delay, so that the peek ends before the next scene is due even if the delay is changed.
constexpr double kLoadingPeekSeconds = LoadingScene::kLoadDelaySeconds / 2;

bool fail(const std::string& reason) {
    engine::Log::error("tour", reason);
    return false;
}

template <typename SceneType>
SceneType* running(HeadlessSession& session) {
    // Null when a scene of another type runs, which the callers use as their test.
    return dynamic_cast<SceneType*>(session.runningScene());
}

// Waits until a scene of `SceneType` runs (after the loading scene in between).
template <typename SceneType>
SceneType* waitFor(HeadlessSession& session) {
    // The result of the wait is not needed: the scene is looked up again below, which gives null
    // after a timeout.
    session.runUntil([&session] { return running<SceneType>(session) != nullptr; },
                     HeadlessTour::kAnswerWaitSeconds);
    return running<SceneType>(session);
}

}  // namespace

bool TourSteps::startUp(HeadlessSession& session) {
    if (!running<LoadingScene>(session)) {
        return fail("the game did not start on the loading scene");
    }
    if (session.http().requests() == 0) {
        return fail("the first handshake was not sent");
    }
    return true;
}

bool TourSteps::loadingScene(HeadlessSession& session) {
    session.runFor(kLoadingPeekSeconds);
    LoadingScene* scene = running<LoadingScene>(session);
    if (!scene || scene->hasLoaded()) {
        return fail("the loading scene built the next scene before its delay");
    }
    return true;
}

bool TourSteps::firstScene(HeadlessSession& session) {
    // The stored ID code decides which scene is due. Waiting for the other one would use up the
    // whole wait and fail.
    const bool signedIn = !Server::getIDCode().empty();
    const bool shown =
        signedIn ? waitFor<MenuScene>(session) != nullptr : waitFor<LoginScene>(session) != nullptr;
    if (!shown) {
        return fail("the first scene did not follow the loading scene");
    }
    // The scene can be up before the handshake's answer is in, so the clock gets a wait of its
    // own; a time above 0 counts as told.
    if (!session.runUntil([] { return Server::getServerTime() > 0; },
                          HeadlessTour::kAnswerWaitSeconds)) {
        return fail("the handshake did not tell the server's clock");
    }
    return true;
}

bool TourSteps::themeSymbols(HeadlessSession& session) {
    // The page is built later by the callback, after a loading scene, so the pointer has to come
    // from waitFor() and not from here.
    LoadingScene::replaceWith([] { return ThemeGalleryScene::create(); });
    ThemeGalleryScene* gallery = waitFor<ThemeGalleryScene>(session);
    if (!gallery) {
        return fail("the theme page did not open");
    }
    // A theme without files adds no symbols to the page, so the loop over the elements below would
    // pass it unnoticed.
    for (int theme = Theme::kFirstTheme; theme < Theme::kFirstTheme + Theme::kThemeCount; ++theme) {
        if (ThemeGalleryScene::elementCountOf(theme) == 0) {
            return fail("theme " + std::to_string(theme) + " has no element files");
        }
    }
    for (const ThemeElement* element : gallery->getElements()) {
        // The timeline is tested for null first, so an element that has none is reported as not
        // animating.
        if (!element->getAnimTimeline() || !element->getAnimTimeline()->isPlaying()) {
            return fail("an element of theme " + std::to_string(element->getThemeId()) +
                        " does not animate");
        }
    }
    session.runFor(kAnimationSeconds);
    return true;
}
