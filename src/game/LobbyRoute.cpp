/*
 * Gives the loading scene a factory for the menu scene.
 */
#include "game/LobbyRoute.h"

#include "app/LoadingScene.h"
#include "lobby/MenuScene.h"

void LobbyRoute::open() {
    LoadingScene::replaceWith([] { return MenuScene::create(); });
}
