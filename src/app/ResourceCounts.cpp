/*
 * Takes a snapshot of the engine's cache sizes and the process's memory and compares it with an
 * earlier one. sample() fills the struct from the caches, the audio service and two /proc files;
 * within() then holds it against the earlier snapshot with a tolerance.
 */
#include "app/ResourceCounts.h"

#include <fstream>
#include <sstream>

#include "engine/audio/AudioService.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace {

// The kilobytes of the line that starts with `field` ("VmRSS:") in a /proc file.
std::size_t kilobytesIn(const char* path, const std::string& field) {
    // A file that cannot be opened fails the first getline, so it gives 0 just as a missing field
    // does.
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line.starts_with(field)) {
            // Extraction skips the padding and stops before the unit: "VmRSS:   5120 kB" gives
            // 5120.
            std::istringstream fields(line.substr(field.size()));
            std::size_t kilobytes = 0;
            fields >> kilobytes;
            return kilobytes;
        }
    }
    return 0;
}

// Less than the first is no leak: something the first visit held has gone since.
bool notGrown(std::size_t value, std::size_t first, double fraction) {
    // With first 40 and fraction 0.25 the limit is 50, so 50 passes and 51 fails; with first 0,
    // any growth fails.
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
    counts.residentKilobytes = kilobytesIn("/proc/self/status", "VmRSS:");
    counts.anonymousKilobytes = kilobytesIn("/proc/self/smaps_rollup", "Anonymous:");
    return counts;
}

// The anonymous figure is only reported by toJson() and has no part in this verdict.
bool ResourceCounts::within(const ResourceCounts& first, double fraction, bool withMemory) const {
    return notGrown(textures, first.textures, fraction) &&
           notGrown(spriteFrames, first.spriteFrames, fraction) &&
           notGrown(effects, first.effects, fraction) &&
           (!withMemory || notGrown(residentKilobytes, first.residentKilobytes, fraction));
}

std::string ResourceCounts::toJson() const {
    std::ostringstream out;
    out << R"({"textures":)" << textures << R"(,"spriteFrames":)" << spriteFrames
        << R"(,"effects":)" << effects << R"(,"rssKb":)" << residentKilobytes << R"(,"anonKb":)"
        << anonymousKilobytes << "}";
    return out.str();
}
