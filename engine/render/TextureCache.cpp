/*
 * Keeps loaded textures alive by holding a counted reference under a string key, and returns the
 * same texture for repeated requests. Lookups by name go through keyFor, so a short file name and
 * its full path reach one entry. Textures leave by key, by pointer, or once their reference count
 * shows that only the cache holds them. The released_ marks narrow that last check to chosen
 * textures, and asking for a marked file again through addImage removes its mark.
 */
#include "engine/render/TextureCache.h"

#include <utility>

#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

TextureCache* instance = nullptr;

}  // namespace

TextureCache* TextureCache::getInstance() {
    if (!instance) {
        instance = new TextureCache();
    }
    return instance;
}

void TextureCache::destroyInstance() {
    // The pointer is cleared before the destructor runs, and a later getInstance starts again with
    // an empty cache.
    delete std::exchange(instance, nullptr);
}

std::string TextureCache::keyFor(const std::string& name) const {
    // Existing keys are tried first, so keys chosen by callers and paths already resolved skip the
    // file search. A caller's key therefore wins over a file of the same name.
    if (textures_.contains(name)) {
        return name;
    }
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(name);
    // An unresolved name is returned unchanged, so a failed load reports the name that was asked
    // for.
    return fullPath.empty() ? name : fullPath;
}

Texture2D* TextureCache::addImage(const std::string& filename) {
    const std::string key = keyFor(filename);
    if (const auto found = textures_.find(key); found != textures_.end()) {
        // The texture is wanted again, so the next removeReleasedTextures must not drop it.
        released_.erase(key);
        return found->second.get();
    }
    Texture2D* texture = Texture2D::createWithFile(key);
    // Failures are not stored, so a later call tries the file again.
    if (texture) {
        textures_.emplace(key, texture);
    }
    return texture;
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    Texture2D* texture = Texture2D::create(image);
    if (texture) {
        // The key is used exactly as given, without a path search. Assigning over an existing
        // entry gives up the cache's reference to the old texture, which lives on if others hold
        // it.
        textures_[key] = texture;
    }
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    const auto found = textures_.find(keyFor(key));
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) {
    textures_.erase(keyFor(key));
}

void TextureCache::removeTexture(Texture2D* texture) {
    // The whole map is searched by pointer, since one texture may be stored under several keys.
    std::erase_if(textures_, [texture](const auto& entry) { return entry.second == texture; });
}

void TextureCache::removeUnusedTextures() {
    // A count of 1 is the cache's own reference, so nothing else holds the texture.
    std::erase_if(textures_, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

void TextureCache::removeTextureWhenUnused(Texture2D* texture) {
    for (const auto& [key, cached] : textures_) {
        if (cached == texture) {
            released_.insert(key);
            return;
        }
    }
}

void TextureCache::removeReleasedTextures() {
    // Returning true drops the mark: either the texture has already left the cache, or it leaves
    // now. A texture still held elsewhere keeps its mark and is checked again on the next call.
    // This has to follow the pool drain, because a reference still waiting in the pool would count
    // as a holder.
    std::erase_if(released_, [this](const std::string& key) {
        const auto found = textures_.find(key);
        if (found == textures_.end()) {
            return true;
        }
        if (found->second->referenceCount() > 1) {
            return false;
        }
        textures_.erase(found);
        return true;
    });
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

void TextureCache::setTextureDecryptionKey(const EncryptedTextureCodec::Key& key) {
    Texture2D::setTextureDecryptionKey(key);
}

}  // namespace engine
