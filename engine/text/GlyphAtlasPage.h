#pragma once

#include <cstdint>
#include <optional>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

// One texture of the glyph atlas: glyph pictures packed on shelves, 2 pixels apart, as white
// with premultiplied coverage so that vertex colours tint them. Each glyph goes straight to the
// texture as a region of its own, so the page keeps no copy of its pixels. Labels retain the
// pages their quads use; a page no label holds any more goes away and the atlas forgets its glyphs.
class GlyphAtlasPage : public Ref {
public:
    struct Slot {
        int x = 0;
        int y = 0;
    };

    static GlyphAtlasPage* create(int size);
    bool init(int size);
    ~GlyphAtlasPage() override;

    // Room for a picture of `width` x `height` pixels, or nullopt when the page is full.
    std::optional<Slot> reserve(int width, int height);
    // Uploads coverage (one byte per pixel, `width` x `height`, rows `pitch` apart) to `slot`.
    void write(const Slot& slot, int width, int height, const std::uint8_t* coverage, int pitch);
    Texture2D* getTexture() const { return texture_.get(); }
    int getSize() const { return size_; }

private:
    static constexpr int kSpacing = 2;

    int size_ = 0;
    int shelfTop_ = 0;
    int shelfHeight_ = 0;
    int shelfX_ = 0;
    RefPtr<Texture2D> texture_;
};

}  // namespace engine
