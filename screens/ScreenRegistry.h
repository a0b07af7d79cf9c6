#pragma once
// Every screen a scene change leads to, by class name ("MainScreen",
// "LevelScreen", "MakeUpView", "DressupView"). A screen without a factory, or
// one whose scene does not build, is not entered: the change is logged and the
// running screen stays.

#include <string>

namespace bl {
class Scene;
}

using ScreenFactory = bl::Scene* (*)();

/// Sets (or, with null, removes) the factory of a screen, replacing the built-in one.
void registerScreenFactory(const std::string& name, ScreenFactory factory);

/// The factory of a screen, or null.
ScreenFactory screenFactory(const std::string& name);

/// A new scene of the screen; null when the screen does not exist or does not build. Pictures decoded
/// ahead and not taken by the build are dropped.
bl::Scene* buildScreen(const std::string& name);

/// Replaces the running scene with a new one of the screen, through a fade of that many seconds (none for 0);
/// false, with a log line, when it does not build.
bool enterScreen(const std::string& name, float fadeSeconds);
