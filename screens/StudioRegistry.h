#pragma once
// The studios the mode selection screen can open, by class name
// ("MakeUpView", "DressupView"). A studio without a factory is not offered:
// choosing it changes nothing.

#include <string>

namespace bl {
class Scene;
}

using StudioFactory = bl::Scene* (*)();

/// Sets (or, with null, removes) the factory of a studio, replacing the built-in one.
void registerStudioFactory(const std::string& name, StudioFactory factory);

/// The factory of a studio, or null.
StudioFactory studioFactory(const std::string& name);

/// A new scene of the studio; null when the studio does not exist or does not build.
bl::Scene* createStudioScene(const std::string& name);
