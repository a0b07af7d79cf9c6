#include "dressup/DressupView.h"

#include "actions/Actions.h"
#include "core/Director.h"
#include "core/Scene.h"
#include "dressup/SurpriseLook.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerKeyboard.h"
#include "events/EventListenerTouchOneByOne.h"
#include "events/Touch.h"
#include "look/LookState.h"
#include "particles/ParticleSystem.h"
#include "platform/NativeInterface.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "screens/ScreenKit.h"
#include "screens/TouchLayout.h"
#include "sprite/AnimationCache.h"
#include "sprite/Sprite.h"
#include "studio/HandHint.h"
#include "studio/PageArrows.h"
#include "studio/PendingApply.h"
#include "studio/Thumbnails.h"
#include "studio/Tint.h"
#include "tint/HueManger.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"
#include "ui/Slider.h"

#include <algorithm>
#include <string>

using namespace dressup;

namespace {

constexpr const char* kClick = "btn_click.mp3";
constexpr const char* kArrival = "particle.mp3";
constexpr float kChoiceSeconds = 0.5f; // flight, application and the hold on the next choice
constexpr float kPageSlideSeconds = 0.5f;
constexpr float kArrowLockSeconds = 1.0f;
constexpr float kPanelScrollSeconds = 1.5f;
constexpr float kAwayX = 5000;        // window x where a page that left waits
constexpr float kWaitingPageX = 3000; // window x of the page not shown at entry
constexpr uint8_t kArrowBright = 255;
constexpr uint8_t kArrowDim = 150;
// The scroll view is kScrollUnits of these units high, 130 * 3.7 = 481 before scaling, and a
// category's panelHeight is counted in the same unit.
constexpr double kPanelUnit = 130;
constexpr double kScrollUnits = 3.7;

// The open category's badge rocks, unless the host asks for calm motion.
void wobble(bl::Node* badge) {
    if (screenkit::calmMotion()) {
        return;
    }
    badge->runAction(bl::RepeatForever::create(
        bl::Sequence::create({bl::RotateBy::create(0.5f, -20), bl::RotateBy::create(0.5f, 20),
                              bl::RotateBy::create(0.5f, 20), bl::RotateBy::create(0.5f, -20)})));
}

} // namespace

bl::Scene* DressupView::createScene() {
    return screenkit::createScreenScene<DressupView>();
}

DressupView* DressupView::create() {
    return screenkit::createScreen<DressupView>();
}

DressupView::~DressupView() {
    // A choice still on its way when the studio went keeps the look's outfit rule all the same.
    for (const Category& c : categories()) {
        // The item number was stored at the tap, but the pieces it replaces are cleared on
        // landing. Without this step, leaving in mid-flight would keep, say, a new top and the old
        // dress in the look together.
        if (pending_[slot(c.id)]) {
            settleOutfit(c.apply);
        }
    }
    // The next studio may already have published its own; only ours go.
    look::LookState& s = look::state();
    if (hand_ != nullptr && s.Hand == hand_) {
        s.Hand = nullptr;
    }
    studio::forgetThumbColumn(ThumbGlobal::Hair, thumbs_[slot(CategoryId::Hair)]);
    studio::forgetThumbColumn(ThumbGlobal::Earring, thumbs_[slot(CategoryId::Earrings)]);
    studio::forgetThumbColumn(ThumbGlobal::Necklace, thumbs_[slot(CategoryId::Necklace)]);
}

void DressupView::onEnter() {
    bl::Layer::onEnter();
    screenkit::keepOnlyAtlases({kDressupAtlas});
}

