/*
 * Ends an account change or a logout by replacing the running scene through the loading scene.
 * Both completions share finishChange and differ only in whether success shows a message.
 */
#include "account/AccountSceneFlow.h"

#include <string>

#include "account/AccountWidgets.h"
#include "app/GameApplication.h"
#include "app/LoadingScene.h"
#include "net/Server.h"
#include "ui/CommonUtils.h"

void AccountSceneFlow::accountChanged(bool ok) {
    finishChange(ok, nullptr);
}

void AccountSceneFlow::socialAccountChanged(bool ok) {
    finishChange(ok, kLoginSucceedKey);
}

void AccountSceneFlow::finishChange(bool ok, const char* successKey) {
    CommonUtils::removeNetworkMask();
    const std::string idCode = Server::getIDCode();
    // A reported success without a stored ID code counts as a failure: the message appears and the
    // current scene stays.
    if (!ok || idCode.empty()) {
        CommonUtils::showMsg(AccountWidgets::text(kLoginFailedKey), kMessageSeconds, {});
        return;
    }
    if (successKey != nullptr) {
        CommonUtils::showMsg(AccountWidgets::text(successKey), kMessageSeconds, {});
    }
    // The ID code is captured by copy, so the lambda does not depend on this function's local.
    LoadingScene::replaceWith([idCode] { return GameApplication::createFirstScene(idCode); });
}

void AccountSceneFlow::showSignedOut() {
    LoadingScene::replaceWith([] { return GameApplication::createFirstScene(""); });
}
