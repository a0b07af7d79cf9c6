/*
 * Turns a property list or a ready config into a running emitter, then simulates and draws its
 * particles. Each update first gives birth to new particles, then ages and moves all of them,
 * including those just born, and last drops the dead ones. Draw changes no particle: it builds one
 * textured quad for each from the state that update left. Particle positions are kept relative to
 * the emitter, and the world origin noted at birth lets draw hold free particles in place when the
 * emitter moves.
 */
#include "particles/ParticleSystem.h"

#include "base/Log.h"
#include "base/PropertyList.h"
#include "platform/FileUtils.h"
#include "render/BlendFunc.h"
#include "render/Renderer.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bl {

namespace {

// More particles than this in one system is a broken file, not art.
constexpr int kMaxParticlesCap = 10000;

float real(const PlistValue& dict, const char* key, float fallback) {
    return static_cast<float>(dict.number(key, fallback));
}

// Takes an array of exactly four items as red, green, blue, alpha; anything else gives the whole
// fallback, never a partly read colour.
Color4F color(const PlistValue& dict, const char* key, Color4F fallback) {
    const PlistValue* v = dict.find(key);
    if (!v || !v->isArray() || v->size() != 4) {
        return fallback;
    }
    const auto& c = v->items();
    return {static_cast<float>(c[0].asDouble()), static_cast<float>(c[1].asDouble()),
            static_cast<float>(c[2].asDouble()), static_cast<float>(c[3].asDouble())};
}

// Keys missing from the file keep the ParticleConfig default or become zero, so an empty
// dictionary still gives a working emitter.
ParticleConfig readConfig(const PlistValue& d) {
    ParticleConfig c;
    c.texture = d.text("texture");
    c.duration = real(d, "duration", c.duration);
    // Clamped before the conversion: a real past the int range (or NaN) would not convert.
    const double maxParticles = d.number("maxParticles", c.maxParticles);
    // NaN fails the comparison and gives 0, as negative numbers do; 1e12 gives 10000.
    c.maxParticles =
        maxParticles > 0 ? static_cast<int>(std::min(maxParticles, double(kMaxParticlesCap))) : 0;
    c.emissionRate = real(d, "emissionRate", c.emissionRate);
    c.life = real(d, "life", c.life);
    c.lifeVariance = real(d, "lifeVariance", 0);
    c.angle = real(d, "angle", c.angle);
    c.angleVariance = real(d, "angleVariance", 0);
    c.speed = real(d, "speed", 0);
    c.speedVariance = real(d, "speedVariance", 0);
    c.gravity = {real(d, "gravityX", 0), real(d, "gravityY", 0)};
    c.radialAccel = real(d, "radialAccel", 0);
    c.radialAccelVariance = real(d, "radialAccelVariance", 0);
    c.tangentialAccel = real(d, "tangentialAccel", 0);
    c.tangentialAccelVariance = real(d, "tangentialAccelVariance", 0);
    c.positionVariance = {real(d, "positionVarianceX", 0), real(d, "positionVarianceY", 0)};
    c.startSize = real(d, "startSize", c.startSize);
    c.startSizeVariance = real(d, "startSizeVariance", 0);
    c.endSize = real(d, "endSize", c.endSize);
    c.endSizeVariance = real(d, "endSizeVariance", 0);
    c.startColor = color(d, "startColor", c.startColor);
    c.startColorVariance = color(d, "startColorVariance", c.startColorVariance);
    c.endColor = color(d, "endColor", c.endColor);
    c.endColorVariance = color(d, "endColorVariance", c.endColorVariance);
    c.startSpin = real(d, "startSpin", 0);
    c.startSpinVariance = real(d, "startSpinVariance", 0);
    c.endSpin = real(d, "endSpin", 0);
    c.endSpinVariance = real(d, "endSpinVariance", 0);
    c.blendAdditive = d.flag("blendAdditive");
    // Only the exact word "relative" turns free positions off; a misspelt value counts as free.
    c.freePositions = d.text("positionType", "free") != "relative";
    return c;
}

// Each system draws from its own source so particles never disturb the game's random sequence.
uint32_t nextSystemSeed() {
    static uint32_t systems = 0;
    // The product wraps as unsigned arithmetic, and because the multiplier is odd, different
    // counts give different seeds. Systems created in the same order get the same seeds in every
    // run.
    return Random::kDefaultSeed + 0x9e3779b9u * ++systems;
}

// NaN (from a file's "nan" or a colour change over a vanishing life) counts as 0: a NaN colour
// turned into a byte is undefined.
float clamp01(float v) {
    return v > 0 ? std::min(v, 1.0f) : 0.0f;
}

} // namespace

