#pragma once
// Shared fixture for tests that draw: one headless 768x1024 GL view for the
// whole test program (made on first use and made current), plus helpers to
// draw a tree and read pixels back. Reading: pixelAt(x, y) uses window pixels
// with the origin at the bottom left, like the engine.
//
//   class MyTest : public bl::test::RenderTest {};
//   TEST_F(MyTest, Draws) { drawFrame(scene); EXPECT_EQ(pixelAt(10, 10).r, 255); }

#include "base/AutoreleasePool.h"
#include "base/Math.h"
#include "core/Director.h"
#include "core/Node.h"
#include "platform/FileUtils.h"
#include "render/GLView.h"
#include "render/Image.h"
#include "render/Renderer.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace bl::test {

/// The process-wide headless view (null when no GL is available).
inline GLView* headlessView() {
    static GLView* view = [] {
        GLView* made = GLView::current();
        if (!made) {
            made = GLView::createHeadless(Director::kDefaultWinSize, GLContextAttrs{});
        }
        if (made) {
            GLView::setCurrent(made);
        }
        return made;
    }();
    return view;
}

/// A fresh empty folder under the system's temporary folder, unique per process and name;
/// every folder of the process is removed when it exits.
inline std::string freshFolder(const std::string& name) {
    struct ProcessFolder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("brisolane-test-" + std::to_string(::getpid()));
        ~ProcessFolder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static ProcessFolder root;
    std::filesystem::path dir = root.path / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

/// A picture filled with one straight-alpha colour.
inline Image solidImage(int width, int height, Color4B color) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = color.r;
        rgba[i + 1] = color.g;
        rgba[i + 2] = color.b;
        rgba[i + 3] = color.a;
    }
    return Image(width, height, std::move(rgba));
}

/// Writes a picture as a PNG file (with alpha).
inline void writePng(const std::string& path, const Image& image) {
    std::vector<uint8_t> bytes = image.encode(ImageFormat::Png, true);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// A node that clips what it holds to a world rectangle.
class ClippedNode : public Node {
  public:
    static ClippedNode* create(const Rect& clip) {
        auto* node = new ClippedNode(clip);
        node->init();
        node->autorelease();
        return node;
    }
    void visit(Renderer& renderer, const Affine& parentToWorld, uint32_t parentFlags) override {
        renderer.pushScissor(clip_);
        Node::visit(renderer, parentToWorld, parentFlags);
        renderer.popScissor();
    }

  private:
    explicit ClippedNode(const Rect& clip) : clip_(clip) {}
    Rect clip_;
};

class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        view_ = headlessView();
        ASSERT_NE(view_, nullptr) << "no headless GL";
        view_->makeCurrent();
    }
    void TearDown() override { AutoreleasePool::instance().drain(); }

    Renderer& renderer() { return view_->renderer(); }
    /// Draws one frame of a tree (cleared to black first).
    void drawFrame(Node* root) { renderer().drawFrame(root); }
    /// One pixel of the last frame, origin bottom left.
    Color4B pixelAt(int x, int y) const {
        std::vector<uint8_t> p = view_->readPixels(Rect(static_cast<float>(x), static_cast<float>(y), 1, 1));
        return {p[0], p[1], p[2], p[3]};
    }
    /// A rectangle of the last frame, RGBA rows top row first.
    std::vector<uint8_t> pixels(const Rect& rect) const { return view_->readPixels(rect); }

    GLView* view_ = nullptr;
};

} // namespace bl::test
