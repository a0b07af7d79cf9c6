/*
 * Configures the GL context, then brings the game up to its first scene and pauses or resumes the
 * frame loop as the app leaves and returns. Launch runs in a fixed order: host services, GL view,
 * shaders, search paths, then the splash scene. Every step after that goes through the shared
 * director.
 */
#include "app/AppDelegate.h"

#include "base/Log.h"
#include "core/Director.h"
#include "platform/FileUtils.h"
#include "platform/NativeInterface.h"
#include "render/GLView.h"
#include "screens/testSplash.h"
#include "tint/HueManger.h"

void AppDelegate::initGLContextAttrs() {
    bl::GLContextAttrs attrs;
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    attrs.samples = 0;
    bl::GLView::setDefaultContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    NativeInterface::initRatingPrompt();
    NativeInterface::initAnalytics();
    NativeInterface::setUserProperty("Brisolane", "");
    // An existing view is kept; one is created only when none is current.
    if (!bl::GLView::current()) {
        bl::GLView::setCurrent(bl::GLView::create("Brisolane"));
    }
    NativeInterface::hideMoreButton();
    // Must follow the view's creation, because compileShaders does nothing without a current view.
    compileShaders();

    bl::FileUtils& files = bl::FileUtils::instance();
    // The cache first, then what the host extracts into it, then the writable folder's copy.
    const std::string cache = NativeInterface::getCashPath();
    const std::string extracted = NativeInterface::getCashPath() + "/Resources/";
    files.setSearchPaths({cache, extracted, files.writableFolder() + "Resources/"});
    bl::log("fullFileName1 = %s", files.searchPaths().front().c_str());

    bl::Scene* splash = testSplash::createScene();
    bl::Director& director = bl::Director::instance();
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    // A null scene never reaches the director; launch reports failure instead.
    if (!splash) {
        bl::logf(bl::LogLevel::Error, "AppDelegate: the splash screen did not build");
        return false;
    }
    director.runWithScene(splash);
    return true;
}

void AppDelegate::compileShaders() {
    if (bl::GLView::current()) {
        HueManger::hueProgram();
    }
}

void AppDelegate::applicationDidEnterBackground() {
    bl::Director::instance().stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    bl::Director::instance().startAnimation();
}
