#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/render/EncryptedTextureCodec.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Image;

// A picture on the renderer's backend, alpha premultiplied. Its size in points is its size in
// pixels divided by the Director's content scale factor.
class Texture2D : public Ref {
public:
    static Texture2D* create(const Image& image);
    // A file found through the search paths: PNG, JPEG or an encrypted texture container; null
    // and one log line when it is missing or no picture.
    static Texture2D* createWithFile(const std::string& filename);
    // A texture to draw into (a render texture's picture), its pixels undefined.
    static Texture2D* createEmpty(int pixelsWide, int pixelsHigh);

    Texture2D() = default;
    ~Texture2D() override;

    bool init(const Image& image);
    bool init(const std::string& filename);
    bool init(int pixelsWide, int pixelsHigh);

    // The key that opens encrypted texture files, handed over once at start-up.
    static void setTextureDecryptionKey(const EncryptedTextureCodec::Key& key);
    static const std::optional<EncryptedTextureCodec::Key>& getTextureDecryptionKey();

    // Replaces the pixels, perhaps with a new size (labels render their text again).
    void update(const Image& image);
    // Replaces the pixels of one rectangle (`x`, `y` its top-left pixel, rows top first) and
    // keeps the size and the rest of the picture.
    void updateRegion(int x, int y, int width, int height, std::span<const std::uint8_t> pixels);

    TextureId getId() const { return id_; }
    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    Size getContentSizeInPixels() const;
    Size getContentSize() const;
    bool hasPremultipliedAlpha() const { return true; }

    // Linear filtering (smooth when scaled, the default) or nearest-pixel sampling.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    TextureFilter getFilter() const { return filter_; }

private:
    bool createOnBackend(int pixelsWide, int pixelsHigh, const std::uint8_t* pixels);

    TextureId id_ = 0;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    TextureFilter filter_ = TextureFilter::Linear;
};

}  // namespace engine
