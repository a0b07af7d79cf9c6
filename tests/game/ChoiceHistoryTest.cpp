// Undo, redo and the surprise look in both studios: sequences of choices as a player makes them, each
// ending with the doll drawn exactly as a newly built studio draws the look state, and the look's rules
// holding. The history on its own: its length, and a new step dropping what was undone.

#include "DressupTestRig.h"
#include "MakeupTestRig.h"
#include "base/Random.h"
#include "dressup/DollRig.h"
#include "look/LookHistory.h"
#include "makeup/SurpriseLook.h"
#include "render/GLProgramState.h"
#include "studio/ChoiceButtons.h"
#include "ui/MenuItem.h"

#include <functional>
#include <map>
#include <sstream>

namespace {

using makeup::CategoryId;

// What one doll layer draws: its picture, opacity, visibility (not for the blinking eyes) and tint.
std::string drawn(const bl::Node* node, bool blinks) {
    const auto* s = static_cast<const bl::Sprite*>(node);
    std::ostringstream text;
    text << (s->frameName().empty() ? s->textureFile() : s->frameName()) << " opacity " << int(s->opacity());
    if (!blinks) {
        text << (s->isVisible() ? " shown" : " hidden");
    }
    const bl::GLProgramState* program = s->programState();
    text << (program == nullptr ? " plain" : " tint " + std::to_string(program->debugValue()));
    return text.str();
}

// The running studio's doll, layer by layer.
std::map<std::string, std::string> doll() {
    std::map<std::string, std::string> layers;
    auto add = [&](const char* member, bool blinks) {
        if (const bl::Node* node = shelltest::findIn(bl::Director::instance().runningScene(), member)) {
            layers[member] = drawn(node, blinks);
        }
    };
    if (std::string(
            shelltest::findIn(bl::Director::instance().runningScene(), "choiceMenu")->parent()->typeName()) ==
        "MakeUpView") {
        for (const makeup::FaceRow& row : makeup::faceRows()) {
            add(row.memberName, row.blink != makeup::BlinkRole::None);
        }
    } else {
        for (const dressup::RigLayer& row : dressup::rigLayers()) {
            add(row.memberName, row.blink != dressup::BlinkRole::None);
        }
        add(dressup::rigLayer(dressup::DollLayer::Background).memberName, false);
    }
    return layers;
}

// The rules of the look state that a step must never break.
void expectLookRules() {
    const look::LookState& s = look::state();
    EXPECT_FALSE(s.DressNo >= 1 && (s.TopNo >= 1 || s.BottomNo >= 1));
    const makeup::ThumbList& lashes = makeup::thumbLists()[makeup::lashList(s.WhichEyelash)];
    EXPECT_TRUE(s.EyelashNo == 0 || (s.EyelashNo >= lashes.firstNumber && s.EyelashNo <= lashes.lastNumber))
        << "mascara " << s.WhichEyelash << " shape " << s.EyelashNo;
    for (const look::Choices& c : {look::capture()}) {
        for (float p : c.percents) {
            EXPECT_TRUE(p >= 0 && p <= 100 && p == static_cast<float>(static_cast<int>(p))) << p;
        }
    }
}

class ChoiceHistory : public makeup_test::MakeupTest {
  protected:
    static void undo() { tapNamed("undoItem"); }
    static void redo() { tapNamed("redoItem"); }
    static void surprise() { tapNamed("surpriseItem"); }
    static uint8_t shade(const char* item) { return find(item)->opacity(); }

    // The doll on screen matches the doll a studio newly built from the same look draws.
    template <class Studio> void expectDollIsTheLook() {
        expectLookRules();
        const std::map<std::string, std::string> live = doll();
        enter<Studio>();
        EXPECT_EQ(live, doll());
    }

