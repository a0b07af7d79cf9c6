#pragma once
// The title screen: the bouncing title, the breathing and blinking doll,
// sparkles, and four buttons: play (to the mode selection), more games, rate
// and music on/off. It starts the game's one background music.

#include "app/WindowMetrics.h"
#include "core/Layer.h"

namespace bl {
class Scene;
class Sprite;
class Touch;
} // namespace bl

class MainScreen : public bl::Layer {
  public:
    /// Seconds between the play press and the move to the mode selection.
    static constexpr float kPlayDelay = 1.0f;

    /// A scene holding a new main menu; null when it does not build.
    static bl::Scene* createScene();
    /// A new main menu, autoreleased; null when it does not build.
    static MainScreen* create();

    bool init() override;
    const char* typeName() const override { return "MainScreen"; }
    /// Starts the background music each time the menu shows.
    void onEnter() override;

    /// Empties the texture cache and fades to a new mode selection screen.
    void RedirectLevel();

    bl::Sprite* titleSprite = nullptr;
    bl::Node* characterLayer = nullptr;
    bl::Sprite* bodySprite = nullptr;
    bl::Sprite* eyesOpenSprite = nullptr;
    bl::Sprite* eyesClosedSprite = nullptr;
    bl::Sprite* playButton = nullptr;
    bl::Sprite* rateButton = nullptr;
    bl::Sprite* musicButton = nullptr;
    bl::Sprite* moreButton = nullptr;

  private:
    void addBackdrop();
    void addDoll();
    void addButtons();
    void standDoll();
    void startIdleAnimations();
    void addTouchListener();
    bl::Sprite* addScaledSprite(const char* file, const char* name, bl::Vec2 position, float scale,
                                int z = 0);

    bool onTouchBegan(bl::Touch* touch);
    void pressPlay();
    void pressMore();
    void pressRate();
    void pressMusic();
    /// The music button's picture for the current sound setting.
    static const char* musicPicture();

    WindowMetrics m_;
    float dollScale_ = 1;
};
