#pragma once
// What a host calls when it loads the game: the desktop host and the JNI
// library call it once, then drive bl::Application::instance().

/// Creates the application object, replacing (and destroying) one made before.
void brisolaneHostEntry();
