#pragma once
// The first screen: a still picture with "Loading..." while the host extracts
// the resource archive; it moves on to the main menu once the host reports
// success. A failed extraction leaves it waiting for good.

#include "app/WindowMetrics.h"
#include "core/Layer.h"

namespace bl {
class Scene;
}

class testSplash : public bl::Layer {
  public:
    /// Seconds before the extraction request is sent.
    static constexpr float kRequestDelay = 1.5f;
    /// Seconds between seeing the extraction succeed and showing the main menu.
    static constexpr float kRedirectDelay = 0.2f;

    /// A scene holding a new splash screen; null when it does not build.
    static bl::Scene* createScene();
    /// A new splash screen, autoreleased; null when it does not build.
    static testSplash* create();

    bool init() override;
    const char* typeName() const override { return "testSplash"; }
    /// Watches for the host's extraction result.
    void update(float dt) override;

    /// Asks the host to extract the resource archive.
    void unzipFile();
    /// Shows the main menu, without a transition.
    void RedirectLevel();

    /// The last touch location, in the layer's space.
    bl::Vec2 touchLocation() const { return touchLocation_; }

  private:
    void addTouchListener();

    WindowMetrics metrics_;
    bl::Vec2 touchLocation_;
};
