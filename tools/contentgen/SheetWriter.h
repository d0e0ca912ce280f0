#pragma once

#include <string>
#include <vector>

#include "engine/render/EncryptedTextureCodec.h"
#include "tools/contentgen/ManifestEntry.h"
#include "tools/contentgen/OutputTree.h"
#include "tools/contentgen/Raster.h"

namespace contentgen {

struct SheetFrame {
    std::string name;
    const Raster* raster = nullptr;
};

// Packs the frames of one sprite sheet at one resolution into an atlas and writes
// "<folder>/<sheet>.plist" (the widely used frame layout, format 2, pixel rectangles) and its
// texture "<folder>/<sheet>.png" in the encrypted texture container.
class SheetWriter {
public:
    static constexpr int kMaxAtlasSide = 4096;

    static bool write(const std::string& sheet, const std::string& folder,
                      const std::vector<SheetFrame>& frames,
                      const engine::EncryptedTextureCodec::Key& key, const OutputTree& tree,
                      std::vector<ManifestEntry>& entries, std::string& error);
    // The picture inside an encrypted texture file: a PNG of premultiplied pixels.
    static std::vector<std::uint8_t> encryptPng(const Raster& raster,
                                                const engine::EncryptedTextureCodec::Key& key);
};

}  // namespace contentgen
