/*
 * Packs the rasters of one sprite sheet into a single texture and describes it in a plist. The
 * data runs one way: frame sizes go to the packer, the rasters are copied to the places it chose,
 * and each frame's border is then spread into its padding. That spreading writes to the pixel
 * memory directly, so it has to follow the last cairo drawing. The texture is encoded before the
 * first file is written, and the manifest entries are added once both files are out.
 */
#include "tools/contentgen/SheetWriter.h"

#include <cstring>
#include <map>

#include "engine/platform/Plist.h"
#include "tools/contentgen/AtlasPacker.h"

namespace contentgen {
namespace {

std::string pairText(int a, int b) {
    return "{" + std::to_string(a) + "," + std::to_string(b) + "}";
}

std::string rectText(int x, int y, int w, int h) {
    return "{" + pairText(x, y) + "," + pairText(w, h) + "}";
}

// Copies each frame's border pixels outwards into its padding.
void extrude(std::uint32_t* pixels, int stride, const PackedFrame& frame) {
    // The side columns come first because the row copies further down take them along. With a
    // padding of 2, a frame at x 10 with width 5 fills columns 9 and 15, then 8 and 16. The packer
    // has to leave this margin free around each frame, or neighbours would be overwritten.
    for (int pad = 1; pad <= AtlasPacker::kPadding; ++pad) {
        for (int y = 0; y < frame.height; ++y) {
            std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(frame.y + y) * stride;
            row[frame.x - pad] = row[frame.x];
            row[frame.x + frame.width - 1 + pad] = row[frame.x + frame.width - 1];
        }
    }
    // Starting in the left padding and covering both margins makes the copied rows fill the four
    // corners too.
    const int left = frame.x - AtlasPacker::kPadding;
    const int width = frame.width + 2 * AtlasPacker::kPadding;
    for (int pad = 1; pad <= AtlasPacker::kPadding; ++pad) {
        // The stride counts pixels here, while memcpy counts bytes, hence the factor 4.
        std::memcpy(pixels + static_cast<std::ptrdiff_t>(frame.y - pad) * stride + left,
                    pixels + static_cast<std::ptrdiff_t>(frame.y) * stride + left,
                    static_cast<std::size_t>(width) * 4);
        std::memcpy(
            pixels + static_cast<std::ptrdiff_t>(frame.y + frame.height - 1 + pad) * stride + left,
            pixels + static_cast<std::ptrdiff_t>(frame.y + frame.height - 1) * stride + left,
            static_cast<std::size_t>(width) * 4);
    }
}

engine::ValueMap framesDictionary(const PackedAtlas& atlas) {
    engine::ValueMap frames;
    for (const PackedFrame& frame : atlas.frames) {
        engine::ValueMap description;
        // A 30 by 40 frame at 2,2 becomes "{{2,2},{30,40}}". Frames are neither trimmed nor
        // turned, so the offset is zero and the source size equals the packed size.
        description["frame"] = rectText(frame.x, frame.y, frame.width, frame.height);
        description["offset"] = std::string("{0,0}");
        description["rotated"] = false;
        description["sourceColorRect"] = rectText(0, 0, frame.width, frame.height);
        description["sourceSize"] = pairText(frame.width, frame.height);
        frames[frame.name] = std::move(description);
    }
    return frames;
}

}  // namespace

std::vector<std::uint8_t> SheetWriter::encryptPng(const Raster& raster,
                                                  const engine::EncryptedTextureCodec::Key& key) {
    const std::vector<std::uint8_t> png = raster.encodePng(true);
    // An empty result passes through unencoded, so that the caller can recognise the failure by an
    // empty container.
    return png.empty() ? png : engine::EncryptedTextureCodec::encode(png, key);
}

bool SheetWriter::write(const std::string& sheet, const std::string& folder,
                        const std::vector<SheetFrame>& frames,
                        const engine::EncryptedTextureCodec::Key& key, const OutputTree& tree,
                        std::vector<ManifestEntry>& entries, std::string& error) {
    std::vector<PackedFrame> sizes;
    std::map<std::string, const Raster*> rasters;
    for (const SheetFrame& frame : frames) {
        sizes.push_back(
            PackedFrame{frame.name, frame.raster->width(), frame.raster->height(), 0, 0});
        // A packed frame carries its name but not its raster, so the name is the way back to the
        // pixels and must be unique within the sheet.
        rasters[frame.name] = frame.raster;
    }
    const std::optional<PackedAtlas> atlas = AtlasPacker::pack(std::move(sizes), kMaxAtlasSide);
    if (!atlas) {
        error = "sheet " + sheet + " does not fit a " + std::to_string(kMaxAtlasSide) +
                " atlas in " + folder;
        return false;
    }
    Raster texture(atlas->width, atlas->height);
    cairo_t* cairo = cairo_create(texture.surface());
    // SOURCE replaces the destination, alpha included, instead of blending with it, so translucent
    // pixels arrive unchanged.
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    for (const PackedFrame& frame : atlas->frames) {
        cairo_set_source_surface(cairo, rasters[frame.name]->surface(), frame.x, frame.y);
        cairo_rectangle(cairo, frame.x, frame.y, frame.width, frame.height);
        cairo_fill(cairo);
    }
    cairo_destroy(cairo);
    // Cairo must finish pending drawing before its memory is touched directly, and must be told
    // afterwards that the pixels changed.
    cairo_surface_flush(texture.surface());
    auto* pixels =
        reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(texture.surface()));
    const int stride = cairo_image_surface_get_stride(texture.surface()) / 4;
    for (const PackedFrame& frame : atlas->frames) {
        extrude(pixels, stride, frame);
    }
    cairo_surface_mark_dirty(texture.surface());

    const std::string textureName = sheet + ".png";
    engine::ValueMap metadata;
    metadata["format"] = 2;
    metadata["realTextureFileName"] = textureName;
    metadata["textureFileName"] = textureName;
    metadata["size"] = pairText(atlas->width, atlas->height);
    engine::ValueMap root;
    root["frames"] = framesDictionary(*atlas);
    root["metadata"] = std::move(metadata);
    const std::vector<std::uint8_t> container = encryptPng(texture, key);
    if (container.empty()) {
        error = "cannot encode the texture of " + sheet;
        return false;
    }
    // A failed plist write skips the texture write, and either failure leaves the manifest entries
    // untouched.
    if (!tree.write(folder + "/" + sheet + ".plist", engine::Plist::serialize(root), error) ||
        !tree.write(folder + "/" + textureName, container, error)) {
        return false;
    }
    entries.push_back(ManifestEntry{folder + "/" + sheet + ".plist", "sheet", "", -1});
    entries.push_back(ManifestEntry{folder + "/" + textureName, "texture", "", -1});
    return true;
}

}  // namespace contentgen
