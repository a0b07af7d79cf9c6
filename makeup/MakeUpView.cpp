#include "makeup/MakeUpView.h"

#include "actions/Actions.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/Scene.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerKeyboard.h"
#include "events/EventListenerTouchOneByOne.h"
#include "events/Touch.h"
#include "look/LookState.h"
#include "makeup/SurpriseLook.h"
#include "particles/ParticleSystem.h"
#include "platform/NativeInterface.h"
#include "render/TextureCache.h"
#include "screens/ScreenKit.h"
#include "screens/ScreenRegistry.h"
#include "screens/TouchLayout.h"
#include "sprite/AnimationCache.h"
#include "sprite/Sprite.h"
#include "sprite/SpriteFrameCache.h"
#include "studio/EntryPictures.h"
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

using namespace makeup;

namespace {

constexpr const char* kClick = "btn_click.mp3";
constexpr const char* kArrival = "particle.mp3";
constexpr const char* kFlightParticle = "MoveParticle.plist";
constexpr const char* kArrivalParticle = "Sparkling.plist";
constexpr float kChoiceSeconds = 0.5f; // flight, application and the hold on the next choice
constexpr float kPageSlideSeconds = 0.5f;
constexpr float kArrowLockSeconds = 1.0f;
constexpr float kPulseSeconds = 0.5f;
constexpr float kPanelScrollSeconds = 1.5f;
constexpr float kSceneFadeSeconds = 0.5f;
constexpr float kAwayX = 5000;        // design x (times fx) where a page that left waits
constexpr float kWaitingPageX = 3000; // window x of the pages not shown at entry
constexpr uint8_t kArrowBright = 255;
constexpr uint8_t kArrowDim = 150;
constexpr double kArrowX = 723, kArrowY = 159, kHiddenArrowX = 5000;
constexpr double kCellWidth = 176, kCellHeight = 130;
constexpr double kScrollCells = 3.8;
constexpr float kNextScenePulse = 0.9f;    // the arrow into the dress-up studio breathes down to this
constexpr int kLastPage = 6;               // page 7 exists but is never shown
constexpr uint32_t kNoSidePanelIds = 0x58; // eyebrow, eyelashes and the unused 6: the side panel stays away

// Forever: shrink to factor times the scale and back, half a second each way.
bl::Action* pulseForever(float scale, float factor) {
    return bl::RepeatForever::create(bl::Sequence::create(
        {bl::ScaleTo::create(kPulseSeconds, factor * scale), bl::ScaleTo::create(kPulseSeconds, scale)}));
}

// The flag lives in the look state and so outlasts this view. It is cleared even when there is no
// hand to hide, and later calls return at once.
void hideHandForGood() {
    look::LookState& s = look::state();
    if (!s.HandDisplay) {
        return;
    }
    if (s.Hand != nullptr) {
        s.Hand->setVisible(false);
    }
    s.HandDisplay = 0;
}

} // namespace

bl::Scene* MakeUpView::createScene() {
    MakeUpView* view = create();
    if (view == nullptr) {
        return nullptr;
    }
    bl::Scene* scene = bl::Scene::create();
    scene->addChild(view);
    return scene;
}

// A view whose init fails is deleted directly, as it is not yet in the autorelease pool. On
// success the caller gets an autoreleased pointer and must attach it to a parent to keep it.
MakeUpView* MakeUpView::create() {
    auto* view = new MakeUpView();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

MakeUpView::~MakeUpView() {
    // The next studio may already have published its own; only ours go.
    look::LookState& s = look::state();
    if (hand_ != nullptr && s.Hand == hand_) {
        s.Hand = nullptr;
    }
    // thumbs_ gets its kListCount entries in addThumbnails; when init stopped before that it is
    // empty, and indexing it here would run out of bounds.
    if (thumbs_.size() == kListCount) {
        studio::forgetThumbColumn(ThumbGlobal::Hair, thumbs_[kHairList]);
        studio::forgetThumbColumn(ThumbGlobal::Earring, thumbs_[kEarringList]);
        studio::forgetThumbColumn(ThumbGlobal::Necklace, thumbs_[kNecklaceList]);
    }
}

void MakeUpView::onEnter() {
    bl::Layer::onEnter();
    screenkit::keepOnlyAtlases({kFaceAtlas, kButtonAtlas});
}

bool MakeUpView::init() {
    if (!bl::Layer::init()) {
        return false;
    }
    NativeInterface::GASetScreen("MakeUpView");
    currentPage_ = 1;
    currentCategory_ = CategoryId::Hair;

    // Each studio starts with only its own pictures loaded.
    bl::TextureCache::instance().removeAllTextures();
    bl::TextureCache::instance().removeUnusedTextures();
    bl::AnimationCache::destroyInstance();

    metrics_ = WindowMetrics::forSize(bl::Director::instance().winSize());
    addTitleAndBackdrop();
    rig_.addFace(this, metrics_);
    addPanels();
    tools_.addHitBox(this, metrics_);
    addToolPages();
    addTouchListener();
    addThumbnails();
    toolbar_.build(this, metrics_);
    choiceButtons_.build(this, metrics_,
                         {.busy = [this] { return choiceInFlight(); },
                          .showLook = [this](const look::Choices& before) { showLook(before); },
                          .surprise = [] { makeup::surpriseLook(); }});
    tools_.addSponges(this, metrics_);

    // The studio opens on the hair styles.
    showList(kHairList);

    addSlider();
    layOutTouchAreas();
    toolbar_.setControls(controls());
    tools_.setup(&rig_, toolButtons(), hueSlider_);
    rig_.tintAtEntry();

    // The back key does nothing in the studio.
    auto* keys = bl::EventListenerKeyboard::create();
    keys->onKeyReleased = [](bl::KeyCode, bl::Event*) {};
    bl::Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);

    update(0);
    scheduleUpdate();
    return true;
}

