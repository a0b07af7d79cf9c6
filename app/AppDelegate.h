#pragma once
// The game's application object: asks for its GL context, starts the game
// (services, view, search paths, frame rate, splash) and stops and restarts
// the frame loop when the app leaves and comes back.

#include "platform/Application.h"

class AppDelegate : public bl::Application {
  public:
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    /// Compiles the game's shader programs into the program cache now, so that no screen change
    /// compiles one and the cache does not grow while the game runs.
    static void compileShaders();
};
