/*
 * Creates a backend texture from a decoded image, a file or a bare size, and keeps its id, pixel
 * size and filter together. The three init overloads end in createOnBackend, which may run once
 * per object; an id of 0 means there is no backend texture. File loading passes the bytes and the
 * shared decryption key to Image::decode, so the key must be set before the first encrypted file
 * is loaded. Later updates and filter changes act on the same id, and the destructor gives it back
 * to the backend.
 */
#include "engine/render/Texture2D.h"

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// One key serves all textures. It is empty until setTextureDecryptionKey writes through this
// reference, and as a local static it is constructed on first use, whatever the order of static
// initialisation elsewhere.
std::optional<EncryptedTextureCodec::Key>& decryptionKey() {
    static std::optional<EncryptedTextureCodec::Key> key;
    return key;
}

RenderBackend& backend() {
    return Renderer::getInstance()->getBackend();
}

}  // namespace

Texture2D* Texture2D::create(const Image& image) {
    return createAutoreleased<Texture2D>(image);
}

Texture2D* Texture2D::createWithFile(const std::string& filename) {
    return createAutoreleased<Texture2D>(filename);
}

Texture2D* Texture2D::createEmpty(int pixelsWide, int pixelsHigh) {
    return createAutoreleased<Texture2D>(pixelsWide, pixelsHigh);
}

Texture2D::~Texture2D() {
    // A texture whose init failed, or was never called, still has id 0 and owns nothing to
    // destroy.
    if (id_ != 0) {
        backend().destroyTexture(id_);
    }
}

bool Texture2D::init(const Image& image) {
    return createOnBackend(image.getWidth(), image.getHeight(), image.getPixels().data());
}

bool Texture2D::init(const std::string& filename) {
    const std::optional<std::vector<std::uint8_t>> bytes =
        FileUtils::getInstance()->getDataFromFile(filename);
    if (!bytes) {
        Log::missing(MissingResource::Texture, filename);
        return false;
    }
    // The key is read at this moment, so a key set later affects only files decoded after it. It
    // may still be empty here.
    const std::optional<Image> image = Image::decode(*bytes, decryptionKey());
    if (!image) {
        Log::warning("render", "not a picture the loader can open: " + filename);
        return false;
    }
    return init(*image);
}

bool Texture2D::init(int pixelsWide, int pixelsHigh) {
    // The size is checked first, so a zero or negative side fails without reaching the backend.
    // The null pointer means there are no initial pixels.
    return pixelsWide > 0 && pixelsHigh > 0 && createOnBackend(pixelsWide, pixelsHigh, nullptr);
}

bool Texture2D::createOnBackend(int pixelsWide, int pixelsHigh, const std::uint8_t* pixels) {
    // A second init would overwrite the id and leave the first backend texture with no owner to
    // destroy it.
    ENGINE_ASSERT(id_ == 0);
    // The filter goes along at creation, so a new texture starts with the mode getFilter reports.
    id_ = backend().createTexture(pixelsWide, pixelsHigh, pixels, filter_);
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    return id_ != 0;
}

void Texture2D::setTextureDecryptionKey(const EncryptedTextureCodec::Key& key) {
    decryptionKey() = key;
}

const std::optional<EncryptedTextureCodec::Key>& Texture2D::getTextureDecryptionKey() {
    return decryptionKey();
}

// The id stays the same, so holders of this texture need no new pointer. The stored size must
// follow the image, because updateRegion checks its bounds against it and texture coordinates are
// computed from it.
void Texture2D::update(const Image& image) {
    backend().updateTexture(id_, image.getWidth(), image.getHeight(), image.getPixels().data());
    pixelsWide_ = image.getWidth();
    pixelsHigh_ = image.getHeight();
}

void Texture2D::updateRegion(int x, int y, int width, int height,
                             std::span<const std::uint8_t> pixels) {
    ENGINE_ASSERT(x >= 0 && y >= 0 && width > 0 && height > 0 && x + width <= pixelsWide_ &&
                  y + height <= pixelsHigh_);
    // Pixels are four bytes each and tightly packed: a 16 by 8 region needs exactly 512 bytes. The
    // sides are widened before multiplying so that the product is not computed in int.
    ENGINE_ASSERT(pixels.size() ==
                  static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    backend().updateTextureRegion(id_, x, y, width, height, pixels.data());
}

Size Texture2D::getContentSizeInPixels() const {
    return {static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_)};
}

Size Texture2D::getContentSize() const {
    // With a scale factor of 2, a picture 200 pixels wide measures 100 points.
    return getContentSizeInPixels() / Director::getInstance()->getContentScaleFactor();
}

void Texture2D::setAntiAliasTexParameters() {
    filter_ = TextureFilter::Linear;
    backend().setTextureFilter(id_, filter_);
}

void Texture2D::setAliasTexParameters() {
    filter_ = TextureFilter::Nearest;
    backend().setTextureFilter(id_, filter_);
}

}  // namespace engine