void MakeUpView::addTitleAndBackdrop() {
    titleSprite_ = bl::Sprite::create("default_title.png");
    titleSprite_->setName("titleSprite");
    titleSprite_->setPosition(metrics_.point(155.875, 926.278));
    titleSprite_->setScale(metrics_.fx / 1.5f);
    addChild(titleSprite_);
    titleSprite_->setVisible(false);
    bl::log("w=%f  w=%f", metrics_.W, metrics_.H);

    rig_.addBackground(this, metrics_);
    bl::SpriteFrameCache::instance().addSpriteFramesWithFile(kFaceAtlas);
    bl::SpriteFrameCache::instance().addSpriteFramesWithFile(kButtonAtlas);
    for (const char* file : {"bg_sparkle.plist", "bg.plist"}) {
        screenkit::addBackdropParticles(this, file, metrics_.centre(), metrics_.fx, metrics_.fy);
    }
}

void MakeUpView::addPanels() {
    sidePanelLayer_ = bl::Layer::create();
    sidePanelLayer_->setName("sidePanelLayer");
    addChild(sidePanelLayer_);

    bottomPanelSprite_ = bl::Sprite::create("option_panel_bottom.png");
    bottomPanelSprite_->setName("bottomPanelSprite");
    bottomPanelSprite_->setPosition({metrics_.W / 2, metrics_.y(87)});
    addChild(bottomPanelSprite_);
    bottomPanelSprite_->setScale(metrics_.fx, metrics_.fy);

    sidePanelSprite_ = bl::Sprite::create("side_panel.png");
    sidePanelSprite_->setName("sidePanelSprite");
    sidePanelSprite_->setPosition(metrics_.point(702, 574));
    sidePanelLayer_->addChild(sidePanelSprite_);
    // The smaller factor keeps the panel to its strip at the right edge, clear of the face, on a tall
    // window; its lists are laid out by the same factor.
    sidePanelSprite_->setScale(metrics_.fs);
}