bool DressupView::init() {
    if (!bl::Layer::init()) {
        return false;
    }
    NativeInterface::GASetScreen("DressupView");
    currentPage_ = 1;

    // Each studio starts with only its own pictures loaded.
    bl::TextureCache::instance().removeAllTextures();
    bl::TextureCache::instance().removeUnusedTextures();
    bl::AnimationCache::destroyInstance();

    metrics_ = WindowMetrics::forSize(bl::Director::instance().winSize());
    rig_.addBackground(this, metrics_);
    addTitleAndSparkles();
    rig_.addLayers(this, metrics_);
    addPanelsAndPages();
    // On the tallest windows her raised hand would reach under the side panel.
    const bl::Rect panel = sidePanelSprite_->boundingBox();
    dollScale_ =
        rig_.keepLeftOf(panel.minX() + sidePanelSprite_->texture()->contentRect().minX() * metrics_.fs);
    addTouchListener();
    addThumbnails();
    toolbar_.build(this, metrics_);
    choiceButtons_.build(this, metrics_,
                         {.busy = [this] { return choiceInFlight(); },
                          .showLook = [this](const look::Choices& before) { showLook(before); },
                          .surprise = [] { dressup::surpriseLook(); }});
    addSlider();
    layOutTouchAreas();
    toolbar_.setControls(controls());
    rig_.tintAtEntry();
    openDressAtEntry();

    // The back key does nothing in the studio.
    auto* keys = bl::EventListenerKeyboard::create();
    keys->onKeyReleased = [](bl::KeyCode, bl::Event*) {};
    bl::Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);

    currentCategory_ = CategoryId::Dress;
    dimArrows();
    scheduleUpdate();
    return true;
}

void DressupView::addTitleAndSparkles() {
    titleSprite_ = bl::Sprite::create("default_title.png");
    titleSprite_->setName("titleSprite");
    titleSprite_->setPosition(metrics_.point(155.875, 926.278));
    titleSprite_->setScale(metrics_.fx / 1.5f);
    addChild(titleSprite_, 0);
    titleSprite_->setVisible(false);

    for (const char* file : {"bg_sparkle.plist", "bg.plist"}) {
        screenkit::addBackdropParticles(this, file, metrics_.centre(), metrics_.fx, metrics_.fy);
    }
}

void DressupView::addPanelsAndPages() {
    sidePanelLayer_ = bl::Layer::create();
    sidePanelLayer_->setName("sidePanelLayer");
    addChild(sidePanelLayer_, 30);

    bottomPanelSprite_ = bl::Sprite::create("option_panel_bottom.png");
    bottomPanelSprite_->setName("bottomPanelSprite");
    bottomPanelSprite_->setPosition({metrics_.W * 0.5f, metrics_.y(87)});
    addChild(bottomPanelSprite_, 30);
    bottomPanelSprite_->setScale(metrics_.fx, metrics_.fy);

    sidePanelSprite_ = bl::Sprite::create("side_panel.png");
    sidePanelSprite_->setName("sidePanelSprite");
    sidePanelSprite_->setPosition(metrics_.point(702, 574));
    sidePanelLayer_->addChild(sidePanelSprite_);
    // The smaller factor keeps the panel to its strip at the right edge, clear of the doll's hand, on a
    // tall window; its lists are laid out by the same factor.
    sidePanelSprite_->setScale(metrics_.fs);

    categoryPage1_ = bl::Layer::create();
    categoryPage1_->setName("categoryPage1");
    categoryPage2_ = bl::Layer::create();
    categoryPage2_->setName("categoryPage2");
    for (bl::Node* page : {categoryPage1_, categoryPage2_}) {
        addChild(page, 30);
        page->setPosition({kWaitingPageX, 0});
    }
    categoryPage1_->setPosition({0, 0});

    float buttonScale = static_cast<float>(0.8 * metrics_.fx);
    for (const Category& c : categories()) {
        bl::Sprite* button = bl::Sprite::create(c.buttonPicture);
        button->setName(studio::indexedName("categoryButtons", slot(c.id)));
        button->setPosition(metrics_.point(c.buttonX, kCategoryButtonY));
        button->setScale(buttonScale);
        page(c.page)->addChild(button);
        // A button counts only on the page on screen, and not in preview.
        button->setTapCondition(
            [this, &c] { return pageOnScreen(c.page) && bottomPanelSprite_->isVisible(); });
        categoryButtons_[slot(c.id)] = button;
    }

    float arrowScale = static_cast<float>(0.9 * metrics_.fx);
    pageNextArrow_ = bl::Sprite::create("btn_game_next_normal.png");
    pageNextArrow_->setName("pageNextArrow");
    pageNextArrow_->setPosition(metrics_.point(723, 159));
    addChild(pageNextArrow_, 30);
    pageNextArrow_->setScale(arrowScale);

    pagePrevArrow_ = bl::Sprite::create("btn_game_next_normal.png");
    pagePrevArrow_->setName("pagePrevArrow");
    pagePrevArrow_->setPosition(metrics_.point(45, 159));
    addChild(pagePrevArrow_, 30);
    pagePrevArrow_->setScale(arrowScale);
    pagePrevArrow_->setRotation(180);
    studio::makeArrowControl(pageNextArrow_);
    studio::makeArrowControl(pagePrevArrow_);
}

