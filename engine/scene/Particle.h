#pragma once

#include "engine/base/Color4F.h"
#include "engine/base/Vec2.h"

namespace engine {

// One live particle of a ParticleSystem. `origin` is where it was emitted and `offset` where
// it has moved since, both in the space of the system's position type.
struct Particle {
    Vec2 origin;
    Vec2 offset;
    Color4F color;
    Color4F deltaColor;  // per second
    float size = 0.0f;
    float deltaSize = 0.0f;
    float rotation = 0.0f;  // degrees clockwise
    float deltaRotation = 0.0f;
    float timeToLive = 0.0f;

    // Gravity mode.
    Vec2 velocity;
    float radialAcceleration = 0.0f;
    float tangentialAcceleration = 0.0f;

    // Radius mode.
    float angle = 0.0f;         // radians counter-clockwise
    float angularSpeed = 0.0f;  // radians per second
    float radius = 0.0f;
    float deltaRadius = 0.0f;
};

}  // namespace engine
