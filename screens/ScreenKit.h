#pragma once
// Small pieces every shell screen shares: building a screen's scene, the
// button click sound and the idle wobble of the menu buttons.

#include "base/Ref.h"
#include "core/Scene.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace bl {
class Node;
class ParticleSystem;
class Sprite;
struct Vec2;
} // namespace bl

namespace screenkit {

/// A scene holding a new screen layer as its only child; null when the layer does not build.
template <class Screen> bl::Scene* createScreenScene() {
    bl::Scene* scene = bl::Scene::create();
    Screen* screen = Screen::create();
    if (!scene || !screen) {
        return nullptr;
    }
    scene->addChild(screen);
    return scene;
}

/// A layer subclass made, initialised and autoreleased; null when init fails.
template <class Screen> Screen* createScreen() {
    auto* screen = new Screen();
    return bl::finishCreate(screen, screen->init());
}

/// Adds a named sprite of a picture file at a window point.
bl::Sprite* addSprite(bl::Node* parent, const char* file, const char* name, bl::Vec2 position, int z = 0);

/// Adds a particle system at a window point with its x and y scales, which leaves its parent once it has
/// played out; null (logged by the engine) when the file does not load.
bl::ParticleSystem* addParticles(bl::Node* parent, const char* file, bl::Vec2 position, float scaleX,
                                 float scaleY);

/// True when the host asks for calmer motion: background particles stand still and badges do not rock.
bool calmMotion();

/// Adds one of a screen's background particle systems (sparkles, hearts) at a window point; with calm
/// motion a third as many come, and they stand still where they appear.
bl::ParticleSystem* addBackdropParticles(bl::Node* parent, const char* file, bl::Vec2 position, float scaleX,
                                         float scaleY);

/// Drops the sprite frames of every atlas of the game but the ones named, so that the atlases of a screen
/// that was left go with its last sprite. Screens call it when they enter, once the old scene is gone.
void keepOnlyAtlases(std::initializer_list<std::string_view> inUse = {});

/// Plays a button sound once, at the effects volume.
void playEffect(const std::string& file);

/// Forever: nod the y-skew by 2 degrees and back in 0.4 s, wait, then pulse to 105 % of the scale and back.
void wobbleForever(bl::Node* button, float scale, float wait);

/// A random period of base + span * r, with r the next random number over 2^32.
float randomPeriod(float base, float span);

/// Scales the node to factor * scale and back to scale, each half taking halfTime.
void pressPulse(bl::Node* button, float scale, float factor, float halfTime);

} // namespace screenkit