void MakeUpView::addToolPages() {
    for (size_t page = 0; page < toolPages_.size(); ++page) {
        bl::Node* layer = bl::Layer::create();
        layer->setName(studio::indexedName("toolPage", page));
        layer->setPosition({kWaitingPageX, 0});
        addChild(layer);
        toolPages_[page] = layer;
    }
    toolPages_[0]->setPosition({0, 0});

    listOpeners_.assign(kListCount, nullptr);
    for (const ToolButton& b : makeup::toolButtons()) {
        bool arrow = b.role == ToolRole::NextScene;
        bl::Sprite* button =
            arrow ? bl::Sprite::create(b.picture) : bl::Sprite::createWithSpriteFrameName(b.picture);
        button->setName(b.memberName);
        button->setPosition(metrics_.point(b.x, b.y));
        button->setScale(arrow ? metrics_.fs : metrics_.fx);
        toolPage(b.page)->addChild(button);
        // A button counts only on the page on screen, which stands at the origin, and not in preview.
        button->setTapCondition([this, button] {
            return button->parent()->position().x == 0 && bottomPanelSprite_->isVisible();
        });
        size_t number = static_cast<size_t>(b.number);
        switch (b.role) {
        case ToolRole::OpenList:
            listOpeners_[number] = button;
            break;
        case ToolRole::Pencil:
            pencilButtons_[number - 1] = button;
            break;
        case ToolRole::Mascara:
            mascaraButtons_[number - 1] = button;
            listOpeners_[lashList(b.number)] = button;
            break;
        case ToolRole::Cleaner:
            cleanerButtons_[number - 1] = button;
            break;
        case ToolRole::EyeGlowSponge:
            eyeGlowButton_ = button;
            break;
        case ToolRole::CheekShineSponge:
            cheekShineButton_ = button;
            break;
        case ToolRole::NextScene:
            nextSceneArrow_ = button;
            button->runAction(pulseForever(metrics_.fs, kNextScenePulse));
            break;
        }
    }

    pageNextArrow_ = bl::Sprite::create("btn_game_next_normal.png");
    pageNextArrow_->setName("pageNextArrow");
    pageNextArrow_->setPosition(metrics_.point(kArrowX, kArrowY));
    addChild(pageNextArrow_);
    // The arrows keep their shape and stay whole at the edges on a tall window.
    pageNextArrow_->setScale(metrics_.fs);

    pagePrevArrow_ = bl::Sprite::create("btn_game_next_normal.png");
    pagePrevArrow_->setName("pagePrevArrow");
    pagePrevArrow_->setPosition(metrics_.point(45, kArrowY));
    addChild(pagePrevArrow_);
    pagePrevArrow_->setScale(metrics_.fs);
    pagePrevArrow_->setRotation(180);
    studio::makeArrowControl(pageNextArrow_);
    studio::makeArrowControl(pagePrevArrow_);
}

void MakeUpView::addTouchListener() {
    auto* listener = bl::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](bl::Touch* touch, bl::Event*) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](bl::Touch* touch, bl::Event*) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](bl::Touch* touch, bl::Event*) { onTouchEnded(touch); };
    // A touch the system takes away puts the tools back like a lifted finger.
    listener->onTouchCancelled = [this](bl::Touch* touch, bl::Event*) { onTouchEnded(touch); };
    bl::Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

void MakeUpView::addThumbnails() {
    thumbCellSize_ = {metrics_.x(kCellWidth), static_cast<float>(kCellHeight * metrics_.fs)};
    bl::Size content(sidePanelSprite_->contentSize().width * metrics_.fx,
                     static_cast<float>(kScrollCells * thumbCellSize_.height));
    thumbScroll_ = bl::ScrollView::create();
    thumbScroll_->setName("thumbScroll");
    thumbScroll_->setContentSize(content);
    thumbScroll_->setAnchorPoint({0.5f, 0.5f});
    thumbScroll_->setPosition(
        {sidePanelSprite_->position().x + 5 * metrics_.fx, sidePanelSprite_->position().y});
    thumbScroll_->setDirection(bl::ScrollView::Direction::Vertical);
    bl::ScrollView::setKeyboardFocusNavigationEnabled(false);
    sidePanelLayer_->addChild(thumbScroll_, 200);

    thumbs_.assign(kListCount, {});
    for (size_t index = 0; index < kListCount; ++index) {
        const ThumbList& l = thumbLists()[index];
        studio::ThumbColumn column{l.thumbPattern, l.firstNumber, l.lastNumber,
                                   l.tagBase,      l.arrayName,   l.global};
        studio::addThumbColumn(
            column, thumbScroll_, {content.width / 2, content.height / 7}, l.step * metrics_.fs,
            [this](bl::Ref* sender) { onOptionButtonCallback(sender); }, thumbs_[index]);
    }
}

void MakeUpView::addSlider() {
    hueSlider_ = bl::Slider::create();
    hueSlider_->setName("hueSlider");
    hueSlider_->loadBarTexture("hue_slider.png");
    hueSlider_->loadSlidBallTextures("hue_slider_scroll_btn_normal.png", "hue_slider_scroll_btn_normal.png",
                                     "");
    hueSlider_->loadProgressBarTexture("hue_slider.png");
    hueSlider_->setPosition(metrics_.point(55.409, 582));
    hueSlider_->addEventListener(
        [this](bl::Ref* sender, bl::SliderEventType type) { sliderEvent(sender, type); });
    addChild(hueSlider_, 8);
    hueSlider_->setRotation(90);
    hueSlider_->setScale(metrics_.fx);
    // init set the category to Hair, so the slider starts at the hair's percent. The cast drops
    // the fraction: 37.8 becomes 37.
    hueSlider_->setPercent(static_cast<int>(look::state().Hairpercent));
    hand_ = studio::addHandHint(this, hueSlider_, metrics_.fx);
}

