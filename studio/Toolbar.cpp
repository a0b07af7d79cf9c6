#include "studio/Toolbar.h"

#include "actions/Actions.h"
#include "audio/AudioEngine.h"
#include "core/Director.h"
#include "look/LookState.h"
#include "render/TextureCache.h"
#include "screens/LevelScreen.h"
#include "screens/ScreenKit.h"
#include "screens/TouchLayout.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/MenuItemImage.h"
#include "ui/MenuItemToggle.h"

namespace studio {

namespace {

constexpr const char* kClick = "btn_click.mp3";
constexpr double kToolbarY = 966.278;
constexpr double kHomeX = 709.875;
// Open x of preview, share, save, music and home, from right to left.
constexpr std::array<double, 5> kOpenX = {607.406, 504.938, 402.469, 300, 200};
constexpr float kMoveSeconds = 0.5f;
constexpr float kFadeSeconds = 0.1f;
constexpr float kSceneFadeSeconds = 0.5f;

void playClick() {
    screenkit::playEffect(kClick);
}

// The same picture serves the normal and the selected state, so a pressed item does not change its
// picture.
bl::MenuItemImage* imageItem(const char* picture, const char* name, bl::MenuItem::Callback callback) {
    bl::MenuItemImage* item = bl::MenuItemImage::create(picture, picture, std::move(callback));
    item->setName(name);
    return item;
}

} // namespace

// All items start stacked on the home position. The callbacks capture this toolbar by pointer, so
// it has to outlive the items.
void Toolbar::build(bl::Node* studio, const WindowMetrics& metrics) {
    metrics_ = metrics;
    settingsOpen_ = false;
    toolbarHomePos_ = metrics.point(kHomeX, kToolbarY);
    for (size_t i = 0; i < kOpenX.size(); ++i) {
        openPositions_[i] = metrics.point(kOpenX[i], kToolbarY);
    }
    auto place = [&](bl::MenuItem* item) {
        item->setPosition(toolbarHomePos_);
        item->setScale(metrics.fx);
    };

    settingsItem_ = imageItem("btn_game_settings_normal.png", "settingsItem",
                              [this](bl::Ref* sender) { menuSettingsCallback(sender); });
    place(settingsItem_);
    homeItem_ = imageItem("btn_game_menu_normal.png", "homeItem",
                          [this](bl::Ref* sender) { menuChooseOptionCallback(sender); });
    place(homeItem_);
    shareItem_ = imageItem("btn_game_share_normal.png", "shareItem",
                           [this](bl::Ref* sender) { menuShareCallback(sender); });
    place(shareItem_);
    saveItem_ =
        imageItem("btn_game_save.png", "saveItem", [this](bl::Ref* sender) { menuSaveCallback(sender); });
    place(saveItem_);
    bl::Menu* saveMenu = bl::Menu::createWithItems({saveItem_});
    saveMenu->setName("saveMenu");
    saveMenu->setPosition({0, 0});
    studio->addChild(saveMenu, 100);

    // Both states show the same picture; they exist for the index, which menuPreviewCallback
    // reads. Index 0, the starting one, means no preview.
    previewToggle_ = bl::MenuItemToggle::createWithCallback(
        [this](bl::Ref* sender) { menuPreviewCallback(sender); },
        {bl::MenuItemImage::create("btn_game_preview_normal.png", "btn_game_preview_normal.png"),
         bl::MenuItemImage::create("btn_game_preview_normal.png", "btn_game_preview_normal.png")});
    previewToggle_->setName("previewToggle");
    place(previewToggle_);

    // The toggle shows the current sound state first.
    bl::MenuItem* musicOn =
        bl::MenuItemImage::create("btn_game_music_on_normal.png", "btn_game_music_on_normal.png");
    bl::MenuItem* musicOff =
        bl::MenuItemImage::create("btn_game_music_off_normal.png", "btn_game_music_off_normal.png");
    // Any nonzero Sound_flag counts as on. The order of the two pictures depends on it, so the
    // toggle's index does not tell whether sound is on; menuMusicCallback goes by the flag
    // instead.
    bool soundOn = look::state().Sound_flag != 0;
    musicToggle_ =
        bl::MenuItemToggle::createWithCallback([this](bl::Ref* sender) { menuMusicCallback(sender); },
                                               {soundOn ? musicOn : musicOff, soundOn ? musicOff : musicOn});
    musicToggle_->setName("musicToggle");
    place(musicToggle_);

    bl::Menu* toolbarMenu =
        bl::Menu::createWithItems({homeItem_, musicToggle_, shareItem_, previewToggle_, settingsItem_});
    toolbarMenu->setName("toolbarMenu");
    toolbarMenu->setPosition({0, 0});
    studio->addChild(toolbarMenu, 100);

    // The settings item is left out, as it must stay visible and touchable to open the rest.
    for (bl::MenuItem* item :
         std::array<bl::MenuItem*, 5>{previewToggle_, shareItem_, musicToggle_, homeItem_, saveItem_}) {
        // Lets the item's opacity reach the picture nodes inside it, so that the fades act on what
        // is drawn.
        item->setCascadeOpacityEnabled(true);
        item->setOpacity(0);
        // Zero opacity alone would leave the item touchable while it lies on the settings item's
        // place.
        item->setEnabled(false);
    }
}

void Toolbar::setControls(Controls controls) {
    showcase_.setup(metrics_, std::move(controls),
                    {musicToggle_, settingsItem_, shareItem_, saveItem_, homeItem_}, previewToggle_);
}

void Toolbar::addTouchAreas(TouchLayout& layout) const {
    layout.add(settingsItem_);
    auto items = fanItems();
    for (size_t i = 0; i < items.size(); ++i) {
        bl::Rect picture = items[i]->touchBox();
        picture.origin = picture.origin + (openPositions_[i] - items[i]->position());
        layout.addAt(items[i], picture);
    }
}

// The order has to match kOpenX, since the index pairs an item with its open position: preview, at
// 0, goes to x 607.406 and home, at 4, to x 200.
std::array<bl::MenuItem*, 5> Toolbar::fanItems() const {
    return {previewToggle_, shareItem_, saveItem_, musicToggle_, homeItem_};
}

void Toolbar::menuSettingsCallback(bl::Ref*) {
    playClick();
    settingsOpen_ = !settingsOpen_;
    if (settingsOpen_) {
        settingsItem_->selected();
    } else {
        settingsItem_->unselected();
    }
    auto items = fanItems();
    for (size_t i = 0; i < items.size(); ++i) {
        bl::MenuItem* item = items[i];
        // Takes effect at once, ahead of the animation: items can be touched while still fanning
        // out and no longer react once folding begins.
        item->setEnabled(settingsOpen_);
        // A fan-out still running when the toolbar folds (or the reverse) would otherwise finish
        // later and leave an item invisible but touchable, or visible but dead.
        item->stopAllActions();
        if (settingsOpen_) {
            // Fades in at its present place first, then slides out, 0.6 seconds in all. Folding
            // runs the same steps backwards, so the item is still visible while it slides home.
            item->runAction(bl::Sequence::create(
                {bl::FadeIn::create(kFadeSeconds),
                 bl::EaseBackOut::create(bl::MoveTo::create(kMoveSeconds, openPositions_[i]))}));
        } else {
            item->runAction(bl::Sequence::create(
                {bl::EaseBackIn::create(bl::MoveTo::create(kMoveSeconds, toolbarHomePos_)),
                 bl::FadeOut::create(kFadeSeconds)}));
        }
    }
}

void Toolbar::menuChooseOptionCallback(bl::Ref*) {
    playClick();
    // The cache is emptied before the new scene is created; done afterwards, it would also drop
    // textures the next screen had just loaded.
    bl::TextureCache::instance().removeAllTextures();
    bl::TextureCache::instance().removeUnusedTextures();
    bl::Director::instance().replaceSceneWithFade(LevelScreen::createScene(), kSceneFadeSeconds);
}

void Toolbar::menuMusicCallback(bl::Ref*) {
    // The click sounds at the volume in force before the touch.
    playClick();
    look::LookState& s = look::state();
    // With sound on, the volume becomes 0 and the flag 0; with sound off, both become 1. Music and
    // effects share the one flag, so they have to change together.
    float volume = s.Sound_flag ? 0.0f : 1.0f;
    bl::AudioEngine::instance().setBackgroundMusicVolume(volume);
    bl::AudioEngine::instance().setEffectsVolume(volume);
    s.Sound_flag = s.Sound_flag ? 0 : 1;
}

void Toolbar::menuPreviewCallback(bl::Ref*) {
    playClick();
    showcase_.setPreview(previewToggle_->selectedIndex() == 1);
}

void Toolbar::menuSaveCallback(bl::Ref*) {
    showcase_.save();
}

void Toolbar::menuShareCallback(bl::Ref*) {
    // A press while a picture is on its way does nothing, not even click.
    if (!showcase_.ready()) {
        return;
    }
    playClick();
    showcase_.share();
}

} // namespace studio
