#pragma once
// Saves the frame just drawn as a PNG file.

#include <string>

namespace bl {
class GLView;
}

namespace host {

/// Reads the whole frame of the view at the game's size, whatever the window's, and writes it as PNG (its
/// folder is created); false with a reason.
bool writeScreenshot(bl::GLView& view, const std::string& path, std::string& error);

} // namespace host