void MakeUpView::layOutTouchAreas() {
    TouchLayout touch(metrics_, {0, 0, metrics_.W, metrics_.H});
    // Each arrow is dimmed, and takes no tap, on the page at its end.
    touch.add(pageNextArrow_, TouchLayout::kEveryPage & ~TouchLayout::page(kLastPage));
    touch.add(pagePrevArrow_, TouchLayout::kEveryPage & ~TouchLayout::page(0));
    touch.add(hueSlider_);
    toolbar_.addTouchAreas(touch);
    choiceButtons_.addTouchAreas(touch);
    // The pencils and the mascaras stand close together: each takes its whole column of the page.
    float panelTop = bottomPanelSprite_->boundingBox().maxY();
    auto fillsColumn = [&](const bl::Node* button) {
        return std::find(pencilButtons_.begin(), pencilButtons_.end(), button) != pencilButtons_.end() ||
               std::find(mascaraButtons_.begin(), mascaraButtons_.end(), button) != mascaraButtons_.end();
    };
    for (int page = 0; page <= kLastPage; ++page) {
        for (bl::Node* button : toolPage(page)->children()) {
            if (fillsColumn(button)) {
                touch.addFilling(button, {0, 0, metrics_.W, panelTop}, TouchLayout::page(page));
            } else {
                touch.add(button, TouchLayout::page(page), button == nextSceneArrow_ ? kNextScenePulse : 1);
            }
        }
    }
    touch.apply();
}

studio::Controls MakeUpView::controls() const {
    std::vector<bl::Node*> panels = {pageNextArrow_, pagePrevArrow_, hueSlider_};
    panels.insert(panels.end(), toolPages_.begin(), toolPages_.end());
    panels.push_back(bottomPanelSprite_);
    panels.push_back(choiceButtons_.menu());
    return {.panels = panels,
            .sidePanel = sidePanelLayer_,
            .sidePanelReturns = [this] { return sidePanelReturns(); },
            .title = titleSprite_,
            .blinking = rig_.eyeLayers(BlinkRole::None),
            .openEyes = rig_.eyeLayers(BlinkRole::OpenEye),
            .closedEyes = rig_.eyeLayers(BlinkRole::ClosedEye)};
}

makeup::ToolButtons MakeUpView::toolButtons() const {
    makeup::ToolButtons buttons{.eyeGlow = eyeGlowButton_,
                                .cheekShine = cheekShineButton_,
                                .cleaners = cleanerButtons_,
                                .pulsing = {}};
    buttons.pulsing.insert(buttons.pulsing.end(), pencilButtons_.begin(), pencilButtons_.end());
    buttons.pulsing.insert(buttons.pulsing.end(), mascaraButtons_.begin(), mascaraButtons_.end());
    return buttons;
}

// 0x58 has bits 3, 4 and 6 set, so those ids give false. Ids above 6 are answered before the
// shift, which keeps the shift count within the width of the mask.
bool MakeUpView::sidePanelReturns() const {
    int id = static_cast<int>(currentCategory_);
    return id > 6 || ((kNoSidePanelIds >> id) & 1u) == 0;
}

// Tells whether a category's tools are still in view when a choice lands half a second after the
// tap. The eyebrow has no list, so its first pencil stands in; any other id needs an entry in
// thumbLists, since opener is used without a further test.
bool MakeUpView::sliderBelongsOnScreen(CategoryId id) const {
    // The slider shows with its category's tools: not across a page turn, not in preview.
    const bl::Node* opener = id == CategoryId::Eyebrow ? pencilButtons_[0] : nullptr;
    for (size_t list = 0; opener == nullptr && list < kListCount; ++list) {
        if (thumbLists()[list].category == id) {
            opener = listOpeners_[list];
        }
    }
    return id == currentCategory_ && bottomPanelSprite_->isVisible() && opener->parent()->position().x == 0;
}

bool MakeUpView::pageOnScreen(int page) const {
    return toolPage(page)->position().x == 0;
}

// While a turn runs, the leaving page is already off 0 and the coming one has not arrived, so no
// index matches.
int MakeUpView::shownPage() const {
    for (int page = 0; page <= kLastPage; ++page) {
        if (pageOnScreen(page)) {
            return page;
        }
    }
    return -1;
}

bool MakeUpView::hits(const bl::Sprite* button, bl::Vec2 at) const {
    return button->touchBox().containsPoint(at) && button->takesTaps();
}