void DressupView::addTouchListener() {
    auto* listener = bl::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](bl::Touch* touch, bl::Event*) { return onTouchBegan(touch); };
    // Moves and ends are claimed and ignored.
    listener->onTouchMoved = [](bl::Touch*, bl::Event*) {};
    listener->onTouchEnded = [](bl::Touch*, bl::Event*) {};
    bl::Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

void DressupView::addThumbnails() {
    panelUnitHeight_ = static_cast<float>(kPanelUnit * metrics_.fs);
    bl::Size content(sidePanelSprite_->contentSize().width * metrics_.fx,
                     static_cast<float>(panelUnitHeight_ * kScrollUnits));
    thumbScroll_ = bl::ScrollView::create();
    thumbScroll_->setName("thumbScroll");
    thumbScroll_->setContentSize(content);
    thumbScroll_->setAnchorPoint({0.5f, 0.5f});
    thumbScroll_->setPosition(
        {sidePanelSprite_->position().x + 5 * metrics_.fx, sidePanelSprite_->position().y});
    thumbScroll_->setDirection(bl::ScrollView::Direction::Vertical);
    bl::ScrollView::setKeyboardFocusNavigationEnabled(false);
    sidePanelLayer_->addChild(thumbScroll_, 200);

    for (const Category& c : categories()) {
        studio::ThumbColumn column{c.thumbPattern, c.firstItem,      c.lastItem,
                                   c.tagBase,      c.thumbArrayName, c.thumbGlobal};
        studio::addThumbColumn(
            column, thumbScroll_, {content.width * 0.5f, content.height / c.firstYDivisor},
            c.step * metrics_.fs, [this](bl::Ref* sender) { onOptionButtonCallback(sender); },
            thumbs_[slot(c.id)]);
    }
}

void DressupView::addSlider() {
    hueSlider_ = bl::Slider::create();
    hueSlider_->setName("hueSlider");
    hueSlider_->loadBarTexture("hue_slider.png");
    hueSlider_->loadProgressBarTexture("hue_slider.png");
    hueSlider_->loadSlidBallTextures("hue_slider_scroll_btn_normal.png", "hue_slider_scroll_btn_normal.png",
                                     "hue_slider_scroll_btn_normal.png");
    hueSlider_->setPosition(metrics_.point(55.409, 582));
    hueSlider_->addEventListener(
        [this](bl::Ref* sender, bl::SliderEventType type) { sliderEvent(sender, type); });
    addChild(hueSlider_, 30);
    hueSlider_->setRotation(90);
    hueSlider_->setScale(metrics_.fx);
    // The stored percent is a float and the slider takes whole numbers, so the fraction is cut
    // off: 42.7 shows as 42. The stored value itself is not changed here.
    hueSlider_->setPercent(static_cast<int>(look::state().DressPercent));
    // The pointer is kept so that the destructor can tell this studio's hint from one published by
    // a later studio.
    hand_ = studio::addHandHint(this, hueSlider_, metrics_.fx);
}

