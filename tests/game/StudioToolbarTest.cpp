// The studio toolbar, in the dress-up studio: fan-out and fold, music and home.

#include "DressupTestRig.h"
#include "dressup/RigTable.h"
#include "events/KeyCode.h"
#include "render/Texture2D.h"
#include "screens/LevelScreen.h"
#include "sprite/SpriteFrame.h"
#include "ui/MenuItem.h"
#include "ui/MenuItemToggle.h"

#include <gtest/gtest.h>

namespace {

// Starts each test in a newly entered dress-up studio with the toolbar still folded; a test that
// needs the other items taps settings and waits 0.7 seconds for the fan-out to finish.
class StudioToolbar : public studio_test::DressupTest {
  protected:
    void SetUp() override {
        DressupTest::SetUp();
        enterDressup();
    }
    // Searches the running scene on every call, so it finds the current studio's item even after a
    // test enters the studio again. The cast is unchecked: the name must belong to a menu item
    // that exists.
    bl::MenuItem* item(const char* name) const { return static_cast<bl::MenuItem*>(find(name)); }
    /// The five items that fan out.
    std::vector<bl::MenuItem*> fan() const {
        // The order matters: it runs from the item nearest settings to the farthest, and openX
        // below is matched to it by index.
        return {item("previewToggle"), item("shareItem"), item("saveItem"), item("musicToggle"),
                item("homeItem")};
    }
    /// The picture file the toggle shows.
    static std::string shownPicture(bl::MenuItemToggle* toggle) {
        // Looks only inside the selected item, and skips hidden sprites, because an item may hold
        // more pictures than the one on show.
        for (bl::Node* child : toggle->selectedItem()->children()) {
            if (auto* sprite = dynamic_cast<bl::Sprite*>(child); sprite && sprite->isVisible()) {
                return sprite->textureFile();
            }
        }
        return "";
    }
    void tapSettings() { tapNode(item("settingsItem")); }
};

TEST_F(StudioToolbar, OnlySettingsShowsUntilItFansOutTheOthers) {
    bl::Vec2 home = metrics.point(709.875, 966.278);
    EXPECT_EQ(item("settingsItem")->position(), home);
    EXPECT_TRUE(item("settingsItem")->isEnabled());
    for (bl::MenuItem* i : fan()) {
        EXPECT_EQ(i->position(), home) << i->name();
        EXPECT_EQ(i->displayedOpacity(), 0) << i->name();
        EXPECT_FALSE(i->isEnabled()) << i->name();
    }

    tapSettings();
    EXPECT_TRUE(view->toolbar().settingsOpen());
    wait(0.7);
    // Design x positions in the order of fan(), leading away from settings at 709.875. The first
    // four steps are about 102.469 each (709.875 - 607.406), the last one is 100.
    const double openX[] = {607.406, 504.938, 402.469, 300, 200};
    for (size_t k = 0; k < fan().size(); ++k) {
        bl::MenuItem* i = fan()[k];
        EXPECT_EQ(i->position(), metrics.point(openX[k], 966.278)) << i->name();
        EXPECT_EQ(i->opacity(), 255) << i->name();
        EXPECT_TRUE(i->isEnabled()) << i->name();
    }
    // Only the tap on settings clicks; the items fanning out add no sound.
    EXPECT_EQ(effectsOf("btn_click.mp3"), 1u);
}

TEST_F(StudioToolbar, FoldingDuringTheFanOutEndsClosed) {
    tapSettings();
    // Shorter than the 0.7 seconds allowed for a full fan-out, so the second tap arrives while the
    // items are still moving.
    wait(0.3);
    tapSettings();
    EXPECT_FALSE(view->toolbar().settingsOpen());
    // Checked before any further wait: the items stop taking taps when the fold begins, not when
    // it ends.
    for (bl::MenuItem* i : fan()) {
        EXPECT_FALSE(i->isEnabled()) << i->name();
    }
    wait(1.0);
    for (bl::MenuItem* i : fan()) {
        EXPECT_EQ(i->position(), view->toolbar().toolbarHomePos()) << i->name();
        EXPECT_EQ(i->opacity(), 0) << i->name();
    }
    // Three taps from the folded state open, fold and open again, each before the previous
    // movement is done; the last tap decides the end state.
    tapSettings(); // and opening during the fold ends open and visible
    wait(0.2);
    tapSettings();
    wait(0.1);
    tapSettings();
    wait(1.0);
    for (bl::MenuItem* i : fan()) {
        EXPECT_EQ(i->opacity(), 255) << i->name();
        EXPECT_TRUE(i->isEnabled()) << i->name();
    }
}

TEST_F(StudioToolbar, MusicSwitchesAllSoundOffAndOnAfterItsClick) {
    tapSettings();
    wait(0.7);
    auto* music = static_cast<bl::MenuItemToggle*>(item("musicToggle"));
    EXPECT_EQ(shownPicture(music), "btn_game_music_on_normal.png");
    bl::AudioEngine& audio = bl::AudioEngine::instance();
    // Drops the click made by opening the toolbar, so the count of 1 below belongs to the music
    // tap alone.
    audio.clearRecord();

    tapNode(music);
    EXPECT_EQ(look::state().Sound_flag, 0);
    EXPECT_EQ(audio.backgroundMusicVolume(), 0);
    EXPECT_EQ(audio.effectsVolume(), 0);
    // The click is recorded although the same tap leaves the effects volume at 0.
    EXPECT_EQ(effectsOf("btn_click.mp3"), 1u);
    EXPECT_EQ(shownPicture(music), "btn_game_music_off_normal.png");

    tapNode(music);
    EXPECT_EQ(look::state().Sound_flag, 1);
    EXPECT_EQ(audio.backgroundMusicVolume(), 1);
    EXPECT_EQ(audio.effectsVolume(), 1);
    EXPECT_EQ(shownPicture(music), "btn_game_music_on_normal.png");

    // The flag has to be set before the studio is built, since the toggle picks its first picture
    // then. The item is looked up again afterwards because the earlier pointer belongs to the old
    // studio.
    look::state().Sound_flag = 0;
    enterDressup(); // built with sound off: the off picture first
    EXPECT_EQ(shownPicture(static_cast<bl::MenuItemToggle*>(item("musicToggle"))),
              "btn_game_music_off_normal.png");
}

TEST_F(StudioToolbar, HomeReturnsToTheModeSelectionWithTheLookKept) {
    wear(CategoryId::Dress, 3);
    look::state().Hairpercent = 25;
    tapSettings();
    wait(0.7);
    // A full press and release, then a frame, so that a reaction to either half would show in the
    // check below.
    bl::Director::instance().eventDispatcher().dispatchKey(bl::KeyCode::Back, true);
    bl::Director::instance().eventDispatcher().dispatchKey(bl::KeyCode::Back, false);
    frame();
    EXPECT_EQ(runningScreen(), "DressupView"); // the back key does nothing here
    tapNode(item("homeItem"));
    wait(0.7);
    EXPECT_EQ(runningScreen(), "LevelScreen");
    EXPECT_EQ(look::state().DressNo, 3);
    EXPECT_FLOAT_EQ(look::state().Hairpercent, 25);

    // The new studio has no memory of the old one's nodes; dress 3 can only come back through
    // look::state().
    enterDressup();
    EXPECT_EQ(picture(DollLayer::Dress), "dress_3.png");
}

TEST_F(StudioToolbar, HomeLetsTheStudiosAtlasGo) {
    // Holding a reference keeps the texture valid after the studio is gone, so its count can still
    // be read at the end. A count of 1 there means that neither the frame cache nor a leftover
    // sprite holds the page.
    bl::RefPtr<bl::Texture2D> page(
        bl::SpriteFrameCache::instance().spriteFrameByName("top_1.png")->texture());
    tapSettings();
    wait(0.7);
    tapNode(item("homeItem"));
    wait(0.7);
    // Stops here if the studio was not left, as the atlas checks below would then mean nothing.
    ASSERT_EQ(runningScreen(), "LevelScreen");
    EXPECT_FALSE(bl::SpriteFrameCache::instance().isLoaded(dressup::kDressupAtlas));
    EXPECT_EQ(bl::SpriteFrameCache::instance().spriteFrameByName("top_1.png"), nullptr);
    EXPECT_EQ(page->refCount(), 1); // only this test still holds the atlas page
}

} // namespace
