/*
 * Turns the dictionary of a particle file into a checked, read-only configuration that all users
 * of the file share. Loading resolves the path, looks in the table of loaded files, and only then
 * reads the file. The fields are read over the defaults of a fresh configuration; one of a wrong
 * type marks the reader as failed, and the result is judged once at the end, together with the
 * range check. Only valid configurations enter the table.
 */
#include "engine/scene/ParticleConfig.h"

#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/base/NamedValue.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

// Reads optional keys of a particle file's dictionary; a key of the wrong type fails it.
class PlistFields {
public:
    // Keeps a reference, so the map must outlive the reader.
    explicit PlistFields(const ValueMap& map) : map_(map) {}

    // Once false it stays false, so a long run of reads needs a single check at the end.
    bool ok() const { return ok_; }
    void fail() { ok_ = false; }

    bool has(std::string_view key) const { return find(key) != nullptr; }

    // The pointer leads into the map; null means that the key is absent, which is not a failure.
    const Value* find(std::string_view key) const {
        const auto found = map_.find(key);
        return found == map_.end() ? nullptr : &found->second;
    }

    // An absent key leaves `out` as it was, which is how the defaults survive; this holds for
    // every overload.
    void read(std::string_view key, float& out) {
        if (const Value* value = find(key)) {
            readNumber(*value, out);
        }
    }

    // Being optional, the field stays empty when the key is absent and so differs from one given
    // as 0. A bad number stores 0, but fails the whole read.
    void read(std::string_view key, std::optional<float>& out) {
        if (const Value* value = find(key)) {
            float number = 0.0f;
            readNumber(*value, number);
            out = number;
        }
    }

    void read(std::string_view key, int& out) {
        if (const Value* value = find(key)) {
            // The range is checked before the cast, which would otherwise change a value too large
            // for int. A number stored as Double fails even when it is whole.
            if (value->getType() != Value::Type::Integer ||
                value->asInt() > std::numeric_limits<int>::max() ||
                value->asInt() < std::numeric_limits<int>::min()) {
                fail();
                return;
            }
            out = static_cast<int>(value->asInt());
        }
    }

    void read(std::string_view key, bool& out) {
        if (const Value* value = find(key)) {
            // Only a real boolean counts; an integer 0 or 1 fails.
            if (value->getType() != Value::Type::Bool) {
                fail();
                return;
            }
            out = value->asBool();
        }
    }

    void read(std::string_view key, std::string& out) {
        if (const Value* value = find(key)) {
            if (value->getType() != Value::Type::String) {
                fail();
                return;
            }
            out = value->asString();
        }
    }

    void read(std::string_view key, Vec2& out) {
        float numbers[2] = {out.x, out.y};
        if (readNumbers(key, numbers, 2)) {
            out = {numbers[0], numbers[1]};
        }
    }

    void read(std::string_view key, Color4F& out) {
        // Filled in full before it is used, since readNumbers accepts exactly four numbers. The
        // components are not limited to a range here.
        float numbers[4] = {};
        if (readNumbers(key, numbers, 4)) {
            out = {numbers[0], numbers[1], numbers[2], numbers[3]};
        }
    }

private:
    void readNumber(const Value& value, float& out) {
        const Value::Type type = value.getType();
        const double number = value.asDouble();
        // Integers are welcome as floats. A number such as 1e39 is finite as a double but beyond
        // the largest float, so it fails rather than being converted.
        if ((type != Value::Type::Integer && type != Value::Type::Double) ||
            !std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max()) {
            fail();
            return;
        }
        out = static_cast<float>(number);
    }

    // Returns true only when `out` holds all the numbers. An absent key gives false without
    // failing, while a list of another length fails.
    bool readNumbers(std::string_view key, float* out, std::size_t count) {
        const Value* value = find(key);
        if (!value) {
            return false;
        }
        const ValueVector& numbers = value->asValueVector();
        if (value->getType() != Value::Type::Vector || numbers.size() != count) {
            fail();
            return false;
        }
        for (std::size_t index = 0; index < count; ++index) {
            readNumber(numbers[index], out[index]);
        }
        // Also false after a failure in an earlier key; the value is then dropped, which does no
        // harm as the whole configuration is rejected.
        return ok_;
    }

    const ValueMap& map_;
    bool ok_ = true;
};

constexpr std::array kModes{
    NamedValue<ParticleConfig::Mode>{"gravity", ParticleConfig::Mode::Gravity},
    NamedValue<ParticleConfig::Mode>{"radius", ParticleConfig::Mode::Radius},
};

