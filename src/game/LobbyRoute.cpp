#include "game/LobbyRoute.h"

#include "app/GameApplication.h"
#include "app/LoadingScene.h"
#include "net/Server.h"

void LobbyRoute::open() {
    const std::string idCode = Server::getIDCode();
    LoadingScene::replaceWith([idCode] { return GameApplication::createFirstScene(idCode); });
}