// A file that cannot be used still yields a system, built from the default config and stopped at
// once, so callers need not treat a bad file as a null result.
ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    std::optional<PlistValue> root = PropertyList::parseFile(plistFile);
    ParticleConfig config;
    bool usable = root && root->isDict();
    if (root && !usable) {
        logf(LogLevel::Error, "particle file %s: the root is not a dictionary", plistFile.c_str());
    }
    if (usable) {
        config = readConfig(*root);
        // The particle picture sits beside its file; the search paths are the fallback.
        std::string beside =
            FileUtils::directoryOf(FileUtils::instance().fullPathForFilename(plistFile)) + config.texture;
        // An empty texture name would leave just the folder in the path, so it is ruled out first.
        // When no picture lies beside the file, the bare name goes on to the texture cache.
        if (!config.texture.empty() && FileUtils::instance().isFileExist(beside)) {
            config.texture = beside;
        }
    }
    ParticleSystem* system = createWithConfig(config);
    if (system) {
        system->file_ = plistFile;
        if (!usable) {
            system->stopSystem();
        }
    }
    return system;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    auto* system = new ParticleSystem();
    return finishCreate(system, system->initWithConfig(config));
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config) {
    if (!init()) {
        return false;
    }
    config_ = config;
    // Configs passed to createWithConfig have not been through readConfig, so the limit is applied
    // here too. Update converts this count to size_t and relies on it not being negative.
    config_.maxParticles = std::clamp(config_.maxParticles, 0, kMaxParticlesCap);
    positionType_ = config.freePositions ? PositionType::Free : PositionType::Relative;
    texture_ = config.texture.empty() ? nullptr : TextureCache::instance().addImage(config.texture);
    random_.seed(nextSystemSeed());
    // Update never lets the list grow past maxParticles, so this one reservation is enough for the
    // system's life.
    particles_.reserve(static_cast<size_t>(config_.maxParticles));
    active_ = true;
    scheduleUpdate();
    return true;
}

// The random source is not seeded again, so a restarted system continues its sequence instead of
// repeating the same particles.
void ParticleSystem::resetSystem() {
    particles_.clear();
    emitCounter_ = 0;
    elapsed_ = 0;
    active_ = true;
}

// Drops the fraction of a particle still owed. After this only resetSystem turns emission on
// again.
void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