void DressupView::layOutTouchAreas() {
    TouchLayout touch(metrics_, {0, 0, metrics_.W, metrics_.H});
    // Each arrow takes taps only on the page it leads away from.
    touch.add(pageNextArrow_, TouchLayout::page(1));
    touch.add(pagePrevArrow_, TouchLayout::page(2));
    touch.add(hueSlider_);
    toolbar_.addTouchAreas(touch);
    choiceButtons_.addTouchAreas(touch);
    for (const Category& c : categories()) {
        touch.add(categoryButtons_[slot(c.id)], TouchLayout::page(c.page));
    }
    touch.apply();
}

void DressupView::openDressAtEntry() {
    const Category& dress = category(CategoryId::Dress);
    showThumbnails(dress);
    wobble(categoryButtons_[slot(CategoryId::Dress)]);
}

studio::Controls DressupView::controls() const {
    return {.panels = {pageNextArrow_, pagePrevArrow_, hueSlider_, categoryPage1_, categoryPage2_,
                       bottomPanelSprite_, choiceButtons_.menu()},
            .sidePanel = sidePanelLayer_,
            .sidePanelReturns = {},
            .title = titleSprite_,
            .blinking =
                [&] {
                    std::vector<bl::Node*> all = rig_.eyeLayers(BlinkRole::OpenEye);
                    for (bl::Node* closed : rig_.eyeLayers(BlinkRole::ClosedEye)) {
                        all.push_back(closed);
                    }
                    return all;
                }(),
            .openEyes = rig_.eyeLayers(BlinkRole::OpenEye),
            .closedEyes = rig_.eyeLayers(BlinkRole::ClosedEye)};
}

// Null for any other number is part of the contract: turnPage() uses it to detect the ends of the
// page row.
bl::Node* DressupView::page(int number) const {
    switch (number) {
    case 1:
        return categoryPage1_;
    case 2:
        return categoryPage2_;
    default:
        return nullptr;
    }
}

bool DressupView::sliderBelongsOnScreen(CategoryId id) const {
    // The slider shows with its category's panel: not across a page turn, not in preview.
    return id == currentCategory_ && bottomPanelSprite_->isVisible() && pageOnScreen(category(id).page);
}

// The test is exact, so it relies on a slide ending at precisely 0. A page that is still on its
// way normally fails it, which keeps its category buttons from reacting and leaves both arrows
// bright during a turn.
bool DressupView::pageOnScreen(int number) const {
    return page(number)->position().x == 0;
}

void DressupView::update(float) {
    // Checked every frame because a page slide has no callback at its end; the arrow dims as soon
    // as the page arrives.
    dimArrows();
}

void DressupView::dimArrows() {
    pagePrevArrow_->setOpacity(pageOnScreen(1) ? kArrowDim : kArrowBright);
    pageNextArrow_->setOpacity(pageOnScreen(2) ? kArrowDim : kArrowBright);
}

bool DressupView::onTouchBegan(bl::Touch* touch) {
    bl::Vec2 at = convertTouchToNodeSpace(touch);
    if (studio::arrowTakesTouch(pageNextArrow_, pagePrevArrow_, at)) {
        turnPage(+1);
    }
    if (studio::arrowTakesTouch(pagePrevArrow_, pageNextArrow_, at)) {
        turnPage(-1);
    }
    for (const Category& c : categories()) {
        const bl::Sprite* button = categoryButtons_[slot(c.id)];
        if (button->touchBox().containsPoint(at) && button->takesTaps()) {
            openCategory(c);
        }
    }
    return true;
}