    const makeup::ToolButton& tool(makeup::ToolRole role, int number = 0) const {
        for (const makeup::ToolButton& b : makeup::toolButtons()) {
            if (b.role == role && (number == 0 || b.number == number)) {
                return b;
            }
        }
        return makeup::toolButtons().front();
    }
    // Tap a tool, then tap the middle of a guide region of the face.
    void tapTool(const makeup::ToolButton& button, makeup::FaceLayer guide) {
        turnTo(button.page);
        tapNamed(button.memberName);
        tapWindow(middleOf(view->rig().sprite(guide)));
        wait(0.1);
    }
};

struct Sequence {
    const char* name;
    std::function<void()> play;
    std::function<void()> expect;
};

TEST_F(ChoiceHistory, SequencesEndWithTheDollShowingTheLook) {
    using makeup::kCheekList, makeup::kEyeShadowList, makeup::kLipstickList;
    const look::LookState& s = look::state();
    const Sequence sequences[] = {
        {"choose, undo, redo, choose again",
         [this] {
             choose(kLipstickList, 3);
             choose(kEyeShadowList, 2);
             undo();
             EXPECT_EQ(look::state().EyeShadowNo, 0);
             EXPECT_EQ(shade("redoItem"), 255);
             redo();
             EXPECT_EQ(look::state().EyeShadowNo, 2);
             undo();
             choose(kCheekList, 4);
             EXPECT_EQ(shade("redoItem"), studio::ChoiceButtons::kDim) << "a new choice drops the redo";
         },
         [&] {
             EXPECT_EQ(s.LipsNo, 3);
             EXPECT_EQ(s.EyeShadowNo, 0);
             EXPECT_EQ(s.GlowNo, 4);
         }},
        {"a quick tap during a flight, then undo",
         [this] {
             choose(kLipstickList, 3);
             tapNode(thumbnail(kLipstickList, 5));
             undo(); // the lipstick is still on its way: the undo waits for it
             EXPECT_EQ(look::state().LipsNo, 5);
             wait(0.6);
         },
         [&] { EXPECT_EQ(s.LipsNo, 3); }},
        {"one drag of the slider is one step",
         [this] {
             choose(kLipstickList, 2);
             slideTo(30);
             slideTo(60);
             undo();
             EXPECT_EQ(look::state().LipsPercent, 30);
             undo();
         },
         [&] {
             EXPECT_EQ(s.LipsPercent, 0);
             EXPECT_EQ(s.LipsNo, 2);
         }},
        {"a tapped sponge, then undo",
         [this] {
             tapTool(tool(makeup::ToolRole::EyeGlowSponge), makeup::FaceLayer::EyeGuide);
             EXPECT_EQ(look::state().IsEyeGlow, 1);
             EXPECT_GE(layer(makeup::FaceLayer::EyeGlow)->opacity(), 254);
             undo();
         },
         [&] { EXPECT_EQ(s.IsEyeGlow, 0); }},
        {"a tapped cleaner, then undo and redo",
         [this] {
             choose(kLipstickList, 3);
             slideTo(40);
             tapTool(tool(makeup::ToolRole::Cleaner, 5), makeup::FaceLayer::LipsGuide);
             EXPECT_EQ(look::state().LipsNo, 0);
             EXPECT_EQ(look::state().LipsPercent, 0);
             undo();
             EXPECT_EQ(look::state().LipsNo, 3);
             redo();
             undo();
         },
         [&] {
             EXPECT_EQ(s.LipsNo, 3);
             EXPECT_EQ(s.LipsPercent, 40);
         }},
        {"the surprise look, then undo",
         [this] {
             choose(kLipstickList, 3);
             const look::Choices before = look::capture();
             surprise();
             EXPECT_NE(look::capture(), before);
             undo();
             EXPECT_EQ(look::capture(), before);
             redo();
         },
         [] {}},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        look::reset();
        enterMakeup();
        EXPECT_EQ(shade("undoItem"), studio::ChoiceButtons::kDim);
        sequence.play();
        sequence.expect();
        expectDollIsTheLook<MakeUpView>();
    }
}

TEST_F(ChoiceHistory, UndoInOneStudioTakesBackAChoiceOfTheOther) {
    look::reset();
    enterMakeup();
    choose(makeup::kLipstickList, 4);
    enter<DressupView>();
    EXPECT_EQ(shade("undoItem"), 255);
    undo();
    EXPECT_EQ(look::state().LipsNo, 0);
    expectDollIsTheLook<DressupView>();
    enterMakeup();
    EXPECT_EQ(picture(makeup::FaceLayer::Lips), "makeup_lipstick_1.png") << "her own lips on her next visit";
    redo();
    EXPECT_EQ(look::state().LipsNo, 4);
    expectDollIsTheLook<MakeUpView>();
}

TEST_F(ChoiceHistory, DressupStepsKeepTheOutfitRule) {
    look::reset();
    auto* studio = enter<DressupView>();
    auto wear = [&](dressup::CategoryId id, int item) {
        int page = dressup::category(id).page;
        if (studio->currentPage() != page) {
            tapNamed(page == 2 ? "pageNextArrow" : "pagePrevArrow");
            wait(1.1);
        }
        tapNode(find("categoryButtons[" + std::to_string(static_cast<int>(id) - 1) + "]"));
        wait(1.6);
        tapNode(studio->thumbnails(id)[static_cast<size_t>(item - dressup::category(id).firstItem)]);
        wait(0.6);
    };
    wear(dressup::CategoryId::Dress, 3);
    wear(dressup::CategoryId::Top, 2);
    EXPECT_EQ(look::state().DressNo, 0);
    undo();
    EXPECT_EQ(look::state().DressNo, 3);
    EXPECT_EQ(look::state().TopNo, 0);
    expectDollIsTheLook<DressupView>();

    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("surprise " + std::to_string(i));
        const look::Choices before = look::capture();
        surprise();
        expectDollIsTheLook<DressupView>();
        undo();
        EXPECT_EQ(look::capture(), before);
        redo();
    }
}

TEST(SurpriseLook, TheSameSeedGivesTheSameLook) {
    auto drawn = [](uint32_t seed) {
        look::reset();
        bl::Random::shared().seed(seed);
        makeup::surpriseLook();
        return look::capture();
    };
    EXPECT_EQ(drawn(7), drawn(7));
    EXPECT_NE(drawn(7), drawn(8));
    look::reset();
}

TEST(History, KeepsAtLeastAHundredStepsAndANewStepDropsTheUndone) {
    look::reset();
    look::History& history = look::history();
    EXPECT_FALSE(history.undo());
    for (int i = 1; i <= 150; ++i) {
        look::state().BgNo = i % 10 + 1;
        look::state().BgPercent = static_cast<float>(i % 101);
        EXPECT_TRUE(history.commit());
    }
    EXPECT_FALSE(history.commit()) << "nothing changed since the last step";
    EXPECT_GE(history.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(history.undo()) << i;
    }
    EXPECT_EQ(look::state().BgPercent, 50);
    EXPECT_TRUE(history.redo());
    EXPECT_EQ(look::state().BgPercent, 51);
    look::state().HairNo = 4;
    EXPECT_TRUE(history.commit());
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.redo());
    // The sound and the hint are no choices: the history leaves them alone.
    look::state().Sound_flag = 0;
    EXPECT_FALSE(history.commit());
    EXPECT_TRUE(history.undo());
    EXPECT_EQ(look::state().Sound_flag, 0);
    look::reset();
}

} // namespace