void MakeUpView::update(float) {
    // Read from the page positions on each update instead of being set by turnPage, so both arrows
    // are bright during a slide and change when a page settles at 0.
    pagePrevArrow_->setOpacity(pageOnScreen(0) ? kArrowDim : kArrowBright);
    // On the last page the arrow into the dress-up studio takes the next arrow's place.
    bool last = pageOnScreen(kLastPage);
    pageNextArrow_->setOpacity(last ? kArrowDim : kArrowBright);
    pageNextArrow_->setPosition(metrics_.point(last ? kHiddenArrowX : kArrowX, kArrowY));
}

bool MakeUpView::onTouchBegan(bl::Touch* touch) {
    bl::Vec2 at = convertTouchToNodeSpace(touch);
    // A tool tapped before works where this touch lands on the face; it goes back either way.
    if (!bottomPanelSprite_->isVisible()) {
        tools_.putBackInHand();
    } else if (tools_.toolInHand()) {
        tools_.tapAt(at, shownPage());
    }
    if (studio::arrowTakesTouch(pageNextArrow_, pagePrevArrow_, at)) {
        turnPage(+1);
    }
    if (studio::arrowTakesTouch(pagePrevArrow_, pageNextArrow_, at)) {
        turnPage(-1);
    }
    openListIfHit(kHairList, at);
    openListIfHit(kEyeColorList, at);
    pickPencilIfHit(at);
    // Any touch that gets this far ends every mascara's pulse.
    for (int m = 1; m <= kMascaraCount; ++m) {
        mascaraButtons_[static_cast<size_t>(m - 1)]->stopAllActions();
        openListIfHit(lashList(m), at);
    }
    for (size_t list : {kEyeShadowList, kCheekList, kLipstickList, kGlossList, kEarringList, kNecklaceList}) {
        openListIfHit(list, at);
    }
    if (hits(eyeGlowButton_, at)) {
        tools_.takeEyeGlowSponge();
    }
    if (hits(cheekShineButton_, at)) {
        tools_.takeCheekShineSponge();
    }
    // The cleaners lie at one place on pages 1 to 5; hidden with the tools in preview, they do nothing.
    bool onCleaner = bottomPanelSprite_->isVisible() &&
                     std::any_of(cleanerButtons_.begin(), cleanerButtons_.end(),
                                 [&](const bl::Sprite* c) { return c->touchBox().containsPoint(at); });
    if (onCleaner) {
        if (cleaningRule(currentPage_ - 1) == nullptr) {
            return false;
        }
        tools_.takeCleaner();
    }
    if (hits(nextSceneArrow_, at)) {
        goToDressup();
    }
    bl::log("x=%f  y=%f", at.x, at.y);
    return true;
}

void MakeUpView::onTouchMoved(bl::Touch* touch) {
    // Tools rest in preview. onTouchEnded has no such check, so a tool still held when the panel
    // vanishes is put back all the same.
    if (!bottomPanelSprite_->isVisible()) {
        return;
    }
    tools_.rub(convertTouchToNodeSpace(touch), shownPage());
}

void MakeUpView::onTouchEnded(bl::Touch*) {
    tools_.release();
}

void MakeUpView::openListIfHit(size_t list, bl::Vec2 at) {
    if (hits(listOpeners_[list], at)) {
        openList(list);
    }
}

void MakeUpView::openList(size_t index) {
    const ThumbList& list = thumbLists()[index];
    if (list.mascara != 0) {
        // Only a chosen lash records its mascara: opening a list changes nothing the doll wears.
        listOpeners_[index]->runAction(pulseForever(metrics_.fx, 0.95f));
    }
    hueSlider_->setVisible(true);
    sidePanelLayer_->setVisible(true);
    hueSlider_->setPercent(static_cast<int>(*category(list.category).percent));
    // From here on slider moves go to this category: sliderEvent reads it to pick the percent and
    // the layers.
    currentCategory_ = list.category;
    screenkit::playEffect(kClick);
    showList(index);
}

// Hides all thumbs, then gives those of one list their scale back. The inner height follows the
// list: 10 cells of 130 design units make 1300 against a view of 494, and the rest scrolls.
// Without the resize a list would keep the scroll length of the one before.
void MakeUpView::showList(size_t index) {
    HideAllscrolls();
    for (bl::Button* thumb : thumbs_[index]) {
        thumb->setScale(metrics_.fx);
    }
    thumbScroll_->setInnerContainerSize({sidePanelSprite_->contentSize().width * metrics_.fx,
                                         thumbCellSize_.height * thumbLists()[index].cells});
    thumbScroll_->scrollToBottom(kPanelScrollSeconds, true);
}

