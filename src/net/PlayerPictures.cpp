#include "net/PlayerPictures.h"

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/network/Downloader.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"
#include "net/MD5.h"

namespace {

constexpr const char* kCacheFolderName = "players/";
constexpr const char* kCacheFileExtension = ".png";
// Only the mask's opaque pixels show the picture.
constexpr float kStencilAlphaThreshold = 0.1f;

struct PortraitLayout {
    const char* background;
    const char* mask;
    const char* defaultPicture;
    // The picture is scaled to this many points wide.
    float pictureWidth;
};

constexpr PortraitLayout kNormalPortrait{"player-bg.png", "player-mask.png", "player-pic.png",
                                         76.0f};
constexpr PortraitLayout kSmallPortrait{"player-bg-s.png", "player-mask-s.png", "player-pic-s.png",
                                        57.0f};

// The frame of the sprite-frame cache, or a sprite without a picture when the frame is missing.
engine::Sprite* frameSprite(const char* frameName) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frameName);
    return sprite != nullptr ? sprite : engine::Sprite::create();
}

void fitWidth(engine::Sprite& picture, float width) {
    const float ownWidth = picture.getContentSize().width;
    if (ownWidth > 0.0f) {
        picture.setScale(width / ownWidth);
    }
}

// Shows the cached file in `picture`. A file that is no picture is removed, so that the next
// portrait of its URL downloads it again; the picture stays as it was then.
bool showCachedFile(engine::Sprite& picture, const std::string& path, float width) {
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(path);
    if (texture == nullptr) {
        engine::FileUtils::getInstance()->removeFile(path);
        return false;
    }
    picture.setTexture(texture);
    fitWidth(picture, width);
    return true;
}

// The downloads running, by the URL's digest. An entry counts while the completion holding its
// token exists, so a downloader that goes away with downloads unfinished frees their URLs too.
std::unordered_map<std::string, std::weak_ptr<const int>>& downloadsInFlight() {
    static std::unordered_map<std::string, std::weak_ptr<const int>> downloads;
    return downloads;
}

// One download per URL at a time; every portrait of the URL hears its event.
void downloadOnce(const std::string& url, const std::string& digest, const std::string& path) {
    std::weak_ptr<const int>& running = downloadsInFlight()[digest];
    if (!running.expired()) {
        return;
    }
    auto token = std::make_shared<const int>(0);
    running = token;
    engine::Downloader::current().download(url, path, [digest, path, token](bool succeeded) {
        auto& downloads = downloadsInFlight();
        const auto entry = downloads.find(digest);
        if (entry != downloads.end() && entry->second.lock() == token) {
            downloads.erase(entry);
        }
        if (succeeded) {
            // A texture of an earlier file under this name must not stand in for the new one.
            engine::TextureCache::getInstance()->removeTextureForKey(path);
            engine::Director::getInstance()->getEventDispatcher().dispatchCustomEvent(digest);
        }
    });
}

// Swaps the picture in when the download event of its URL arrives with the file in place.
void listenForDownload(engine::Sprite* picture, const std::string& digest, const std::string& path,
                       float width) {
    auto* listener =
        engine::EventListenerCustom::create(digest, [picture, path, width](engine::EventCustom&) {
            if (engine::FileUtils::getInstance()->isFileExist(path)) {
                showCachedFile(*picture, path, width);
            }
        });
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, picture);
}

std::string digestOf(const std::string& url) {
    MD5 md5;
    md5.update(url);
    return md5.toString();
}

}  // namespace

engine::Sprite* PlayerPictures::getPlayerImageSprite(const std::string& url, bool small) {
    const PortraitLayout& layout = small ? kSmallPortrait : kNormalPortrait;
    engine::Sprite* background = frameSprite(layout.background);
    engine::Sprite* picture = frameSprite(layout.defaultPicture);
    fitWidth(*picture, layout.pictureWidth);
    if (!url.empty()) {
        const std::string digest = digestOf(url);
        const std::string path = getPlayerImagePath(url);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->createDirectory(getPlayerImageFolder());
        if (!files->isFileExist(path) || !showCachedFile(*picture, path, layout.pictureWidth)) {
            listenForDownload(picture, digest, path, layout.pictureWidth);
            downloadOnce(url, digest, path);
        }
    }
    engine::ClippingNode* clip = engine::ClippingNode::create(frameSprite(layout.mask));
    clip->setAlphaThreshold(kStencilAlphaThreshold);
    clip->addChild(picture);
    const engine::Size& size = background->getContentSize();
    clip->setPosition(size.width / 2.0f, size.height / 2.0f);
    background->addChild(clip);
    return background;
}

std::string PlayerPictures::getPlayerImageFolder() {
    return engine::FileUtils::getInstance()->getWritablePath() + kCacheFolderName;
}

std::string PlayerPictures::getPlayerImagePath(const std::string& url) {
    return getPlayerImageFolder() + digestOf(url) + kCacheFileExtension;
}
