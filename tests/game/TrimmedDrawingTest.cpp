// Leaving out the transparent edges of pictures changes no pixel the player
// sees: every screen drawn with trimming on and off at moments of its entry and
// at rest (eyes open and closed), with a look that tints and shows many layers,
// and the picture a studio saves.

#include "StudioTestRig.h"
#include "dressup/DressupView.h"
#include "look/LookState.h"
#include "particles/ParticleSystem.h"
#include "render/Image.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"
#include "screens/ScreenRegistry.h"
#include "screens/testSplash.h"
#include "ui/MenuItem.h"

#include <cstring>
#include <gtest/gtest.h>
#include <optional>

namespace {

/// A look with hue tints on every kind of layer, overlays and accessories shown.
void dressedLook() {
    look::LookState& look = look::state();
    look.HairNo = 2; // both back layers
    look.Hairpercent = 30;
    look.LensNo = 3;
    look.LensPercent = 55;
    look.WhicheyeBrow = 2;
    look.EyebrowPercent = 20;
    look.EyeShadowNo = 4;
    look.EyeshadowPercent = 70;
    look.IsEyeGlow = 1;
    look.GlowNo = 2;
    look.GlowPercent = 40;
    look.IsCheekGlowApply = 1;
    look.LipsNo = 13;
    look.LipsPercent = 80;
    look.EarringNo = 3;
    look.EarringPercent = 10;
    look.NeckLaceNo = 5;
    look.NecklacePercent = 90;
    look.DressNo = 10; // with its front overlay
    look.DressPercent = 65;
    look.SandalNo = 2;
    look.SandalPercent = 35;
    look.BraceletNo = 1;
    look.BraceletPercent = 45;
    look.HandsonNo = 2;
    look.HandonPercent = 50;
    look.SocksNo = 1;
    look.CrownPercent = 25;
}

class TrimmedDrawing : public studio_test::StudioTest {
  protected:
    void TearDown() override {
        renderer().setTrimming(true);
        StudioTest::TearDown();
    }

    /// The running scene drawn as it stands, trimmed and whole: the pixels that differ.
    size_t differingPixels(std::string* first) {
        bl::Scene* scene = bl::Director::instance().runningScene();
        const bl::Rect window(0, 0, metrics.W, metrics.H);
        renderer().drawFrame(scene);
        std::vector<uint8_t> trimmed = pixels(window);
        renderer().setTrimming(false);
        renderer().drawFrame(scene);
        std::vector<uint8_t> whole = pixels(window);
        renderer().setTrimming(true);
        size_t differing = 0;
        for (size_t i = 0; i + 3 < trimmed.size(); i += 4) {
            if (std::memcmp(&trimmed[i], &whole[i], 4) != 0 && differing++ == 0) {
                const size_t pixel = i / 4, width = static_cast<size_t>(metrics.W);
                *first = "at (" + std::to_string(pixel % width) + ", " + std::to_string(pixel / width) +
                         ") from the top left";
            }
        }
        return differing;
    }

    /// The picture the studio's save item writes, drawn with trimming on or off.
    std::optional<bl::Image> savedPicture(bool trimming) {
        renderer().setTrimming(trimming);
        tapNode(find("saveItem"));
        finishSaves();
        answerSave();
        renderer().setTrimming(true);
        return bl::Image::load(writable + "my_image.jpg");
    }
    /// Hides every particle system under a node.
    static void hideParticles(bl::Node* node) {
        if (dynamic_cast<bl::ParticleSystem*>(node)) {
            node->setVisible(false);
        }
        for (bl::Node* child : node->children()) {
            hideParticles(child);
        }
    }
};

TEST_F(TrimmedDrawing, EveryScreenShowsTheSamePixelsTrimmedAndWhole) {
    struct Screen {
        const char* name;
        ScreenFactory make;
    };
    const Screen screens[] = {
        {"testSplash", &testSplash::createScene},    {"MainScreen", &MainScreen::createScene},
        {"LevelScreen", &LevelScreen::createScene},  {"DressupView", screenFactory("DressupView")},
        {"MakeUpView", screenFactory("MakeUpView")},
    };
    // Mid-entry, at rest with the eyes closed (3.0 to 3.2 s) and open.
    const double moments[] = {0.3, 3.1, 4.0};
    for (const Screen& screen : screens) {
        if (!screen.make) {
            continue;
        }
        shelltest::startHeadlessGame(host);
        dressedLook();
        bl::Director::instance().reset();
        run(screen.make());
        double now = 0;
        for (double moment : moments) {
            wait(moment - now);
            now = moment;
            std::string first;
            EXPECT_EQ(differingPixels(&first), 0u)
                << screen.name << " at " << moment << " s, first " << first;
        }
    }
}

TEST_F(TrimmedDrawing, TheSavedPictureIsTheSameTrimmedAndWhole) {
    dressedLook();
    look::state().HandDisplay = 0; // the hint moves between the two saves
    enter<DressupView>();
    // Sparkles move between the two saves too; their quads are drawn the same either way.
    hideParticles(bl::Director::instance().runningScene());
    tapNode(find("settingsItem"));
    wait(0.7);
    std::optional<bl::Image> trimmed = savedPicture(true);
    std::optional<bl::Image> whole = savedPicture(false);
    ASSERT_TRUE(trimmed && whole);
    EXPECT_EQ(trimmed->width(), int(metrics.W));
    EXPECT_TRUE(trimmed->pixels() == whole->pixels());
}

} // namespace