void DressupView::turnPage(int step) {
    int leaving = currentPage_;
    // On page 1 a step of -1 gives 0, and on page 2 a step of +1 gives 3. Both have no page, so
    // the turn ends before any state or node is touched.
    int coming = currentPage_ + step;
    if (page(coming) == nullptr) {
        return; // only two pages exist
    }
    bool next = step > 0;
    look::LookState& s = look::state();
    // Going to the next page counts as having seen the hand hint. The flag is cleared even when no
    // hint sprite is left to hide.
    if (next && s.HandDisplay) {
        if (s.Hand != nullptr) {
            s.Hand->setVisible(false);
        }
        s.HandDisplay = 0;
    }
    // Both stay hidden until a category button is touched. An accessory may still land after the
    // turn, so ApplyItem() asks sliderBelongsOnScreen() before it shows the slider again.
    hueSlider_->setVisible(false);
    sidePanelLayer_->setVisible(false);
    screenkit::playEffect(kClick);

    bl::Sprite* arrow = next ? pageNextArrow_ : pagePrevArrow_;
    // The lock: while this runs neither arrow reacts.
    auto lock = [&] { arrow->runAction(bl::MoveBy::create(kArrowLockSeconds, {0, 0})); };
    auto pulse = [&] {
        arrow->runAction(bl::Sequence::create(
            {bl::ScaleTo::create(0.5f, 0.9f * metrics_.fx), bl::ScaleTo::create(0.5f, metrics_.fx)}));
    };
    if (next) {
        // The lock lasts one second, twice as long as the slide, so the pages have settled before
        // an arrow reacts again.
        lock();
    }
    // The number changes at once, while pageOnScreen() follows the nodes and agrees only after the
    // slide.
    currentPage_ = coming;
    pulse();
    if (!next) {
        lock();
    }
    // The leaving page goes to the side opposite the coming one. Turning from 1 to 2 sends page 1
    // to -5000 while page 2 arrives from the right; turning back sends page 2 to +5000 and page 1
    // returns from the left.
    page(leaving)->runAction(bl::MoveTo::create(kPageSlideSeconds, {next ? -kAwayX : kAwayX, 0}));
    page(coming)->runAction(bl::EaseBackInOut::create(bl::MoveTo::create(kPageSlideSeconds, {0, 0})));
}

void DressupView::openCategory(const Category& c) {
    hueSlider_->setVisible(true);
    sidePanelLayer_->setVisible(true);
    currentCategory_ = c.id;
    bl::Sprite* touched = categoryButtons_[slot(c.id)];
    touched->setLocalZOrder(50);
    for (bl::Sprite* button : categoryButtons_) {
        button->stopAllActions();
        button->setRotation(0);
    }
    wobble(touched);
    hueSlider_->setPercent(static_cast<int>(*c.percent));
    screenkit::playEffect(kClick);
    showThumbnails(c);
}

void DressupView::showThumbnails(const Category& c) {
    // The categories share one scroll view, so all thumbnails are shrunk to nothing before this
    // category's are scaled back up. Without this the columns would lie on top of each other.
    HideAllscrolls();
    for (bl::Button* thumb : thumbs_[slot(c.id)]) {
        thumb->setScale(metrics_.fx);
    }
    // The scroll range depends on the category: a panelHeight of 10 gives an inner area ten units
    // high, of which the view shows 3.7 at a time.
    thumbScroll_->setInnerContainerSize(
        {sidePanelSprite_->contentSize().width * metrics_.fx, panelUnitHeight_ * c.panelHeight});
    thumbScroll_->scrollToBottom(kPanelScrollSeconds, true);
}

void DressupView::HideAllscrolls() {
    for (const std::vector<bl::Button*>& list : thumbs_) {
        for (bl::Button* thumb : list) {
            thumb->setScale(0);
        }
    }
}

