#pragma once
// The make-up studio: the doll's face built from the look state, seven pages
// of tools flipped with two arrows, the thumbnail lists of the categories in
// one scroll view, the flights of chosen items onto the doll, the hue slider,
// the sponges and the cleaner rubbed over the face, and the toolbar.

#include "app/WindowMetrics.h"
#include "core/Layer.h"
#include "makeup/FaceRig.h"
#include "makeup/FaceTools.h"
#include "makeup/MakeupCatalog.h"
#include "studio/ChoiceButtons.h"
#include "studio/Toolbar.h"

#include <array>
#include <vector>

namespace bl {
class Button;
class Ref;
class Scene;
class ScrollView;
class Slider;
class Sprite;
class Touch;
enum class SliderEventType;
} // namespace bl

class MakeUpView : public bl::Layer {
  public:
    /// A scene holding a newly built studio as its only child; null when the studio does not build.
    static bl::Scene* createScene();
    /// A newly built studio, autoreleased; null when the layer cannot initialise.
    static MakeUpView* create();

    /// Forgets the hand hint and thumbnails it published in the look state, if they are still its own.
    ~MakeUpView() override;

    bool init() override;
    /// Lets the atlases of the studio that was left go.
    void onEnter() override;
    const char* typeName() const override { return "MakeUpView"; }
    /// Dims the page arrows at the ends and hides the next arrow on the last page.
    void update(float dt) override;

    /// Page arrows, category buttons, pencils, mascaras and the tools; claims the touch unless it takes
    /// the cleaner on a page without one.
    bool onTouchBegan(bl::Touch* touch);
    /// A held tool follows the finger and works on the face.
    void onTouchMoved(bl::Touch* touch);
    /// Puts every held tool back.
    void onTouchEnded(bl::Touch* touch);

    /// Thumbnail click: records the item, starts its flight and holds off the next choice.
    void onOptionButtonCallback(bl::Ref* sender);
    /// Scales every thumbnail of every list to 0.
    void HideAllscrolls();
    /// Accepts item choices again.
    void ApplyEnable();
    /// The sparkle that flies from the finger to the category's place on the face.
    void MoveParticle(makeup::CategoryId id);
    /// The tinted copy of the chosen jewel that grows from the finger onto the doll.
    void MoveItem(makeup::CategoryId id);
    /// Puts a category's chosen item on the doll and accepts choices again.
    void ApplyItem(makeup::CategoryId id);
    /// The arrival sound and sparkle of a category.
    void ApplyParticle(makeup::CategoryId id);
    /// The sparkle of a completed cleaning.
    void ToolCompleteParticle();
    /// Holds the blink with the eyes closed.
    void EyeCloseAnimation();
    /// Lets the blink go on.
    void EyeOpenAnimation();
    /// Hue slider events: re-colours the open category's layers.
    void sliderEvent(bl::Ref* sender, bl::SliderEventType type);

    /// Id of the open category.
    makeup::CategoryId currentCategory() const { return currentCategory_; }
    /// The tool page on screen, plus one.
    int currentPage() const { return currentPage_; }
    /// True while an item choice is held off.
    bool applyBusy() const { return applyBusy_; }
    /// The doll.
    const makeup::FaceRig& rig() const { return rig_; }
    /// The sponges and the cleaner.
    const makeup::FaceTools& tools() const { return tools_; }
    /// The toolbar.
    const studio::Toolbar& toolbar() const { return toolbar_; }
    /// Undo, redo and the surprise look.
    studio::ChoiceButtons& choiceButtons() { return choiceButtons_; }
    /// The thumbnails of a list (by its index in the catalog), lowest number first.
    const std::vector<bl::Button*>& thumbnails(size_t list) const { return thumbs_[list]; }
    /// A tool page, 0 to 7.
    bl::Node* toolPage(int page) const { return toolPages_[static_cast<size_t>(page)]; }
    /// The design metrics the studio was built with.
    const WindowMetrics& metrics() const { return metrics_; }

  private:
    MakeUpView() = default;

    void addTitleAndBackdrop();
    void addPanels();
    void addToolPages();
    void addTouchListener();
    void addThumbnails();
    void addSlider();
    void layOutTouchAreas();
    studio::Controls controls() const;
    makeup::ToolButtons toolButtons() const;

    void turnPage(int step);
    void openList(size_t list);
    void showList(size_t list);
    void openListIfHit(size_t list, bl::Vec2 at);
    void pickPencilIfHit(bl::Vec2 at);
    int mascaraOf(const bl::Ref* lashThumb) const;
    void scheduleApply(makeup::CategoryId id);
    std::vector<bl::Sprite*> tintSprites(const makeup::Category& category) const;
    void goToDressup();
    bool hits(const bl::Sprite* button, bl::Vec2 at) const;
    bool pageOnScreen(int page) const;
    bool sliderBelongsOnScreen(makeup::CategoryId id) const;
    int shownPage() const;
    bool sidePanelReturns() const;
    bool choiceInFlight() const;
    void showLook(const look::Choices& before);

    WindowMetrics metrics_;
    makeup::FaceRig rig_;
    makeup::FaceTools tools_;
    studio::Toolbar toolbar_;
    studio::ChoiceButtons choiceButtons_;

    makeup::CategoryId currentCategory_ = makeup::CategoryId::Hair;
    int currentPage_ = 1;
    bool applyBusy_ = false;
    bl::Size thumbCellSize_;

    bl::Sprite* titleSprite_ = nullptr;
    bl::Node* sidePanelLayer_ = nullptr;
    bl::Sprite* bottomPanelSprite_ = nullptr;
    bl::Sprite* sidePanelSprite_ = nullptr;
    std::array<bl::Node*, makeup::kToolPageCount> toolPages_{};
    std::vector<bl::Sprite*> listOpeners_; // the button that opens each list, by list index
    std::array<bl::Sprite*, makeup::kPencilCount> pencilButtons_{};
    std::array<bl::Sprite*, makeup::kMascaraCount> mascaraButtons_{};
    std::array<bl::Sprite*, makeup::kCleanerCount> cleanerButtons_{};
    bl::Sprite* eyeGlowButton_ = nullptr;
    bl::Sprite* cheekShineButton_ = nullptr;
    bl::Sprite* nextSceneArrow_ = nullptr;
    bl::Sprite* pageNextArrow_ = nullptr;
    bl::Sprite* pagePrevArrow_ = nullptr;
    bl::ScrollView* thumbScroll_ = nullptr;
    std::vector<std::vector<bl::Button*>> thumbs_; // by list index
    bl::Slider* hueSlider_ = nullptr;
    bl::Sprite* hand_ = nullptr; // the hint this studio made, also the look state's Hand
};