void MakeUpView::pickPencilIfHit(bl::Vec2 at) {
    auto taken = std::find_if(pencilButtons_.begin(), pencilButtons_.end(),
                              [&](const bl::Sprite* pencil) { return hits(pencil, at); });
    if (taken == pencilButtons_.end()) {
        return;
    }
    for (bl::Sprite* pencil : pencilButtons_) {
        pencil->stopAllActions();
    }
    bl::Sprite* pencil = *taken;
    pencil->runAction(pulseForever(metrics_.fx, 0.95f));
    look::LookState& s = look::state();
    hueSlider_->setVisible(true);
    hueSlider_->setPercent(static_cast<int>(s.EyebrowPercent));
    currentCategory_ = CategoryId::Eyebrow;
    screenkit::playEffect(kClick);
    HideAllscrolls();
    // Stored right away, though the doll changes only when the sparkle lands. The third pencil is
    // at offset 2 and gives 3.
    s.WhicheyeBrow = static_cast<int32_t>(taken - pencilButtons_.begin()) + 1;

    // The pencil has no list: its colour flies straight from the pencil to the brows.
    const Category& brows = category(CategoryId::Eyebrow);
    bl::ParticleSystem* sparkle = screenkit::addParticles(
        this, kFlightParticle, convertToNodeSpace(pencil->parent()->convertToWorldSpace(pencil->position())),
        metrics_.fx, metrics_.fy);
    // The flight lasts as long as the delay given to scheduleApply, so the sparkle arrives as the
    // brows change.
    sparkle->runAction(bl::Sequence::create(
        {bl::MoveTo::create(kChoiceSeconds, convertToNodeSpace(rig_.facePoint(brows.flightTarget))),
         bl::Hide::create()}));
    scheduleApply(CategoryId::Eyebrow);
}

void MakeUpView::turnPage(int step) {
    int leaving = currentPage_ - 1;
    int coming = leaving + step;
    if (coming < 0 || coming > kLastPage) {
        return;
    }
    bool next = step > 0;
    if (next) {
        hideHandForGood();
    }
    for (bl::Sprite* button : pencilButtons_) {
        button->stopAllActions();
    }
    for (bl::Sprite* button : mascaraButtons_) {
        button->stopAllActions();
    }
    sidePanelLayer_->setVisible(false);
    hueSlider_->setVisible(false);
    screenkit::playEffect(kClick);

    bl::Sprite* arrow = next ? pageNextArrow_ : pagePrevArrow_;
    // The lock: while it runs neither arrow reacts.
    arrow->runAction(bl::MoveBy::create(kArrowLockSeconds, {0, 0}));
    currentPage_ += step;
    arrow->runAction(bl::Sequence::create({bl::ScaleTo::create(kPulseSeconds, 0.9f * metrics_.fs),
                                           bl::ScaleTo::create(kPulseSeconds, metrics_.fs)}));
    toolPage(leaving)->runAction(
        bl::MoveTo::create(kPageSlideSeconds, {(next ? -kAwayX : kAwayX) * metrics_.fx, 0}));
    toolPage(coming)->runAction(bl::EaseBackInOut::create(bl::MoveTo::create(kPageSlideSeconds, {0, 0})));
    // The last page leads into the dress-up studio: its pictures are decoded while this page slides in.
    if (coming == kLastPage) {
        studio::preloadEntryPictures(assets::Area::Dressup);
    } else if (leaving == kLastPage) {
        bl::TextureCache::instance().dropPreloadedImages();
    }
}

void MakeUpView::goToDressup() {
    screenkit::playEffect(kClick);
    nextSceneArrow_->runAction(bl::Sequence::create({bl::ScaleTo::create(kPulseSeconds, 0.9f * metrics_.fs),
                                                     bl::ScaleTo::create(kPulseSeconds, metrics_.fs)}));
    bl::TextureCache::instance().removeAllTextures();
    bl::TextureCache::instance().removeUnusedTextures();
    enterScreen("DressupView", kSceneFadeSeconds);
}

// Scale 0 hides a thumb; the buttons stay in the scroll view, and showList brings one list back.
void MakeUpView::HideAllscrolls() {
    for (const std::vector<bl::Button*>& list : thumbs_) {
        for (bl::Button* thumb : list) {
            thumb->setScale(0);
        }
    }
}