void DressupView::onOptionButtonCallback(bl::Ref* sender) {
    int tag = static_cast<bl::Node*>(sender)->tag();
    const Category* c = categoryForTag(tag);
    // A guardPage of 0 means the category accepts taps whatever page is showing; another value
    // demands that this page is at rest on screen.
    if (c != nullptr && !applyBusy_ && (c->guardPage == 0 || pageOnScreen(c->guardPage))) {
        // The tag is the category's base plus the item number: with a base of 100, tag 103 means
        // item 3. In a removable category, 0 stands for taking the item off.
        int n = tag - c->tagBase;
        *c->item = n;
        // There are three outcomes: categories that cannot be emptied send a sparkle, a removable
        // item flies as a tinted copy, and item 0 is taken off at once with no flight and nothing
        // pending.
        if (!c->removable()) {
            MoveParticle(c->id);
            scheduleApply(c->id);
        } else if (n >= 1) {
            MoveItem(c->id);
            scheduleApply(c->id);
        } else {
            hueSlider_->setVisible(false);
            rig_.removeAccessory(c->layer);
        }
    }
    // Every tap, also an ignored one, holds off the next choice; one while held off restarts nothing.
    if (!applyBusy_) {
        applyBusy_ = true;
        scheduleOnce([this](float) { ApplyEnable(); }, kChoiceSeconds, "ApplyEnable");
    }
}

void DressupView::scheduleApply(CategoryId id) {
    // Stays set until ApplyItem() runs, so the destructor can recognise a choice that never
    // landed.
    pending_[slot(id)] = true;
    studio::scheduleApply(this, static_cast<int>(id), kChoiceSeconds, [this, id] { ApplyItem(id); });
}

void DressupView::settleOutfit(ApplyRule rule) {
    // A dress and a top or bottom never stand in the look together.
    look::LookState& s = look::state();
    // Top and bottom leave each other alone: choosing a top while a bottom is worn clears just
    // DressNo. Accessories, hair and background change nothing here.
    if (rule == ApplyRule::Dress) {
        s.TopNo = 0;
        s.BottomNo = 0;
    } else if (rule == ApplyRule::Top || rule == ApplyRule::Bottom) {
        s.DressNo = 0;
    }
}

void DressupView::ApplyEnable() {
    applyBusy_ = false;
}

void DressupView::MoveParticle(CategoryId id) {
    const Category& c = category(id);
    bl::ParticleSystem* sparkle = screenkit::addParticles(
        sidePanelLayer_, kFlightParticle, thumbScroll_->touchBeganPosition(), metrics_.fx, metrics_.fy);
    // The particle system can be null, so it is checked before use. The flight takes as long as
    // the delay before ApplyItem(), so the sparkle disappears as the item lands.
    if (sparkle != nullptr && !c.removable()) {
        sparkle->runAction(bl::Sequence::create(
            {bl::MoveTo::create(kChoiceSeconds, metrics_.point(c.flightTarget.x, c.flightTarget.y)),
             bl::Hide::create()}));
    }
}

void DressupView::MoveItem(CategoryId id) {
    const Category& c = category(id);
    bl::Sprite* copy = bl::Sprite::createWithSpriteFrameName(DollRig::pictureName(c.picture, *c.item));
    look::LookState& s = look::state();
    s.huemanger1 = HueManger::create();
    copy->setProgramState(s.huemanger1->getHueGLProgramState(hueAngle(*c.percent)));
    copy->setPosition(thumbScroll_->touchBeganPosition());
    sidePanelLayer_->addChild(copy);
    copy->setScale(0);
    copy->runAction(
        bl::Sequence::create({bl::Spawn::create({bl::ScaleTo::create(kChoiceSeconds, dollScale_),
                                                 bl::MoveTo::create(kChoiceSeconds, metrics_.centre())}),
                              bl::RemoveSelf::create()}));
}

