/*
 * Carries particles from birth to drawn quads. update() emits the new ones, then ages and moves
 * all live ones; draw() only reads them and builds one batch of quads. Each particle gets its
 * random values and its rates of change per second at birth, so a later step only has to add rate
 * times dt. emissionOrigin() and particleToNodeTransform() are a pair: the first places a particle
 * in the space of the position type, the second brings it back to the node's space, so their cases
 * must agree.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
// Floor for a particle's life in seconds. The rates set at birth are divided by the life, so it
// must stay above zero.
constexpr float kShortestLife = 1.0f / 60.0f;

// Systems made one after another draw different but repeatable sequences.
std::uint32_t nextDefaultSeed() {
    // The count starts at 1 and is shared by all systems, so the sequence a system gets depends on
    // how many were set up before it.
    static std::uint32_t seed = 1;
    return seed++;
}

float clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// Change per second that takes `from` to `to` in the given time, which must not be zero.
Color4F difference(const Color4F& to, const Color4F& from, float seconds) {
    return {(to.r - from.r) / seconds, (to.g - from.g) / seconds, (to.b - from.b) / seconds,
            (to.a - from.a) / seconds};
}

// Turns clockwise with y pointing up: at 90 degrees (cosine 0, sine 1) the point (0, 1) becomes
// (1, 0).
Vec2 rotatedClockwise(const Vec2& point, float cosine, float sine) {
    return {point.x * cosine + point.y * sine, -point.x * sine + point.y * cosine};
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& particleFile) {
    return createAutoreleased<ParticleSystem>(particleFile);
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    return createAutoreleased<ParticleSystem>(config);
}

bool ParticleSystem::init(const std::string& particleFile) {
    // The shared settings may serve other systems too; the other init() copies them, so setters on
    // this system leave them alone.
    const std::shared_ptr<const ParticleConfig> config = ParticleConfig::load(particleFile);
    return config && init(*config);
}

bool ParticleSystem::init(const ParticleConfig& config) {
    // A limit of zero or less is refused here, which also keeps the cast to size_t in the reserve
    // below from wrapping.
    if (!Node::init() || config.maxParticles <= 0) {
        return false;
    }
    config_ = config;
    random_.seed(nextDefaultSeed());
    setAnchorPoint({0.5f, 0.5f});
    // update() holds the count at or below this limit, so emitting does not reallocate the vector.
    particles_.reserve(static_cast<std::size_t>(config_.maxParticles));
    return resolvePicture();
}

// A frame name wins over an image name. A picture that is named but not found makes init() fail,
// while naming none is valid and gives plain coloured squares.
bool ParticleSystem::resolvePicture() {
    if (!config_.textureFrame.empty()) {
        setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(config_.textureFrame));
        return frame_ != nullptr;
    }
    if (!config_.textureImage.empty()) {
        Texture2D* texture = TextureCache::getInstance()->addImage(config_.textureImage);
        setSpriteFrame(texture ? SpriteFrame::create(texture) : nullptr);
        return frame_ != nullptr;
    }
    setSpriteFrame(nullptr);
    return program_ != nullptr;
}

void ParticleSystem::setSpriteFrame(SpriteFrame* frame) {
    frame_ = frame;
    // The program has to change together with the frame, since draw() passes both to the renderer.
    program_ = ShaderCache::getInstance()->getProgram(frame ? ShaderCache::kPositionTextureColor
                                                            : ShaderCache::kPositionColor);
}

// The random generator is not seeded again, so a second run continues the sequence; call
// setRandomSeed() as well to repeat the first run exactly.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.0;
    emitCounter_ = 0.0;
    particles_.clear();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    // Drops the fraction of a particle that was still due.
    emitCounter_ = 0.0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

float ParticleSystem::randomMinus1To1() {
    // The smallest value of minstd_rand is 1, not 0, so it is subtracted to make the ends land on
    // -1 and 1. The division is done in double because a float cannot hold the 31-bit range
    // exactly.
    const auto range = static_cast<double>(std::minstd_rand::max() - std::minstd_rand::min());
    return static_cast<float>((random_() - std::minstd_rand::min()) / range * 2.0 - 1.0);
}

Color4F ParticleSystem::spread(const Color4F& color, const Color4F& variance) {
    // Braced lists are evaluated left to right, so the four draws are made in the order r, g, b, a
    // and a seed gives the same colours each time. A zero variance still uses up a draw.
    return {clamp01(spread(color.r, variance.r)), clamp01(spread(color.g, variance.g)),
            clamp01(spread(color.b, variance.b)), clamp01(spread(color.a, variance.a))};
}

Vec2 ParticleSystem::emissionOrigin() const {
    const Vec2 anchor = getAnchorPointInPoints();
    switch (config_.positionType) {
        case ParticleConfig::PositionType::Free:
            // Fixed in world space at birth, so the particle stays behind when the emitter moves
            // on.
            return convertToWorldSpace(anchor);
        case ParticleConfig::PositionType::Relative:
            return getNodeToParentTransform().apply(anchor);
        case ParticleConfig::PositionType::Grouped:
            break;
    }
    return anchor;
}

void ParticleSystem::update(float dt) {
    if (active_ && config_.emissionRate > 0.0f) {
        // Room is counted before this step's deaths, so a slot freed below is filled at the next
        // update at the earliest.
        const auto room =
            static_cast<int>(config_.maxParticles) - static_cast<int>(particles_.size());
        // The counter keeps the fraction between frames: at 10 per second and a dt of 0.25 it
        // reaches 2.5, emits 2 and keeps 0.5. The cap of room plus one stops a full system from
        // saving up a burst; with no room it waits at 1 at most.
        emitCounter_ = std::min(emitCounter_ + static_cast<double>(dt) * config_.emissionRate,
                                static_cast<double>(std::max(room, 0)) + 1.0);
        const int due = std::min(static_cast<int>(emitCounter_), std::max(room, 0));
        emitCounter_ -= due;
        // The origin is worked out once, so all particles of one step share it.
        emit(due, emissionOrigin());
    }
    elapsed_ += dt;
    // Checked after emitting, so a duration of 0 still emits for one update. A negative duration
    // skips the test and the system goes on.
    if (active_ && config_.duration >= 0.0f && elapsed_ >= config_.duration) {
        stopSystem();
    }
    // Particles born above are advanced by the full dt as well.
    advanceParticles(dt);
    // Must stay the last step, because removal may drop the parent's reference to this system.
    if (autoRemoveOnFinish_ && isFinished() && getParent()) {
        // The pool keeps the system alive until the frame ends; the scheduler is still in it.
        retain();
        autorelease();
        removeFromParent();
    }
}

void ParticleSystem::emit(int count, const Vec2& origin) {
    for (int index = 0; index < count; ++index) {
        particles_.emplace_back();
        initParticle(particles_.back(), origin);
    }
}

// The order of the draws is part of the result: adding, removing or moving one changes what a
// given seed produces.
void ParticleSystem::initParticle(Particle& particle, const Vec2& origin) {
    const ParticleConfig& c = config_;
    particle.timeToLive = std::max(kShortestLife, spread(c.life, c.lifeVariance));
    const float life = particle.timeToLive;
    particle.origin = origin;
    particle.offset = {c.sourcePositionVariance.x * randomMinus1To1(),
                       c.sourcePositionVariance.y * randomMinus1To1()};

    particle.color = spread(c.startColor, c.startColorVariance);
    particle.deltaColor = difference(spread(c.endColor, c.endColorVariance), particle.color, life);
    particle.size = std::max(0.0f, spread(c.startSize, c.startSizeVariance));
    // A negative end size means the particle's own drawn start size, so its size stays constant.
    // Otherwise a start of 16, an end of 4 and a life of 2 seconds give a rate of -6 per second.
    const float endSize =
        c.endSize < 0.0f ? particle.size : std::max(0.0f, spread(c.endSize, c.endSizeVariance));
    particle.deltaSize = (endSize - particle.size) / life;
    particle.rotation = spread(c.startSpin, c.startSpinVariance);
    // Spin may be negative, so absence is marked by the optional and not by -1. The fallback is
    // the configured start spin, with the end variance applied around it.
    const float endSpin = spread(c.endSpin.value_or(c.startSpin), c.endSpinVariance);
    particle.deltaRotation = (endSpin - particle.rotation) / life;

    const float angle = spread(c.angle, c.angleVariance) * kDegreesToRadians;
    if (c.mode == ParticleConfig::Mode::Gravity) {
        const float speed = spread(c.speed, c.speedVariance);
        particle.velocity = Vec2{std::cos(angle), std::sin(angle)} * speed;
        particle.radialAcceleration = spread(c.radialAcceleration, c.radialAccelerationVariance);
        particle.tangentialAcceleration =
            spread(c.tangentialAcceleration, c.tangentialAccelerationVariance);
        if (c.rotationIsDirection) {
            // The angle runs counter-clockwise and rotation clockwise, hence the sign: a particle
            // heading up at 90 degrees gets rotation -90, which points the picture's +x side
            // upwards.
            particle.rotation = -angle / kDegreesToRadians;
        }
        return;
    }
    particle.angle = angle;
    particle.radius = std::max(0.0f, spread(c.startRadius, c.startRadiusVariance));
    const float endRadius = c.endRadius < 0.0f
                                ? particle.radius
                                : std::max(0.0f, spread(c.endRadius, c.endRadiusVariance));
    particle.deltaRadius = (endRadius - particle.radius) / life;
    particle.angularSpeed =
        spread(c.rotatePerSecond, c.rotatePerSecondVariance) * kDegreesToRadians;
    particle.offset += Vec2{std::cos(angle), std::sin(angle)} * particle.radius;
}

void ParticleSystem::advanceParticles(float dt) {
    std::size_t index = 0;
    while (index < particles_.size()) {
        Particle& particle = particles_[index];
        particle.timeToLive -= dt;
        if (particle.timeToLive <= 0.0f) {
            // Fills the gap with the last particle instead of shifting the rest, so the order of
            // particles is not kept. The index stays put because the particle moved here has not
            // been advanced yet.
            particle = particles_.back();
            particles_.pop_back();
            continue;
        }
        advance(particle, dt);
        ++index;
    }
}

void ParticleSystem::advance(Particle& particle, float dt) const {
    if (config_.mode == ParticleConfig::Mode::Gravity) {
        const float distance = particle.offset.length();
        // A particle exactly at its origin has no radial direction; the zero vector avoids
        // dividing by zero and leaves only gravity acting.
        const Vec2 radial = distance > 0.0f ? particle.offset / distance : Vec2{};
        // The radial direction turned 90 degrees counter-clockwise: (1, 0) gives (0, 1).
        const Vec2 tangential{-radial.y, radial.x};
        const Vec2 acceleration = radial * particle.radialAcceleration +
                                  tangential * particle.tangentialAcceleration + config_.gravity;
        // Velocity is updated first, so the move below already uses the new velocity.
        particle.velocity += acceleration * dt;
        particle.offset += particle.velocity * dt;
        if (config_.rotationIsDirection) {
            particle.rotation =
                -std::atan2(particle.velocity.y, particle.velocity.x) / kDegreesToRadians;
        }
    } else {
        particle.angle += particle.angularSpeed * dt;
        // A shrinking radius stops at 0; a negative one would put the particle on the opposite
        // side.
        particle.radius = std::max(0.0f, particle.radius + particle.deltaRadius * dt);
        particle.offset =
            Vec2{std::cos(particle.angle), std::sin(particle.angle)} * particle.radius;
    }
    const Color4F& delta = particle.deltaColor;
    particle.color = {
        clamp01(particle.color.r + delta.r * dt), clamp01(particle.color.g + delta.g * dt),
        clamp01(particle.color.b + delta.b * dt), clamp01(particle.color.a + delta.a * dt)};
    particle.size = std::max(0.0f, particle.size + particle.deltaSize * dt);
    if (!config_.rotationIsDirection) {
        particle.rotation += particle.deltaRotation * dt;
    }
}

// Read at each draw and not stored, so free and relative particles hold their place while the node
// moves.
AffineTransform ParticleSystem::particleToNodeTransform() const {
    switch (config_.positionType) {
        case ParticleConfig::PositionType::Free:
            return getWorldToNodeTransform();
        case ParticleConfig::PositionType::Relative:
            return getParentToNodeTransform();
        case ParticleConfig::PositionType::Grouped:
            break;
    }
    return AffineTransform::identity();
}

void ParticleSystem::buildQuads() {
    quads_.resize(particles_.size());
    const AffineTransform toNode = particleToNodeTransform();
    const Color3B tint = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.0f;
    const Vec2 texBottomLeft = frame_ ? frame_->texCoordAt(0, 0) : Vec2{};
    const Vec2 texBottomRight = frame_ ? frame_->texCoordAt(1, 0) : Vec2{};
    const Vec2 texTopLeft = frame_ ? frame_->texCoordAt(0, 1) : Vec2{};
    const Vec2 texTopRight = frame_ ? frame_->texCoordAt(1, 1) : Vec2{};
    for (std::size_t index = 0; index < particles_.size(); ++index) {
        const Particle& particle = particles_[index];
        const float alpha = particle.color.a * opacity;
        // The colour is multiplied by alpha here: red 1.0 at alpha 0.5 with a full tint is written
        // as 0.5. Tint channels run to 255, hence the division.
        const Color4B color = Color4F{particle.color.r * alpha * tint.r / 255.0f,
                                      particle.color.g * alpha * tint.g / 255.0f,
                                      particle.color.b * alpha * tint.b / 255.0f, alpha}
                                  .toColor4B();
        const float half = particle.size * 0.5f;
        const float radians = particle.rotation * kDegreesToRadians;
        const float cosine = std::cos(radians);
        const float sine = std::sin(radians);
        const Vec2 centre = particle.origin + particle.offset;
        // The square is turned around its own centre in the particle's space and only then mapped
        // to the node, so its size counts in the units of that space.
        const auto corner = [&](float x, float y) {
            return toNode.apply(centre + rotatedClockwise({x, y}, cosine, sine));
        };
        quads_[index] = {{corner(-half, -half), texBottomLeft, color},
                         {corner(half, -half), texBottomRight, color},
                         {corner(-half, half), texTopLeft, color},
                         {corner(half, half), texTopRight, color}};
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform) {
    if (particles_.empty() || !program_) {
        return;
    }
    // Rebuilt for each draw, so changes of tint, opacity or node position need no notification.
    buildQuads();
    const TextureId texture = frame_ ? frame_->getTexture()->getId() : 0;
    renderer.addQuads({program_->getId(), texture, config_.blend}, quads_, transform);
}

}  // namespace engine