// The tag gives the list and the value. A tap counts only when no earlier choice is held off and
// the list's guard page, if it has one, stands on screen; during a page slide a guarded list
// therefore takes nothing.
void MakeUpView::onOptionButtonCallback(bl::Ref* sender) {
    int tag = static_cast<bl::Node*>(sender)->tag();
    bl::log("onOptionButtonCallback tag : %d", tag);
    const ThumbList* list = listForTag(tag);
    if (list != nullptr && !applyBusy_ && (list->guardPage < 0 || pageOnScreen(list->guardPage))) {
        const Category& c = category(list->category);
        // The value goes into the look state before the flight starts, because MoveItem names its
        // copy by the stored number and ApplyItem reads it again at the landing.
        int value = list->valueOf(tag);
        if (list->mascara != 0) {
            // The style and the shape go together, so the pair always names lashes that exist.
            look::state().WhichEyelash = mascaraOf(sender);
        }
        *c.item = value;
        // Particle lists pass a 0 on to ApplyItem as well. Only item flights need another number,
        // as the flying copy must have a picture.
        if (list->flight == Flight::Particle) {
            MoveParticle(c.id);
            scheduleApply(c.id);
        } else if (value != 0) {
            MoveItem(c.id);
            scheduleApply(c.id);
        } else {
            // The choice of none takes the jewel off at once.
            rig_.sprite(c.layer)->setVisible(false);
            hueSlider_->setVisible(false);
        }
    }
    // Every tap, also an ignored one, holds off the next choice; one while held off restarts nothing.
    if (!applyBusy_) {
        // Two things end the hold: this timer and ApplyItem. The timer is needed for taps that
        // schedule no application, such as an unknown tag or the choice of none.
        applyBusy_ = true;
        scheduleOnce([this](float) { ApplyEnable(); }, kChoiceSeconds, "ApplyEnable");
    }
}

// Returns the mascara's number, 1 for a thumb of the first lash list. A sender found in none of
// them leaves the stored style in place.
int MakeUpView::mascaraOf(const bl::Ref* lashThumb) const {
    // The four lash lists share their tags; the button itself tells whose shape it is.
    for (int m = 1; m <= kMascaraCount; ++m) {
        const std::vector<bl::Button*>& list = thumbs_[lashList(m)];
        if (std::find(list.begin(), list.end(), lashThumb) != list.end()) {
            return m;
        }
    }
    return look::state().WhichEyelash;
}

// The id is captured, not the item number: ApplyItem reads the number when it runs, so a change of
// the state made in between is what lands.
void MakeUpView::scheduleApply(CategoryId id) {
    studio::scheduleApply(this, static_cast<int>(id), kChoiceSeconds, [this, id] { ApplyItem(id); });
}

void MakeUpView::ApplyEnable() {
    applyBusy_ = false;
}

void MakeUpView::MoveParticle(CategoryId id) {
    const Category& c = category(id);
    // The sparkle is a child of the side panel layer, so both ends of its path are converted to
    // that layer's space, and it disappears with the panel.
    bl::ParticleSystem* sparkle = screenkit::addParticles(
        sidePanelLayer_, kFlightParticle,
        sidePanelLayer_->convertToNodeSpace(thumbScroll_->touchBeganPosition()), metrics_.fx, metrics_.fy);
    sparkle->runAction(bl::Sequence::create(
        {bl::MoveTo::create(kChoiceSeconds,
                            sidePanelLayer_->convertToNodeSpace(rig_.facePoint(c.flightTarget))),
         bl::Hide::create()}));
}

void MakeUpView::MoveItem(CategoryId id) {
    const Category& c = category(id);
    bl::Sprite* copy = bl::Sprite::createWithSpriteFrameName(FaceRig::pictureName(c.picture, *c.item));
    look::LookState& s = look::state();
    s.huemanger = HueManger::create();
    // The copy takes the colour stored for the category, the same percent that ApplyItem uses for
    // the layers it tints.
    copy->setProgramState(s.huemanger->getHueGLProgramState(hueAngle(*c.percent)));
    copy->setPosition(sidePanelLayer_->convertToNodeSpace(thumbScroll_->touchBeganPosition()));
    sidePanelLayer_->addChild(copy);
    copy->setScale(0);
    // It reaches the doll's size at the window centre as the jewel lands on the doll's layer there.
    copy->runAction(bl::Sequence::create(
        {bl::Spawn::create(
             {bl::ScaleTo::create(kChoiceSeconds, metrics_.fy),
              bl::MoveTo::create(kChoiceSeconds, sidePanelLayer_->convertToNodeSpace(metrics_.centre()))}),
         bl::RemoveSelf::create()}));
}

