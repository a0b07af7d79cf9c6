#pragma once
// The three tools the player drags over the doll's face: the eye glow sponge,
// the cheek glow sponge and the cleaner. A held tool follows the finger; on
// every move its box is tested against the hidden guide regions, a glow fades
// in step by step, a make-up fades out under the cleaner and is removed from
// the look state, and the eyes close while a tool covers them. A tool tapped
// and let go without a rub stays in hand: a tap on the eyes or the cheeks then
// puts its glow on whole, and the cleaner's tap wipes the make-up it lands on.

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
    /// The finger is lifted: the eyes go on blinking and every held tool goes back to its button, but a
    /// tool that was only tapped stays in hand for a tap on the face.
    void release();
    /// A touch with a tool in hand from a tap: on its region of the face (the page's make-up for the
    /// cleaner) it works as a whole rub would. The tool goes back either way; true when it worked.
    bool tapAt(bl::Vec2 at, int shownPage);
    /// Puts a tapped tool back on its button.
    void putBackInHand();
    /// After the doll was drawn again from the look: no tool in hand, the glows may be rubbed on anew.
    void forgetRubs();

    /// The sparkle of a completed cleaning.
    void ToolCompleteParticle();

    bool holdingEyeGlowSponge() const { return holdingEyeGlowSponge_; }
    bool holdingCheekShineSponge() const { return holdingCheekShineSponge_; }
    bool holdingCleaner() const { return holdingCleaner_; }
    /// True while a tapped tool waits for a tap on the face.
    bool toolInHand() const { return inHand_ != Tool::None; }
    bool eyeGlowDone() const { return eyeGlowDone_; }
    bool cheekShineDone() const { return cheekShineDone_; }

  private:
    enum class Tool : uint8_t { None, EyeGlow, CheekShine, Cleaner };

    void rubEyeGlow(bl::Vec2 at);
    void finishEyeGlow(bl::Sprite* glow);
    void finishCheekShine(bl::Sprite* shine);
    bool wipe(const CleaningRule* rule, bl::Vec2 at);
    void showOnButton(Tool tool, bool taken);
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
    bool rubbed_ = false; // a move came with the tool taken
    Tool inHand_ = Tool::None;
};

} // namespace makeup
