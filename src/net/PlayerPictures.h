#pragma once

#include <string>

namespace engine {
class Sprite;
}  // namespace engine

// Round portraits of players: the default picture at once, swapped for the player's picture
// from the on-disk cache or, once downloaded, by the custom event named after the URL's MD5.
// Every portrait of a URL hears the same event, so one download updates them all. Main thread
// only.
class PlayerPictures {
public:
    PlayerPictures() = delete;

    // The portrait of the player at `url` in the normal or small size; the caller places and
    // owns it.
    static engine::Sprite* getPlayerImageSprite(const std::string& url, bool small);
    // The picture cache: the writable directory followed by "players/".
    static std::string getPlayerImageFolder();
    // The cache file of a URL: the folder, the URL's MD5 and ".png".
    static std::string getPlayerImagePath(const std::string& url);
};
