#pragma once
// The engine as the loaders of pictures need it in a fuzz target: one headless GL view, the art of
// the build on the search paths (particle and page pictures), and the autorelease pool drained
// after every input.

#include "FuzzSupport.h"
#include "base/AutoreleasePool.h"
#include "core/Director.h"
#include "core/Node.h"
#include "platform/FileUtils.h"
#include "render/GLView.h"
#include "render/Renderer.h"

namespace fuzz {

/// Quiets the log, makes the headless view current and puts the build's art folder on the search
/// paths; 0, as LLVMFuzzerInitialize returns.
inline int startHeadlessEngine() {
    quietLog();
    bl::GLView* view = bl::GLView::createHeadless(bl::Director::kDefaultWinSize, bl::GLContextAttrs{});
    if (!view) {
        std::fprintf(stderr, "no headless GL view\n");
        std::abort();
    }
    bl::GLView::setCurrent(view);
    view->makeCurrent();
    bl::FileUtils::instance().setSearchPaths({BRISOLANE_FUZZ_ART "/"});
    return 0;
}

/// Draws one frame of a tree into the headless view.
inline void drawFrame(bl::Node* root) {
    bl::GLView::current()->renderer().drawFrame(root);
}

/// Releases what the input made.
inline void endInput() {
    bl::AutoreleasePool::instance().drain();
    bl::Log::clear();
}

} // namespace fuzz