// Makes one particle by shifting each base value by its variance times a fresh spread(). Changes
// over time are stored as rates per second, worked out from this particle's own life, so update
// only has to multiply them by dt.
void ParticleSystem::emit() {
    const ParticleConfig& c = config_;
    Particle p;
    p.timeToLive = std::max(0.0f, c.life + c.lifeVariance * spread());
    // Leaving here also protects the divisions by life below. The caller still counts this as a
    // try.
    if (p.timeToLive <= 0) {
        return;
    }
    p.pos = {c.positionVariance.x * spread(), c.positionVariance.y * spread()};
    // Recorded for relative systems too, so switching the position type later works for particles
    // already alive.
    p.birthOrigin = birthOrigin_;
    // Degrees, counterclockwise from the x axis: 90 sends the particle straight up. With angle 90,
    // variance 20 and a spread of 0.5 the result is 100 degrees.
    float angle = (c.angle + c.angleVariance * spread()) * std::numbers::pi_v<float> / 180.0f;
    float speed = c.speed + c.speedVariance * spread();
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.radialAccel = c.radialAccel + c.radialAccelVariance * spread();
    p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVariance * spread();

    // Items in a braced list are evaluated left to right, so the random draws always go to red,
    // green, blue and alpha in that order and a seed gives repeatable colours.
    auto varied = [this](Color4F base, Color4F var) {
        return Color4F{clamp01(base.r + var.r * spread()), clamp01(base.g + var.g * spread()),
                       clamp01(base.b + var.b * spread()), clamp01(base.a + var.a * spread())};
    };
    Color4F start = varied(c.startColor, c.startColorVariance);
    Color4F end = varied(c.endColor, c.endColorVariance);
    float life = p.timeToLive;
    p.color = start;
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};
    p.size = std::max(0.0f, c.startSize + c.startSizeVariance * spread());
    // A negative endSize, the default, means the particle keeps its starting size. Otherwise a
    // change from 8 to 2 over a life of 2 seconds gives a rate of -3 per second.
    if (c.endSize >= 0) {
        float endSize = std::max(0.0f, c.endSize + c.endSizeVariance * spread());
        p.deltaSize = (endSize - p.size) / life;
    }
    p.rotation = c.startSpin + c.startSpinVariance * spread();
    float endSpin = c.endSpin + c.endSpinVariance * spread();
    p.deltaRotation = (endSpin - p.rotation) / life;
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (active_ && config_.emissionRate > 0) {
        // Must come before emit(), which copies this origin into each new particle.
        birthOrigin_ = nodeToWorldTransform().apply({0, 0});
        // The fraction carries over between frames: rate 10 and a dt of 0.25 add 2.5, so two
        // particles are born and 0.5 waits for the next update.
        emitCounter_ += dt * config_.emissionRate;
        // No more tries than the room left: a huge rate with lives that come out as zero would never end.
        size_t room = static_cast<size_t>(config_.maxParticles) -
                      std::min(particles_.size(), size_t(config_.maxParticles));
        for (; emitCounter_ >= 1.0f && room > 0; --room) {
            emit();
            emitCounter_ -= 1.0f;
        }
        // Emission does not pile up while the system is full.
        emitCounter_ = std::min(emitCounter_, 1.0f);
        elapsed_ += dt;
        // A negative duration never ends. A duration of 0 still gets this one update's emission,
        // because the check comes after it.
        if (config_.duration >= 0 && elapsed_ >= config_.duration) {
            stopSystem();
        }
    }
    for (Particle& p : particles_) {
        p.timeToLive -= dt;
        // Dead particles are only skipped here and erased after the loop, so the list does not
        // change while it is being walked.
        if (p.timeToLive <= 0) {
            continue;
        }
        float length = p.pos.length();
        // A particle exactly on the emitter has no outward direction; the zero vector avoids
        // dividing by zero and leaves it only gravity.
        Vec2 radial = length > 0 ? p.pos * (1.0f / length) : Vec2();
        // The radial direction turned a quarter counterclockwise: (0.6, 0.8) becomes (-0.8, 0.6).
        Vec2 tangential{-radial.y, radial.x};
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
        // Velocity changes before position, so this frame's acceleration already affects this
        // frame's movement.
        p.velocity = p.velocity + accel * dt;
        p.pos = p.pos + p.velocity * dt;
        // Rounding can carry a component slightly outside 0 to 1; draw clamps it before converting
        // to bytes.
        p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                   p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt};
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.timeToLive <= 0; });
    // A system made from an unusable file is inactive and empty from the start, so with this
    // option on it leaves at its first update.
    if (autoRemoveOnFinish_ && !active_ && particles_.empty() && parent() != nullptr) {
        // The scheduler holds a reference while this runs.
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer& renderer, const Affine& nodeToWorld, uint32_t) {
    if (particles_.empty()) {
        return;
    }
    // Clearing keeps the capacity, so later frames reuse the memory.
    quads_.clear();
    float opacity = displayedOpacity() / 255.0f;
    Vec2 origin = nodeToWorld.apply({0, 0});
    for (const Particle& p : particles_) {
        // Swaps the emitter's present origin for the one at birth: born at x 100 with the emitter
        // now at 130, the shift is -30. Only the movement is undone; the node's current rotation
        // and scale still apply to free particles.
        Vec2 shift = positionType_ == PositionType::Free ? p.birthOrigin - origin : Vec2();
        float half = p.size / 2;
        // Spin is clockwise, like node rotation.
        float radians = -p.rotation * std::numbers::pi_v<float> / 180.0f;
        // Half the size is already multiplied in, so a corner needs only its signs. At rotation
        // 90, cs is 0 and sn is -half, which takes the bottom right corner to the bottom left, a
        // clockwise turn.
        float cs = std::cos(radians) * half, sn = std::sin(radians) * half;
        float a = clamp01(p.color.a) * opacity;
        Vertex tint;
        // Colours are premultiplied by alpha, and adding 0.5 rounds to nearest: full red at alpha
        // 0.5 gives 128 for both red and alpha.
        tint.r = static_cast<uint8_t>(clamp01(p.color.r) * a * 255 + 0.5f);
        tint.g = static_cast<uint8_t>(clamp01(p.color.g) * a * 255 + 0.5f);
        tint.b = static_cast<uint8_t>(clamp01(p.color.b) * a * 255 + 0.5f);
        tint.a = static_cast<uint8_t>(a * 255 + 0.5f);
        auto corner = [&](float sx, float sy, float u, float v) {
            Vec2 world =
                nodeToWorld.apply({p.pos.x + sx * cs - sy * sn, p.pos.y + sx * sn + sy * cs}) + shift;
            Vertex out = tint;
            out.x = world.x;
            out.y = world.y;
            out.u = u;
            out.v = v;
            return out;
        };
        // Bottom left, bottom right, top left, top right; v is 1 at the bottom and 0 at the top.
        quads_.push_back(
            {corner(-1, -1, 0, 1), corner(1, -1, 1, 1), corner(-1, 1, 0, 0), corner(1, 1, 1, 0)});
    }
    BlendFunc blend = config_.blendAdditive ? BlendFunc::additive() : BlendFunc::premultiplied();
    renderer.drawQuads(texture_.get(), nullptr, blend, quads_.data(), quads_.size());
}

} // namespace bl
