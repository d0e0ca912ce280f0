#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/RefPtr.h"
#include "engine/render/EncryptedTextureCodec.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Image;

// The textures loaded from files (keyed by full path) or added under a key of the caller's.
// A texture stays while the cache holds it; `removeUnusedTextures` lets go of those that
// nothing else holds.
class TextureCache {
public:
    static TextureCache* getInstance();
    static void destroyInstance();

    // The texture of a file found through the search paths, loaded on first use; null when the
    // file is missing or is no picture the loader can open.
    Texture2D* addImage(const std::string& filename);
    // Adds (or replaces) the texture under `key`.
    Texture2D* addImage(const Image& image, const std::string& key);
    // By the key it was added under, or by the file name it was loaded from; null when absent.
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture2D* texture);
    void removeUnusedTextures();
    // Marks a texture its owner let go of (a released sprite sheet's): it leaves the cache once
    // nothing else holds it, which `removeReleasedTextures` checks; loading it again first
    // keeps it.
    void removeTextureWhenUnused(Texture2D* texture);
    // The Director calls this after each frame's pool drain.
    void removeReleasedTextures();
    void removeAllTextures();
    std::size_t getTextureCount() const { return textures_.size(); }

    // Hands the key of the encrypted texture files to the loader (see Texture2D).
    void setTextureDecryptionKey(const EncryptedTextureCodec::Key& key);

private:
    TextureCache() = default;
    std::string keyFor(const std::string& name) const;

    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    // Keys of the textures marked by removeTextureWhenUnused.
    std::unordered_set<std::string> released_;
};

}  // namespace engine
