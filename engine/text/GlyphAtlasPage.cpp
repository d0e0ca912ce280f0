/*
 * Hands out room on one square texture and fills it glyph by glyph. A caller first asks `reserve`
 * for a slot and then passes that slot to `write`, which turns coverage into texels. The shelf
 * fields move on at reservation, so a slot is spent whether or not it is written. The destructor
 * reports the page to the atlas, which holds only plain pointers to its pages.
 */
#include "engine/text/GlyphAtlasPage.h"

#include <algorithm>
#include <vector>

#include "engine/render/Image.h"
#include "engine/text/GlyphAtlas.h"

namespace engine {

GlyphAtlasPage* GlyphAtlasPage::create(int size) {
    return createAutoreleased<GlyphAtlasPage>(size);
}

bool GlyphAtlasPage::init(int size) {
    size_ = size;
    // Cleared once so that the spacing around every glyph samples as transparent.
    texture_ =
        Texture2D::create(Image(size, size,
                                std::vector<std::uint8_t>(static_cast<std::size_t>(size) *
                                                          static_cast<std::size_t>(size) * 4)));
    return texture_ != nullptr;
}

GlyphAtlasPage::~GlyphAtlasPage() {
    GlyphAtlas::getInstance().forgetPage(this);
}

std::optional<GlyphAtlasPage::Slot> GlyphAtlasPage::reserve(int width, int height) {
    if (width > size_ || height > size_) {
        return std::nullopt;
    }
    // With 1024 pixels a side and `shelfX_` at 1000, a picture 30 wide would end at 1030, so it
    // opens a new shelf below the tallest picture of this one.
    if (shelfX_ + width > size_) {
        shelfTop_ += shelfHeight_ + kSpacing;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfTop_ + height > size_) {
        return std::nullopt;
    }
    const Slot slot{shelfX_, shelfTop_};
    shelfX_ += width + kSpacing;
    shelfHeight_ = std::max(shelfHeight_, height);
    return slot;
}

void GlyphAtlasPage::write(const Slot& slot, int width, int height, const std::uint8_t* coverage,
                           int pitch) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) *
                                     static_cast<std::size_t>(height) * 4);
    auto destination = pixels.begin();
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* source = coverage + static_cast<std::ptrdiff_t>(row) * pitch;
        for (int column = 0; column < width; ++column, destination += 4) {
            // Coverage 128 becomes 128 in all four channels: half-covered white, already
            // multiplied by its alpha.
            std::fill(destination, destination + 4, source[column]);
        }
    }
    texture_->updateRegion(slot.x, slot.y, width, height, pixels);
}

}  // namespace engine
