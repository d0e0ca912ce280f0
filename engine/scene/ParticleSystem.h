#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Quad.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"
#include "engine/scene/Particle.h"
#include "engine/scene/ParticleConfig.h"

namespace engine {

// An emitter of particles, set up from a particle file (docs/formats.md, "Particles"). While
// active it emits at its emission rate, at most `maxParticles` alive at once, until its
// duration has passed; each particle is a square drawn as one quad of the system's picture, so
// that a system is one batch. Particles are emitted at the anchor point and live in the space
// of the position type: the world (free), the parent (relative) or the system itself
// (grouped). Random draws come from the system's own seeded generator, so runs repeat.
class ParticleSystem : public Node {
public:
    static ParticleSystem* create(const std::string& particleFile);
    static ParticleSystem* createWithConfig(const ParticleConfig& config);

    using Node::init;
    bool init(const std::string& particleFile);
    bool init(const ParticleConfig& config);

    // Kills every particle and emits again from time 0.
    void resetSystem();
    // Stops emitting; live particles finish their lives.
    void stopSystem();
    bool isActive() const { return active_; }
    std::size_t getParticleCount() const { return particles_.size(); }
    // Emission is over and the last particle has died.
    bool isFinished() const { return !active_ && particles_.empty(); }
    // When set, the system removes itself from its parent once finished.
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    const ParticleConfig& getConfig() const { return config_; }
    void setPositionType(ParticleConfig::PositionType type) { config_.positionType = type; }
    ParticleConfig::PositionType getPositionType() const { return config_.positionType; }
    // Seconds of emission; -1 emits for ever.
    void setDuration(float seconds) { config_.duration = seconds; }
    float getDuration() const { return config_.duration; }
    void setEmissionRate(float perSecond) { config_.emissionRate = perSecond; }
    float getEmissionRate() const { return config_.emissionRate; }
    void setBlendFunc(const BlendFunc& blend) { config_.blend = blend; }
    const BlendFunc& getBlendFunc() const { return config_.blend; }
    // The picture of every particle; null draws plain coloured squares.
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    void setRandomSeed(std::uint32_t seed) { random_.seed(seed); }

    const std::vector<Particle>& getParticles() const { return particles_; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    bool resolvePicture();
    // Uniform in [-1, 1].
    float randomMinus1To1();
    float spread(float value, float variance) { return value + variance * randomMinus1To1(); }
    Color4F spread(const Color4F& color, const Color4F& variance);
    Vec2 emissionOrigin() const;
    void emit(int count, const Vec2& origin);
    void initParticle(Particle& particle, const Vec2& origin);
    void advanceParticles(float dt);
    void advance(Particle& particle, float dt) const;
    // Maps the space of the position type to the system's own.
    AffineTransform particleToNodeTransform() const;
    void buildQuads();

    ParticleConfig config_;
    RefPtr<SpriteFrame> frame_;
    RefPtr<ShaderProgram> program_;
    std::vector<Particle> particles_;
    std::vector<Quad> quads_;
    std::minstd_rand random_;
    double elapsed_ = 0.0;
    double emitCounter_ = 0.0;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
};

}  // namespace engine
