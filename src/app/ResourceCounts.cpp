#include "app/ResourceCounts.h"

#include <fstream>
#include <sstream>

#include "engine/audio/AudioService.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace {

std::size_t residentKilobytesNow() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:")) {
            std::istringstream fields(line.substr(6));
            std::size_t kilobytes = 0;
            fields >> kilobytes;
            return kilobytes;
        }
    }
    return 0;
}

// Less than the first is no leak: something the first visit held has gone since.
bool notGrown(std::size_t value, std::size_t first, double fraction) {
    return static_cast<double>(value) <= static_cast<double>(first) * (1.0 + fraction);
}

}  // namespace

ResourceCounts ResourceCounts::sample() {
    ResourceCounts counts;
    counts.textures = engine::TextureCache::getInstance()->getTextureCount();
    counts.spriteFrames = engine::SpriteFrameCache::getInstance()->getSpriteFrameCount();
    counts.effects = engine::AudioService::hasCurrent()
                         ? engine::AudioService::current().getLoadedEffectCount()
                         : 0;
    counts.residentKilobytes = residentKilobytesNow();
    return counts;
}

bool ResourceCounts::within(const ResourceCounts& first, double fraction, bool withMemory) const {
    return notGrown(textures, first.textures, fraction) &&
           notGrown(spriteFrames, first.spriteFrames, fraction) &&
           notGrown(effects, first.effects, fraction) &&
           (!withMemory || notGrown(residentKilobytes, first.residentKilobytes, fraction));
}

std::string ResourceCounts::toJson() const {
    std::ostringstream out;
    out << R"({"textures":)" << textures << R"(,"spriteFrames":)" << spriteFrames
        << R"(,"effects":)" << effects << R"(,"rssKb":)" << residentKilobytes << "}";
    return out.str();
}
