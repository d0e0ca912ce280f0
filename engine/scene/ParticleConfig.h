#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Color4F.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "engine/render/BlendFunc.h"

namespace engine {

// The settings of a particle emitter, as a particle file gives them (docs/formats.md,
// "Particles"). Each "...Variance" spreads its value by up to that much either way.
struct ParticleConfig {
    enum class Mode { Gravity, Radius };
    enum class PositionType { Free, Relative, Grouped };

    Mode mode = Mode::Gravity;
    int maxParticles = 0;
    float emissionRate = 0.0f;  // per second
    float duration = -1.0f;     // seconds; -1 emits for ever
    float life = 1.0f;
    float lifeVariance = 0.0f;
    PositionType positionType = PositionType::Free;
    Vec2 sourcePositionVariance;
    float angle = 90.0f;  // degrees counter-clockwise from +x
    float angleVariance = 0.0f;
    float startSize = 16.0f;
    float startSizeVariance = 0.0f;
    float endSize = -1.0f;  // -1: the start size
    float endSizeVariance = 0.0f;
    Color4F startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color4F startColorVariance{0.0f, 0.0f, 0.0f, 0.0f};
    Color4F endColor{1.0f, 1.0f, 1.0f, 0.0f};
    Color4F endColorVariance{0.0f, 0.0f, 0.0f, 0.0f};
    float startSpin = 0.0f;  // degrees clockwise
    float startSpinVariance = 0.0f;
    std::optional<float> endSpin;  // the start spin when absent
    float endSpinVariance = 0.0f;
    std::string textureFrame;
    std::string textureImage;
    BlendFunc blend{BlendFunc::Factor::One, BlendFunc::Factor::One};

    // Gravity mode.
    Vec2 gravity;
    float speed = 100.0f;
    float speedVariance = 0.0f;
    float radialAcceleration = 0.0f;
    float radialAccelerationVariance = 0.0f;
    float tangentialAcceleration = 0.0f;
    float tangentialAccelerationVariance = 0.0f;
    bool rotationIsDirection = false;

    // Radius mode.
    float startRadius = 0.0f;
    float startRadiusVariance = 0.0f;
    float endRadius = -1.0f;  // -1: the start radius
    float endRadiusVariance = 0.0f;
    float rotatePerSecond = 0.0f;
    float rotatePerSecondVariance = 0.0f;

    // The settings of a particle file's dictionary; nullopt when a key has the wrong type or
    // a value out of range.
    static std::optional<ParticleConfig> fromValueMap(const ValueMap& map);
    // The position type that scene and particle files name "free", "relative" or "grouped".
    static std::optional<PositionType> positionTypeNamed(std::string_view name);
    // A particle file found through the search paths, read once and then kept (by full path);
    // null and one log line when it is missing or not valid.
    static std::shared_ptr<const ParticleConfig> load(const std::string& file);
    static void purgeLoaded();
};

}  // namespace engine