void DressupView::ApplyItem(CategoryId id) {
    // The tapped category lands, whatever the player opened meanwhile.
    const Category& c = category(id);
    look::LookState& s = look::state();
    // Read on landing, not captured at the tap, so the doll gets whatever number the look holds
    // now.
    int n = *c.item;
    pending_[slot(id)] = false;
    settleOutfit(c.apply);
    switch (c.apply) {
    case ApplyRule::Dress:
        rig_.wearDress(n);
        ToolCompleteParticle(id);
        break;
    case ApplyRule::Top:
        rig_.wearTop(n);
        ToolCompleteParticle(id);
        break;
    case ApplyRule::Bottom:
        rig_.wearBottom(n);
        ToolCompleteParticle(id);
        break;
    case ApplyRule::Accessory:
        if (n != 0) {
            // Taking an accessory off hides the slider, so wearing one has to bring it back, but
            // not if the player has since turned the page or opened another category.
            if (sliderBelongsOnScreen(id)) {
                hueSlider_->setVisible(true);
            }
            ToolCompleteParticle(id);
            rig_.wearAccessory(c.layer, c.picture, n);
        } else {
            rig_.removeAccessory(c.layer);
            // The slider may by now belong to another category, which must keep it.
            if (id == currentCategory_) {
                hueSlider_->setVisible(false);
            }
        }
        break;
    case ApplyRule::Hair:
        ToolCompleteParticle(id);
        rig_.wearHair(n);
        break;
    case ApplyRule::Background:
        ToolCompleteParticle(id);
        rig_.showBackground(n);
        break;
    }
    // What lands wears the category's colour, as its flying copy did.
    if (HueManger* hue = studio::showStoredColour(tintSprites(c), *c.percent)) {
        s.huemanger1 = hue;
    }
    applyBusy_ = false;
}

void DressupView::ToolCompleteParticle(CategoryId id) {
    const Category& c = category(id);
    screenkit::playEffect(kArrival);
    auto burst = [&](bl::Vec2 design) {
        screenkit::addParticles(this, c.arrival.file, metrics_.point(design.x, design.y), metrics_.fx,
                                metrics_.fy);
    };
    // The burst position can depend on the item, so the stored number must be current when this
    // runs.
    burst(c.arrivalPoint(*c.item));
    if (c.hasSecondArrival) {
        burst(c.secondArrival);
    }
}

void DressupView::sliderEvent(bl::Ref*, bl::SliderEventType type) {
    look::LookState& s = look::state();
    // Any slider event, even one that leaves the percent alone, dismisses the hand hint.
    if (s.HandDisplay) {
        if (s.Hand != nullptr) {
            s.Hand->setVisible(false);
        }
        s.HandDisplay = 0;
    }
    if (type != bl::SliderEventType::PercentChanged) {
        return;
    }
    s.huemanger1 = HueManger::create();
    const Category& c = category(currentCategory_);
    // Opacity 0 is how a removed accessory is recognised. The return comes before the percent is
    // stored, so dragging the slider then changes neither the sprite nor the saved colour.
    if (c.tintOnlyWhenShown && rig_.sprite(c.layer)->opacity() == 0) {
        return; // a removed accessory keeps its colour
    }
    *c.percent = static_cast<float>(hueSlider_->percent());
    studio::tintSprites(s.huemanger1.get(), tintSprites(c), *c.percent);
}

bool DressupView::choiceInFlight() const {
    return hueSlider_->isBallPressed() ||
           std::any_of(pending_.begin(), pending_.end(), [](bool p) { return p; });
}

void DressupView::showLook(const look::Choices& before) {
    rig_.showLook();
    for (const Category& c : categories()) {
        bool changed =
            look::valueIn(before, c.item) != *c.item || look::valueIn(before, c.percent) != *c.percent;
        if (changed && *c.item != 0) {
            ToolCompleteParticle(c.id);
        }
    }
    // As when the empty thumbnail is chosen, the slider goes with the open category's item.
    const Category& open = category(currentCategory_);
    if (*open.item == 0 && look::valueIn(before, open.item) != 0) {
        hueSlider_->setVisible(false);
    }
    hueSlider_->setPercent(static_cast<int>(*open.percent));
}

// One category may colour several layers, and they all get the same percent, so the parts of one
// item keep a matching colour.
std::vector<bl::Sprite*> DressupView::tintSprites(const Category& c) const {
    std::vector<bl::Sprite*> sprites;
    for (DollLayer layer : c.tintLayers) {
        sprites.push_back(rig_.sprite(layer));
    }
    return sprites;
}
