#pragma once
// A particle emitter loaded from a property list of our own schema
// (engine/README.md). All particles of a system go out in one batch. A system
// whose duration ended stops emitting and stays in the tree, unless it is set
// to leave it once its last particle has died.

#include "base/Random.h"
#include "core/Node.h"
#include "render/Renderer.h"

#include <string>
#include <vector>

namespace bl {

class Texture2D;

/// The emitter parameters of a particle file.
struct ParticleConfig {
    std::string texture;
    float duration = -1;
    int maxParticles = 100;
    float emissionRate = 10;
    float life = 1, lifeVariance = 0;
    float angle = 90, angleVariance = 0;
    float speed = 0, speedVariance = 0;
    Vec2 gravity;
    float radialAccel = 0, radialAccelVariance = 0;
    float tangentialAccel = 0, tangentialAccelVariance = 0;
    Vec2 positionVariance;
    float startSize = 8, startSizeVariance = 0, endSize = -1, endSizeVariance = 0;
    Color4F startColor, startColorVariance{0, 0, 0, 0}, endColor, endColorVariance{0, 0, 0, 0};
    float startSpin = 0, startSpinVariance = 0, endSpin = 0, endSpinVariance = 0;
    bool blendAdditive = false;
    bool freePositions = true;
};

class ParticleSystem : public Node {
  public:
    enum class PositionType { Free, Relative };

    /// A running system from a particle file; a missing or malformed file gives an empty, inactive system.
    static ParticleSystem* create(const std::string& plistFile);
    /// A running system from parameters.
    static ParticleSystem* createWithConfig(const ParticleConfig& config);

    const char* typeName() const override { return "ParticleSystem"; }

    /// Starts emitting again from the beginning, dropping the living particles.
    void resetSystem();
    /// Stops emitting; living particles finish their lives.
    void stopSystem();
    /// True while the system emits.
    bool isActive() const { return active_; }
    /// Particles alive now.
    size_t particleCount() const { return particles_.size(); }
    /// Free: particles stay where they were born in the world; relative: they move with the emitter.
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType positionType() const { return positionType_; }
    /// The parameters in use.
    const ParticleConfig& config() const { return config_; }
    /// When on, the system removes itself from its parent once it has stopped and its last particle died.
    void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    /// The file it was loaded from.
    const std::string& file() const { return file_; }

    void update(float dt) override;
    void draw(Renderer& renderer, const Affine& nodeToWorld, uint32_t flags) override;

  private:
    struct Particle {
        Vec2 pos;
        Vec2 birthOrigin;
        Vec2 velocity;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float radialAccel = 0, tangentialAccel = 0;
        float timeToLive = 0;
    };

    ParticleSystem() = default;
    bool initWithConfig(const ParticleConfig& config);
    void emit();
    float spread() { return random_.unit() * 2.0f - 1.0f; }

    ParticleConfig config_;
    std::string file_;
    RefPtr<Texture2D> texture_;
    std::vector<Particle> particles_;
    std::vector<Quad> quads_;
    PositionType positionType_ = PositionType::Free;
    Random random_;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = false;
    bool autoRemoveOnFinish_ = false;
    Vec2 birthOrigin_;
};

} // namespace bl