void readCommon(PlistFields& fields, ParticleConfig& config) {
    readNamed(
        fields, "emitterMode", [](std::string_view name) { return valueNamed(kModes, name); },
        config.mode);
    fields.read("maxParticles", config.maxParticles);
    fields.read("duration", config.duration);
    fields.read("life", config.life);
    fields.read("lifeVariance", config.lifeVariance);
    readNamed(fields, "positionType", ParticleConfig::positionTypeNamed, config.positionType);
    fields.read("sourcePositionVariance", config.sourcePositionVariance);
    fields.read("angle", config.angle);
    fields.read("angleVariance", config.angleVariance);
    fields.read("startSize", config.startSize);
    fields.read("startSizeVariance", config.startSizeVariance);
    fields.read("endSize", config.endSize);
    fields.read("endSizeVariance", config.endSizeVariance);
    fields.read("startColor", config.startColor);
    fields.read("startColorVariance", config.startColorVariance);
    fields.read("endColor", config.endColor);
    fields.read("endColorVariance", config.endColorVariance);
    fields.read("startSpin", config.startSpin);
    fields.read("startSpinVariance", config.startSpinVariance);
    fields.read("endSpin", config.endSpin);
    fields.read("endSpinVariance", config.endSpinVariance);
    fields.read("textureFrame", config.textureFrame);
    fields.read("textureImage", config.textureImage);
    readNamed(fields, "blend", BlendFunc::named, config.blend);
}

void readGravityMode(PlistFields& fields, ParticleConfig& config) {
    fields.read("gravity", config.gravity);
    fields.read("speed", config.speed);
    fields.read("speedVariance", config.speedVariance);
    fields.read("radialAcceleration", config.radialAcceleration);
    fields.read("radialAccelerationVariance", config.radialAccelerationVariance);
    fields.read("tangentialAcceleration", config.tangentialAcceleration);
    fields.read("tangentialAccelerationVariance", config.tangentialAccelerationVariance);
    fields.read("rotationIsDirection", config.rotationIsDirection);
}

void readRadiusMode(PlistFields& fields, ParticleConfig& config) {
    fields.read("startRadius", config.startRadius);
    fields.read("startRadiusVariance", config.startRadiusVariance);
    fields.read("endRadius", config.endRadius);
    fields.read("endRadiusVariance", config.endRadiusVariance);
    fields.read("rotatePerSecond", config.rotatePerSecond);
    fields.read("rotatePerSecondVariance", config.rotatePerSecondVariance);
}

// Sees the configuration after defaults and file values are merged, so it covers both. NaN and
// infinity from the file have already been refused by readNumber.
bool isInRange(const ParticleConfig& config) {
    constexpr int kMostParticles = 100000;
    return config.maxParticles > 0 && config.maxParticles <= kMostParticles && config.life > 0.0f &&
           config.lifeVariance >= 0.0f && config.emissionRate >= 0.0f &&
           (config.duration >= 0.0f || config.duration == -1.0f) && (config.startSize >= 0.0f) &&
           (config.endSize >= 0.0f || config.endSize == -1.0f);
}

// Keyed by full path, so different names that resolve to one file share an entry. There is no
// lock, so the callers must use it from one thread.
std::unordered_map<std::string, std::shared_ptr<const ParticleConfig>>& loadedConfigs() {
    static std::unordered_map<std::string, std::shared_ptr<const ParticleConfig>> configs;
    return configs;
}

}  // namespace

std::optional<ParticleConfig::PositionType> ParticleConfig::positionTypeNamed(
    std::string_view name) {
    constexpr std::array kNames{
        NamedValue<PositionType>{"free", PositionType::Free},
        NamedValue<PositionType>{"relative", PositionType::Relative},
        NamedValue<PositionType>{"grouped", PositionType::Grouped},
    };
    return valueNamed(kNames, name);
}

std::optional<ParticleConfig> ParticleConfig::fromValueMap(const ValueMap& map) {
    ParticleConfig config;
    PlistFields fields(map);
    readCommon(fields, config);
    // The keys of both modes are read whatever the mode is, so a wrong type in the unused one
    // fails the file too.
    readGravityMode(fields, config);
    readRadiusMode(fields, config);
    // The default rate keeps the system full: 100 particles living 2 seconds need 50 per second.
    // It must follow readCommon, which sets both numbers. A life of 0 gets rate 0 here to avoid
    // the division and is refused below.
    config.emissionRate =
        config.life > 0.0f ? static_cast<float>(config.maxParticles) / config.life : 0.0f;
    // A rate given in the file replaces the derived one.
    fields.read("emissionRate", config.emissionRate);
    if (!fields.ok() || !isInRange(config)) {
        return std::nullopt;
    }
    return config;
}

// Returns null for a file that is not found or not valid. Neither result is remembered, so the
// next call tries again.
std::shared_ptr<const ParticleConfig> ParticleConfig::load(const std::string& file) {
    FileUtils& files = *FileUtils::getInstance();
    const std::string fullPath = files.fullPathOfResource(file, MissingResource::ParticleFile);
    if (fullPath.empty()) {
        return nullptr;
    }
    auto& configs = loadedConfigs();
    if (const auto loaded = configs.find(fullPath); loaded != configs.end()) {
        return loaded->second;
    }
    const std::optional<ValueMap> map = files.getValueMapFromFile(fullPath);
    std::optional<ParticleConfig> config = map ? fromValueMap(*map) : std::nullopt;
    if (!config) {
        Log::warning("particles", "particle file is not valid: " + fullPath);
        return nullptr;
    }
    // Shared as const, so that no user can change the configuration for the others.
    auto shared = std::make_shared<const ParticleConfig>(std::move(*config));
    configs.emplace(fullPath, shared);
    return shared;
}

// Configurations already handed out stay alive through their shared pointers; the next load of a
// file reads it again.
void ParticleConfig::purgeLoaded() {
    loadedConfigs().clear();
}

}  // namespace engine
