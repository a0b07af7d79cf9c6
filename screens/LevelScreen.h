#pragma once
// The mode selection screen: the make-up studio, the dress-up studio, or home
// to the main menu. A chosen studio opens after a 1 s sparkle; the first
// accepted tap removes all input, so one visit makes one choice.

#include "app/WindowMetrics.h"
#include "assets/Manifest.h"
#include "core/Layer.h"

namespace bl {
class Scene;
class Sprite;
class Touch;
} // namespace bl

class LevelScreen : public bl::Layer {
  public:
    /// Seconds between a studio press and the move to the studio.
    static constexpr float kStudioDelay = 1.0f;

    /// A scene holding a new mode selection screen; null when it does not build.
    static bl::Scene* createScene();
    /// A new mode selection screen, autoreleased; null when it does not build.
    static LevelScreen* create();

    bool init() override;
    /// Lets the atlases of a studio that was left go.
    void onEnter() override;
    const char* typeName() const override { return "LevelScreen"; }

    /// Empties the texture cache and fades to the chosen studio.
    void RedirectLevel();

    bl::Sprite* dressupButton = nullptr;
    bl::Sprite* makeupButton = nullptr;
    bl::Sprite* homeButton = nullptr;
    bl::Sprite* faceSprite = nullptr;
    bool makeupChosen = false;
    bool dressupChosen = false;

  private:
    void addBackdrop();
    void addButtons();
    void startIdleAnimations();
    void addListeners();

    bool onTouchBegan(bl::Touch* touch);
    void pressHome();
    void chooseStudio(bl::Sprite* button, bool& chosen, assets::Area area);

    WindowMetrics m_;
};
