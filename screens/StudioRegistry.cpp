/*
 * Looks up studio factories by name and builds scenes from them, with null for an unknown studio
 * or a failed build.
 */
#include "screens/StudioRegistry.h"

#include "dressup/DressupView.h"
#include "makeup/MakeUpView.h"

#include <map>

namespace {

std::map<std::string, StudioFactory>& factories() {
    // This table is separate from the one in ScreenRegistry: a factory registered here does not
    // change what enterScreen opens.
    static std::map<std::string, StudioFactory> table = {
        {"MakeUpView", &MakeUpView::createScene},
        {"DressupView", &DressupView::createScene},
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
