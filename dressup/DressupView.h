#pragma once
// The dress-up studio: the doll built from the look state, two pages of
// category buttons, the thumbnails of eleven categories in one scroll view,
// the hue slider, the flights of chosen items onto the doll and the toolbar.

#include "app/WindowMetrics.h"
#include "core/Layer.h"
#include "dressup/CategoryCatalog.h"
#include "dressup/DollRig.h"
#include "screens/ScreenKit.h"
#include "studio/ChoiceButtons.h"
#include "studio/Toolbar.h"

#include <array>
#include <vector>

namespace bl {
class Button;
class Layer;
class Ref;
class Scene;
class ScrollView;
class Slider;
class Sprite;
class Touch;
enum class SliderEventType;
} // namespace bl

class DressupView : public bl::Layer {
  public:
    /// A scene holding a newly built studio as its only child.
    static bl::Scene* createScene();
    /// A newly built studio, autoreleased; null when the layer cannot initialise.
    static DressupView* create();

    /// Forgets the hand hint and thumbnails it published in the look state, if they are still its own.
    ~DressupView() override;

    bool init() override;
    /// Lets the atlases of the studio that was left go.
    void onEnter() override;
    const char* typeName() const override { return "DressupView"; }
    /// Dims the arrow that leads to the page on screen.
    void update(float dt) override;

    /// Page arrows and category buttons; claims every touch.
    bool onTouchBegan(bl::Touch* touch);
    /// Thumbnail click: records the item, starts its flight and holds off the next choice.
    void onOptionButtonCallback(bl::Ref* sender);
    /// Scales every thumbnail of every category to 0.
    void HideAllscrolls();
    /// Accepts item choices again.
    void ApplyEnable();
    /// Starts the sparkle that flies from the finger to the category's place on the doll.
    void MoveParticle(dressup::CategoryId id);
    /// Starts the tinted copy of the chosen accessory that grows from the finger onto the doll.
    void MoveItem(dressup::CategoryId id);
    /// Puts a category's chosen item on the doll and accepts choices again.
    void ApplyItem(dressup::CategoryId id);
    /// The arrival sound and sparkle of a category.
    void ToolCompleteParticle(dressup::CategoryId id);
    /// Hue slider events: re-colours the open category's layers.
    void sliderEvent(bl::Ref* sender, bl::SliderEventType type);

    /// Id of the open category.
    dressup::CategoryId currentCategory() const { return currentCategory_; }
    /// The category page on screen, 1 or 2.
    int currentPage() const { return currentPage_; }
    /// True while an item choice is held off.
    bool applyBusy() const { return applyBusy_; }
    /// The doll.
    const dressup::DollRig& rig() const { return rig_; }
    /// The toolbar.
    const studio::Toolbar& toolbar() const { return toolbar_; }
    /// Undo, redo and the surprise look.
    studio::ChoiceButtons& choiceButtons() { return choiceButtons_; }
    /// The thumbnails of a category, lowest number first.
    const std::vector<bl::Button*>& thumbnails(dressup::CategoryId id) const { return thumbs_[slot(id)]; }
    /// The design metrics the studio was built with.
    const WindowMetrics& metrics() const { return metrics_; }

  protected:
    DressupView() = default;
    template <class Screen> friend Screen* screenkit::createScreen();

  private:
    static size_t slot(dressup::CategoryId id) { return static_cast<size_t>(id) - 1; }
    void addTitleAndSparkles();
    void addPanelsAndPages();
    void addTouchListener();
    void addThumbnails();
    void addSlider();
    void layOutTouchAreas();
    void openDressAtEntry();
    studio::Controls controls() const;

    void scheduleApply(dressup::CategoryId id);
    static void settleOutfit(dressup::ApplyRule rule);
    std::vector<bl::Sprite*> tintSprites(const dressup::Category& category) const;
    void turnPage(int step);
    void openCategory(const dressup::Category& category);
    void showThumbnails(const dressup::Category& category);
    void dimArrows();
    bl::Node* page(int number) const;
    bool pageOnScreen(int number) const;
    bool sliderBelongsOnScreen(dressup::CategoryId id) const;
    bool choiceInFlight() const;
    void showLook(const look::Choices& before);

    WindowMetrics metrics_;
    float dollScale_ = 1;
    dressup::DollRig rig_;
    studio::Toolbar toolbar_;
    studio::ChoiceButtons choiceButtons_;

    dressup::CategoryId currentCategory_ = dressup::CategoryId::Dress;
    int currentPage_ = 1;
    bool applyBusy_ = false;
    std::array<bool, 11> pending_{}; // by category id: an application is on its way
    float panelUnitHeight_ = 0;

    bl::Sprite* titleSprite_ = nullptr;
    bl::Node* sidePanelLayer_ = nullptr;
    bl::Sprite* bottomPanelSprite_ = nullptr;
    bl::Sprite* sidePanelSprite_ = nullptr;
    bl::Node* categoryPage1_ = nullptr;
    bl::Node* categoryPage2_ = nullptr;
    std::array<bl::Sprite*, 11> categoryButtons_{}; // by category id
    bl::Sprite* pageNextArrow_ = nullptr;
    bl::Sprite* pagePrevArrow_ = nullptr;
    bl::ScrollView* thumbScroll_ = nullptr;
    std::array<std::vector<bl::Button*>, 11> thumbs_; // by category id
    bl::Slider* hueSlider_ = nullptr;
    bl::Sprite* hand_ = nullptr; // the hint this studio made, also the look state's Hand
};
