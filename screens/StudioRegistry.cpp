#include "screens/StudioRegistry.h"

#include <map>

// The studios present in this build register themselves here.
#if __has_include("makeup/MakeUpView.h")
#include "makeup/MakeUpView.h"
#define BRISOLANE_HAS_MAKEUP 1
#endif
#if __has_include("dressup/DressupView.h")
#include "dressup/DressupView.h"
#define BRISOLANE_HAS_DRESSUP 1
#endif

namespace {

std::map<std::string, StudioFactory>& factories() {
    static std::map<std::string, StudioFactory> table = {
#ifdef BRISOLANE_HAS_MAKEUP
        {"MakeUpView", &MakeUpView::createScene},
#endif
#ifdef BRISOLANE_HAS_DRESSUP
        {"DressupView", &DressupView::createScene},
#endif
    };
    return table;
}

} // namespace

void registerStudioFactory(const std::string& name, StudioFactory factory) {
    if (factory) {
        factories()[name] = factory;
    } else {
        factories().erase(name);
    }
}

StudioFactory studioFactory(const std::string& name) {
    auto found = factories().find(name);
    return found == factories().end() ? nullptr : found->second;
}

bl::Scene* createStudioScene(const std::string& name) {
    StudioFactory factory = studioFactory(name);
    return factory ? factory() : nullptr;
}
