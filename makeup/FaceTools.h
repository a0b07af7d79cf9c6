#pragma once
// The three tools the player drags over the doll's face: the eye glow sponge,
// the cheek glow sponge and the cleaner. A held tool follows the finger; on
// every move its box is tested against the hidden guide regions, a glow fades
// in step by step, a make-up fades out under the cleaner and is removed from
// the look state, and the eyes close while a tool covers them.

#include "app/WindowMetrics.h"
#include "base/Math.h"
#include "makeup/MakeupCatalog.h"

#include <array>
#include <vector>

namespace bl {
class Node;
class Sprite;
} // namespace bl

namespace makeup {

class FaceRig;

/// The buttons the tools change: the sponges' and cleaners' pictures, and the buttons whose pulse a
/// removal stops.
struct ToolButtons {
    bl::Sprite* eyeGlow = nullptr;
    bl::Sprite* cheekShine = nullptr;
    std::array<bl::Sprite*, kCleanerCount> cleaners{};
    std::vector<bl::Node*> pulsing; // the pencils and the mascaras
};

class FaceTools {
  public:
    /// Creates the hidden hit box of the glow sponges on the studio layer.
    void addHitBox(bl::Node* studio, const WindowMetrics& metrics);
    /// Creates the three finger-following tool pictures, parked off screen.
    void addSponges(bl::Node* studio, const WindowMetrics& metrics);
    /// The doll, the buttons and the slider the tools act on.
    void setup(FaceRig* rig, ToolButtons buttons, bl::Node* hueSlider);

    /// Takes the eye glow sponge from its button.
    void takeEyeGlowSponge();
    /// Takes the cheek glow sponge from its button.
    void takeCheekShineSponge();
    /// Takes the cleaner from the cleaner buttons.
    void takeCleaner();

    /// A move of the finger at a window point, with the page on screen (-1 while pages slide).
    void rub(bl::Vec2 at, int shownPage);
    /// The finger is lifted: the eyes go on blinking and every held tool goes back to its button.
    void release();

    /// The sparkle of a completed cleaning.
    void ToolCompleteParticle();

    bool holdingEyeGlowSponge() const { return holdingEyeGlowSponge_; }
    bool holdingCheekShineSponge() const { return holdingCheekShineSponge_; }
    bool holdingCleaner() const { return holdingCleaner_; }
    bool eyeGlowDone() const { return eyeGlowDone_; }
    bool cheekShineDone() const { return cheekShineDone_; }

  private:
    void rubEyeGlow(bl::Vec2 at);
    void rubCheekShine(bl::Vec2 at);
    void clean(bl::Vec2 at, int shownPage);
    void remove(const CleaningRule& rule);
    void putBackEyeGlowSponge(bl::Vec2 park);
    void putBackCheekShineSponge(bl::Vec2 park);
    void putBackCleaner(bl::Vec2 park);
    void sparkle(bl::Vec2 design, bool scaled);
    bool touches(const bl::Node* tool, FaceLayer guide) const;

    WindowMetrics metrics_;
    bl::Node* studio_ = nullptr;
    FaceRig* rig_ = nullptr;
    ToolButtons buttons_;
    bl::Node* hueSlider_ = nullptr;

    bl::Sprite* hitBoxSprite_ = nullptr;
    bl::Sprite* eyeGlowSponge_ = nullptr;
    bl::Sprite* cheekShineSponge_ = nullptr;
    bl::Sprite* removerSponge_ = nullptr;

    bool holdingEyeGlowSponge_ = false;
    bool eyeGlowDone_ = false;
    bool holdingCheekShineSponge_ = false;
    bool cheekShineDone_ = false;
    bool holdingCleaner_ = false;
};

} // namespace makeup