// Last step of a choice. Since the tap the player may have turned the page, opened another list or
// gone into preview, so a feature or an accessory brings the slider back only when
// sliderBelongsOnScreen agrees.
void MakeUpView::ApplyItem(CategoryId id) {
    const Category& c = category(id);
    int n = *c.item;
    switch (c.apply) {
    case ApplyRule::Hair:
        rig_.wearHair(n);
        ApplyParticle(id);
        break;
    case ApplyRule::Feature:
        ApplyParticle(id);
        if (c.showsSlider && sliderBelongsOnScreen(id)) {
            hueSlider_->setVisible(true);
        }
        rig_.wear(c, n);
        break;
    case ApplyRule::Accessory:
        if (n != 0) {
            ApplyParticle(id);
            if (sliderBelongsOnScreen(id)) {
                hueSlider_->setVisible(true);
            }
            rig_.wear(c, n);
        } else {
            // With no item the layer is hidden, and the slider goes only if this category is still
            // the open one; otherwise it is serving another.
            rig_.sprite(c.layer)->setVisible(false);
            if (id == currentCategory_) {
                hueSlider_->setVisible(false);
            }
        }
        break;
    }
    // What lands wears the category's colour as the look state records it.
    if (HueManger* hue = studio::showStoredColour(tintSprites(c), *c.percent)) {
        look::state().huemanger = hue;
    }
    applyBusy_ = false;
}

void MakeUpView::ApplyParticle(CategoryId id) {
    const Category& c = category(id);
    screenkit::playEffect(kArrival);
    auto burst = [&](bl::Vec2 facePixel) {
        screenkit::addParticles(this, kArrivalParticle, convertToNodeSpace(rig_.facePoint(facePixel)),
                                metrics_.fx, metrics_.fy);
    };
    burst(c.arrival);
    if (c.hasSecondArrival) {
        burst(c.secondArrival);
    }
}

void MakeUpView::ToolCompleteParticle() {
    tools_.ToolCompleteParticle();
}

void MakeUpView::EyeCloseAnimation() {
    rig_.closeEyes();
}

void MakeUpView::EyeOpenAnimation() {
    rig_.openEyes();
}

void MakeUpView::sliderEvent(bl::Ref*, bl::SliderEventType type) {
    // The hint goes on any slider event, before the type is checked, so touching the slider is
    // enough.
    hideHandForGood();
    if (type != bl::SliderEventType::PercentChanged) {
        return;
    }
    look::LookState& s = look::state();
    s.huemanger = HueManger::create();
    const Category& c = category(currentCategory_);
    // With the guard layer at opacity 0 the method leaves before the percent is written, so
    // make-up put on later appears in the colour stored before this move.
    if (c.tintGuard != FaceLayer::None && rig_.sprite(c.tintGuard)->opacity() == 0) {
        return; // nothing of the category on the doll: its colour stays as it was
    }
    *c.percent = static_cast<float>(hueSlider_->percent());
    studio::tintSprites(s.huemanger.get(), tintSprites(c), *c.percent);
}

bool MakeUpView::choiceInFlight() const {
    const auto& all = categories();
    return hueSlider_->isBallPressed() || tools_.holdingEyeGlowSponge() || tools_.holdingCheekShineSponge() ||
           tools_.holdingCleaner() || std::any_of(all.begin(), all.end(), [this](const Category& c) {
               return studio::applyPending(this, static_cast<int>(c.id));
           });
}

void MakeUpView::showLook(const look::Choices& before) {
    rig_.showLook();
    tools_.forgetRubs();
    for (const Category& c : categories()) {
        bool changed = look::valueIn(before, c.item) != *c.item ||
                       look::valueIn(before, c.percent) != *c.percent ||
                       (c.style != nullptr && look::valueIn(before, c.style) != *c.style);
        if (changed && *c.item != 0) {
            ApplyParticle(c.id);
        }
    }
    if (before.shimmers != look::capture().shimmers) {
        ToolCompleteParticle();
    }
    // As under the cleaner, the slider goes with the open category's item.
    const Category& open = category(currentCategory_);
    if (*open.item == 0 && look::valueIn(before, open.item) != 0) {
        hueSlider_->setVisible(false);
    }
    hueSlider_->setPercent(static_cast<int>(*open.percent));
}

// Collects the sprites in the order of the category's layers. The pointers belong to the scene
// graph, so the list is for use at once and not for keeping.
std::vector<bl::Sprite*> MakeUpView::tintSprites(const Category& c) const {
    std::vector<bl::Sprite*> sprites;
    for (FaceLayer layer : c.tintLayers) {
        sprites.push_back(rig_.sprite(layer));
    }
    return sprites;
}
