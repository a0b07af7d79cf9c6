#include "Screenshot.h"

#include "platform/FileUtils.h"
#include "render/GLView.h"
#include "render/Image.h"

#include <filesystem>

namespace host {

bool writeScreenshot(bl::GLView& view, const std::string& path, std::string& error) {
    const bl::Size size = view.frameSize();
    const int width = int(size.width);
    const int height = int(size.height);
    std::vector<uint8_t> rgba = view.readFrame();
    if (rgba.size() != size_t(width) * size_t(height) * 4) {
        error = "cannot read the frame";
        return false;
    }
    const bl::Image image(width, height, std::move(rgba));
    const std::vector<uint8_t> png = image.encode(bl::ImageFormat::Png, false);
    const std::filesystem::path file = std::filesystem::absolute(path);
    std::error_code folderError;
    std::filesystem::create_directories(file.parent_path(), folderError);
    if (png.empty() || folderError ||
        !bl::FileUtils::writeFileAtomically(file.string(), png.data(), png.size())) {
        error = "cannot write the shot to " + file.string();
        return false;
    }
    return true;
}

} // namespace host
