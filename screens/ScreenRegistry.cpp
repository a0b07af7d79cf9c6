/*
 * Maps screen names to scene factories and changes screens through them. enterScreen asks
 * buildScreen for the new scene before it touches the running one, so a failed build returns false
 * and the caller decides what to do, as MainScreen and testSplash do.
 */
#include "screens/ScreenRegistry.h"

#include "base/Log.h"
#include "core/Director.h"
#include "dressup/DressupView.h"
#include "makeup/MakeUpView.h"
#include "render/TextureCache.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"

#include <map>

namespace {

std::map<std::string, ScreenFactory>& factories() {
    // Filled on the first call, so registering a factory works even during static initialisation
    // elsewhere.
    static std::map<std::string, ScreenFactory> table = {
        {"MainScreen", &MainScreen::createScene},
        {"LevelScreen", &LevelScreen::createScene},
        {"MakeUpView", &MakeUpView::createScene},
        {"DressupView", &DressupView::createScene},
    };
    return table;
}

} // namespace

void registerScreenFactory(const std::string& name, ScreenFactory factory) {
    if (factory) {
        factories()[name] = factory;
    } else {
        factories().erase(name);
    }
}

ScreenFactory screenFactory(const std::string& name) {
    auto found = factories().find(name);
    return found == factories().end() ? nullptr : found->second;
}

bl::Scene* buildScreen(const std::string& name) {
    ScreenFactory factory = screenFactory(name);
    // An unknown name and a failed build both end as null. The preloaded images are dropped after
    // the factory call, since dropping them earlier would take them from the build.
    bl::Scene* scene = factory ? factory() : nullptr;
    // Pictures decoded ahead that the build did not take were not for this screen.
    bl::TextureCache::instance().dropPreloadedImages();
    return scene;
}

bool enterScreen(const std::string& name, float fadeSeconds) {
    bl::Scene* scene = buildScreen(name);
    if (!scene) {
        bl::logf(bl::LogLevel::Warning, "%s is not available: its scene did not build", name.c_str());
        return false;
    }
    bl::Director::instance().replaceSceneWithFade(scene, fadeSeconds);
    return true;
}
