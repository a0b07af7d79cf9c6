#include "screens/ScreenKit.h"

#include "actions/Actions.h"
#include "assets/Manifest.h"
#include "audio/AudioEngine.h"
#include "base/Random.h"
#include "core/Node.h"
#include "particles/ParticleSystem.h"
#include "platform/NativeInterface.h"
#include "sprite/Sprite.h"
#include "sprite/SpriteFrameCache.h"

#include <algorithm>

namespace screenkit {

bl::Sprite* addSprite(bl::Node* parent, const char* file, const char* name, bl::Vec2 position, int z) {
    bl::Sprite* sprite = bl::Sprite::create(file);
    sprite->setPosition(position);
    sprite->setName(name);
    parent->addChild(sprite, z);
    return sprite;
}

// On null nothing is added to the parent, so a caller that ignores the result just shows no
// particles.
bl::ParticleSystem* addParticles(bl::Node* parent, const char* file, bl::Vec2 position, float scaleX,
                                 float scaleY) {
    bl::ParticleSystem* particles = bl::ParticleSystem::create(file);
    if (particles) {
        // A burst that has played out leaves the screen instead of piling up.
        particles->setAutoRemoveOnFinish(true);
        particles->setPosition(position);
        particles->setScale(scaleX, scaleY);
        parent->addChild(particles);
    }
    return particles;
}

bool calmMotion() {
    return NativeInterface::prefersReducedMotion();
}

bl::ParticleSystem* addBackdropParticles(bl::Node* parent, const char* file, bl::Vec2 position, float scaleX,
                                         float scaleY) {
    if (!calmMotion()) {
        return addParticles(parent, file, position, scaleX, scaleY);
    }
    bl::ParticleSystem* loaded = bl::ParticleSystem::create(file);
    if (loaded == nullptr || !loaded->isActive()) {
        return addParticles(parent, file, position, scaleX, scaleY); // which says what went wrong
    }
    bl::ParticleConfig calm = loaded->config();
    constexpr float kFewer = 3;
    calm.emissionRate /= kFewer;
    calm.maxParticles = std::max(1, static_cast<int>(static_cast<float>(calm.maxParticles) / kFewer));
    calm.speed = calm.speedVariance = 0;
    calm.gravity = {};
    calm.radialAccel = calm.radialAccelVariance = calm.tangentialAccel = calm.tangentialAccelVariance = 0;
    calm.startSpin = calm.startSpinVariance = calm.endSpin = calm.endSpinVariance = 0;
    calm.endSize = calm.startSize;
    calm.endSizeVariance = calm.startSizeVariance;
    bl::ParticleSystem* particles = bl::ParticleSystem::createWithConfig(calm);
    particles->setPosition(position);
    particles->setScale(scaleX, scaleY);
    parent->addChild(particles);
    return particles;
}

// Names are compared with the manifest's patterns character for character, so a misspelt one does
// not protect its atlas. An empty list drops the frames of all atlases in the manifest.
void keepOnlyAtlases(std::initializer_list<std::string_view> inUse) {
    for (const assets::Entry& entry : assets::kEntries) {
        if (entry.kind == assets::Kind::Atlas &&
            std::find(inUse.begin(), inUse.end(), entry.pattern) == inUse.end()) {
            bl::SpriteFrameCache::instance().removeSpriteFramesFromFile(std::string(entry.pattern));
        }
    }
}

void playEffect(const std::string& file) {
    bl::AudioEngine::instance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

// The two skews cancel out, so repeating does not tilt the button. A round lasts 0.6 s plus the
// wait: 2.6 s for a wait of 2.
void wobbleForever(bl::Node* button, float scale, float wait) {
    button->runAction(bl::RepeatForever::create(bl::Sequence::create(
        bl::SkewBy::create(0.2f, 0, 2), bl::SkewBy::create(0.2f, 0, -2), bl::DelayTime::create(wait),
        bl::ScaleTo::create(0.1f, scale * 1.05f), bl::ScaleTo::create(0.1f, scale))));
}

float randomPeriod(float base, float span) {
    return base + span * bl::Random::shared().unit();
}

// Both scales are absolute: scale 0.5 with factor 0.9 goes to 0.45 and back to 0.5. A scale other
// than the resting one would leave the node resized.
void pressPulse(bl::Node* button, float scale, float factor, float halfTime) {
    button->runAction(bl::Sequence::create(bl::ScaleTo::create(halfTime, scale * factor),
                                           bl::ScaleTo::create(halfTime, scale)));
}

} // namespace screenkit
