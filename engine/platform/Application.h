#pragma once
// The game's application object: the host creates one and drives its four
// operations (context request, launch, background, foreground).

namespace bl {

class Application {
  public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Called before the drawing surface exists: set the context attributes with
    /// GLView::setDefaultContextAttrs.
    virtual void initGLContextAttrs() {}
    /// Called once when the drawing surface exists; false when the game cannot start.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The app left the screen.
    virtual void applicationDidEnterBackground() {}
    /// The app came back.
    virtual void applicationWillEnterForeground() {}

    /// The living application object, or null.
    static Application* instance();
};

} // namespace bl
