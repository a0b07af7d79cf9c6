#include "makeup/FaceTools.h"

#include "look/LookState.h"
#include "makeup/FaceRig.h"
#include "screens/ScreenKit.h"
#include "sprite/Sprite.h"

#include <utility>

namespace makeup {

namespace {

constexpr const char* kClick = "btn_click.mp3";
constexpr const char* kSparkle = "Sparkling.plist";
constexpr const char* kSpongeOnButton = "btn_makeup_cheekglow_glow.png";
constexpr const char* kSpongeTaken = "btn_makeup_cheekglow_glow_empty.png";
constexpr const char* kCleanerOnButton = "btn_makeup_cleaner.png";
constexpr const char* kCleanerTaken = "btn_makeup_cleaner_empty.png";

// Window pixels far off screen where the tools wait.
constexpr bl::Vec2 kParkAfterUse{5000000, 500000};
constexpr bl::Vec2 kParkAfterCleaning{50000, 5000};
// A design height that addSponges scales with the window, while the two points above are plain
// window pixels.
constexpr double kParkedY = 50000;

constexpr int kEyeGlowStep = 3;
constexpr int kCheekGlowStep = 5;
constexpr int kCleanStep = 5;
constexpr uint8_t kSaturated = 240; // above this a raise goes straight to full
constexpr uint8_t kGone = 10;       // a make-up below this counts as wiped off
constexpr uint8_t kFull = 255;
constexpr uint8_t kJustBelowFull = 254;

// The sum is made in int, and the cut at 240 keeps it within a byte for the small steps used here.
// From 0 in steps of 3 the opacity is 243 after 81 raises and jumps to 255 on the 82nd; steps of 5
// need 50 raises.
void raise(bl::Node* layer, int step) {
    int opacity = layer->opacity();
    layer->setOpacity(static_cast<uint8_t>(opacity > kSaturated ? kFull : opacity + step));
}

void playClick() {
    screenkit::playEffect(kClick);
}

} // namespace

// Also stores the metrics and the studio that rubbing and sparkles need later. Both glow sponges
// share the box, each placing it before its own test.
void FaceTools::addHitBox(bl::Node* studio, const WindowMetrics& metrics) {
    metrics_ = metrics;
    studio_ = studio;
    hitBoxSprite_ = bl::Sprite::create("Yellow.png");
    hitBoxSprite_->setName("hitBoxSprite");
    hitBoxSprite_->setPosition(metrics.centre());
    studio->addChild(hitBoxSprite_, 1000);
    hitBoxSprite_->setScale(2 * metrics.fx);
    hitBoxSprite_->setVisible(false);
}

void FaceTools::addSponges(bl::Node* studio, const WindowMetrics& metrics) {
    auto add = [&](const char* picture, const char* name) {
        bl::Sprite* sponge = bl::Sprite::create(picture);
        sponge->setName(name);
        sponge->setPosition({metrics.W / 2, metrics.y(kParkedY)});
        studio->addChild(sponge);
        sponge->setScale(metrics.fx);
        return sponge;
    };
    eyeGlowSponge_ = add("cheekglow_glow_sponge_move.png", "eyeGlowSponge");
    cheekShineSponge_ = add("cheekglow_glow_sponge_move.png", "cheekShineSponge");
    removerSponge_ = add("makeup_remover_sponge.png", "removerSponge");
}

void FaceTools::setup(FaceRig* rig, ToolButtons buttons, bl::Node* hueSlider) {
    rig_ = rig;
    buttons_ = std::move(buttons);
    hueSlider_ = hueSlider;
}

// The sponge picture stays parked until the first move brings it to the finger.
void FaceTools::takeEyeGlowSponge() {
    playClick();
    holdingEyeGlowSponge_ = true;
    buttons_.eyeGlow->setSpriteFrame(kSpongeTaken);
}

void FaceTools::takeCheekShineSponge() {
    playClick();
    holdingCheekShineSponge_ = true;
    buttons_.cheekShine->setSpriteFrame(kSpongeTaken);
}

void FaceTools::takeCleaner() {
    playClick();
    holdingCleaner_ = true;
    for (bl::Sprite* cleaner : buttons_.cleaners) {
        cleaner->setSpriteFrame(kCleanerTaken);
    }
}

void FaceTools::rub(bl::Vec2 at, int shownPage) {
    rubbed_ = rubbed_ || holdingEyeGlowSponge_ || holdingCheekShineSponge_ || holdingCleaner_;
    if (holdingEyeGlowSponge_) {
        rubEyeGlow(at);
    }
    if (holdingCheekShineSponge_) {
        rubCheekShine(at);
    }
    if (holdingCleaner_) {
        clean(at, shownPage);
    }
}

void FaceTools::release() {
    rig_->openEyes();
    // A tap leaves the tool in hand, its button empty, for a tap on the face.
    if (!rubbed_) {
        if (holdingEyeGlowSponge_) {
            inHand_ = Tool::EyeGlow;
        } else if (holdingCheekShineSponge_) {
            inHand_ = Tool::CheekShine;
        } else if (holdingCleaner_) {
            inHand_ = Tool::Cleaner;
        }
    }
    rubbed_ = false;
    if (holdingEyeGlowSponge_) {
        putBackEyeGlowSponge(kParkAfterUse);
    }
    if (holdingCheekShineSponge_) {
        putBackCheekShineSponge(kParkAfterUse);
    }
    if (holdingCleaner_) {
        putBackCleaner(kParkAfterUse);
    }
    showOnButton(inHand_, true);
}

bool FaceTools::tapAt(bl::Vec2 at, int shownPage) {
    const Tool tool = inHand_;
    putBackInHand();
    auto on = [&](FaceLayer guide) { return rig_->sprite(guide)->boundingBox().containsPoint(at); };
    switch (tool) {
    case Tool::None:
        return false;
    case Tool::EyeGlow:
        if (!on(FaceLayer::EyeGuide)) {
            return false;
        }
        finishEyeGlow(rig_->sprite(FaceLayer::EyeGlow));
        return true;
    case Tool::CheekShine:
        if (!on(FaceLayer::CheekGuide)) {
            return false;
        }
        finishCheekShine(rig_->sprite(FaceLayer::CheekShine));
        return true;
    case Tool::Cleaner:
        return wipe(cleaningRule(shownPage), at);
    }
    return false;
}

void FaceTools::forgetRubs() {
    putBackInHand();
    eyeGlowDone_ = false;
    cheekShineDone_ = false;
}

void FaceTools::putBackInHand() {
    showOnButton(std::exchange(inHand_, Tool::None), false);
}

void FaceTools::showOnButton(Tool tool, bool taken) {
    switch (tool) {
    case Tool::None:
        break;
    case Tool::EyeGlow:
        buttons_.eyeGlow->setSpriteFrame(taken ? kSpongeTaken : kSpongeOnButton);
        break;
    case Tool::CheekShine:
        buttons_.cheekShine->setSpriteFrame(taken ? kSpongeTaken : kSpongeOnButton);
        break;
    case Tool::Cleaner:
        for (bl::Sprite* cleaner : buttons_.cleaners) {
            cleaner->setSpriteFrame(taken ? kCleanerTaken : kCleanerOnButton);
        }
        break;
    }
}

bool FaceTools::touches(const bl::Node* tool, FaceLayer guide) const {
    return tool->boundingBox().intersects(rig_->sprite(guide)->boundingBox());
}

void FaceTools::rubEyeGlow(bl::Vec2 at) {
    // The sponge is drawn beside the finger and rubs a little further left, under the finger's side.
    eyeGlowSponge_->setPosition({at.x - 70 * metrics_.fx, at.y});
    hitBoxSprite_->setPosition({at.x - 110 * metrics_.fx, at.y});
    bool over = touches(hitBoxSprite_, FaceLayer::EyeGuide);
    if (!over) {
        rig_->openEyes();
        return;
    }
    rig_->closeEyes();
    bl::Sprite* glow = rig_->sprite(FaceLayer::EyeGlow);
    raise(glow, kEyeGlowStep);
    if (glow->opacity() == kFull && !eyeGlowDone_) {
        finishEyeGlow(glow);
    }
}

void FaceTools::finishEyeGlow(bl::Sprite* glow) {
    glow->setOpacity(kFull);
    if (eyeGlowDone_) {
        return; // a glow rubbed on before stays as it is, as under the sponge
    }
    rig_->openEyes();
    look::state().IsEyeGlow = 1;
    sparkle({418, 614}, true);
    eyeGlowDone_ = true;
    glow->setOpacity(kJustBelowFull);
    putBackEyeGlowSponge(kParkAfterUse);
}

void FaceTools::rubCheekShine(bl::Vec2 at) {
    cheekShineSponge_->setPosition(at);
    hitBoxSprite_->setPosition(at);
    if (!touches(hitBoxSprite_, FaceLayer::CheekGuide)) {
        return;
    }
    bl::Sprite* shine = rig_->sprite(FaceLayer::CheekShine);
    raise(shine, kCheekGlowStep);
    if (shine->opacity() == kFull && !cheekShineDone_) {
        finishCheekShine(shine);
    }
}

void FaceTools::finishCheekShine(bl::Sprite* shine) {
    shine->setOpacity(kFull);
    if (cheekShineDone_) {
        return;
    }
    look::state().IsCheekGlowApply = 1;
    sparkle({384, 512}, true);
    cheekShineDone_ = true;
    shine->setOpacity(kJustBelowFull);
    putBackCheekShineSponge(kParkAfterUse);
}

bool FaceTools::wipe(const CleaningRule* rule, bl::Vec2 at) {
    if (rule == nullptr || !rig_->sprite(rule->guide)->boundingBox().containsPoint(at) ||
        rig_->sprite(rule->target)->opacity() == 0) {
        return false;
    }
    // All at once what the rub does step by step: the shimmer goes, the bare feature comes back.
    if (rule->overlay != FaceLayer::None) {
        rig_->sprite(rule->overlay)->setOpacity(0);
    }
    if (rule->base != FaceLayer::None) {
        rig_->sprite(rule->base)->setOpacity(kFull);
    }
    remove(*rule);
    return true;
}

void FaceTools::clean(bl::Vec2 at, int shownPage) {
    removerSponge_->setPosition(at);
    const CleaningRule* rule = cleaningRule(shownPage);
    if (rule == nullptr) {
        return;
    }
    bool over = touches(removerSponge_, rule->guide);
    if (rule->closesEyes) {
        if (over) {
            rig_->closeEyes();
        } else {
            rig_->openEyes();
        }
    }
    bl::Sprite* target = rig_->sprite(rule->target);
    // A target already at 0 ends the pass, so the base layer is not raised any further once the
    // make-up is gone.
    if (!over || target->opacity() == 0) {
        return;
    }
    if (rule->overlay != FaceLayer::None) {
        bl::Sprite* overlay = rig_->sprite(rule->overlay);
        overlay->setOpacity(
            overlay->opacity() < kGone ? 0 : static_cast<uint8_t>(overlay->opacity() - kCleanStep));
    }
    // A fade from 255 in steps of 5 comes down to 10, then 5, and the 51st pass removes the item.
    // A base that started at 0 is full on the 50th, so the bare feature is there before the
    // make-up goes. The threshold also keeps the subtraction from falling below zero.
    if (target->opacity() < kGone) {
        remove(*rule);
    } else {
        target->setOpacity(static_cast<uint8_t>(target->opacity() - kCleanStep));
    }
    if (rule->base != FaceLayer::None) {
        raise(rig_->sprite(rule->base), kCleanStep);
    }
}

void FaceTools::remove(const CleaningRule& rule) {
    // The cleaner is put away below, so no later move would open the eyes; they would stay closed
    // until the finger lifts.
    if (rule.closesEyes) {
        rig_->openEyes();
    }
    *rule.item = 0;
    *rule.percent = 0;
    if (rule.flag != nullptr) {
        *rule.flag = 0;
    }
    if (rule.resetsLashes) {
        rig_->resetLashes();
    }
    rig_->takeOff(rule.target);
    hueSlider_->setVisible(false);
    ToolCompleteParticle();
    if (rule.stopsPulses) {
        for (bl::Node* button : buttons_.pulsing) {
            button->stopAllActions();
        }
    }
    putBackCleaner(kParkAfterCleaning);
}

void FaceTools::putBackEyeGlowSponge(bl::Vec2 park) {
    holdingEyeGlowSponge_ = false;
    eyeGlowSponge_->setPosition(park);
    buttons_.eyeGlow->setSpriteFrame(kSpongeOnButton);
}

void FaceTools::putBackCheekShineSponge(bl::Vec2 park) {
    holdingCheekShineSponge_ = false;
    cheekShineSponge_->setPosition(park);
    buttons_.cheekShine->setSpriteFrame(kSpongeOnButton);
}

void FaceTools::putBackCleaner(bl::Vec2 park) {
    holdingCleaner_ = false;
    removerSponge_->setPosition(park);
    for (bl::Sprite* cleaner : buttons_.cleaners) {
        cleaner->setSpriteFrame(kCleanerOnButton);
    }
}

void FaceTools::ToolCompleteParticle() {
    sparkle({411, 609}, false);
}

void FaceTools::sparkle(bl::Vec2 design, bool scaled) {
    screenkit::addParticles(studio_, kSparkle, metrics_.point(design.x, design.y), scaled ? metrics_.fx : 1,
                            scaled ? metrics_.fy : 1);
}

} // namespace makeup
