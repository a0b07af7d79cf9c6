#pragma once
// The floor a drawing benchmark is compared with: the very vertices of one
// captured frame replayed by a minimal hand-written GL loop. One static
// buffer, GL state changed only where the pictures change it, one draw call
// per run of quads sharing texture, program state, blend and clip.

#include "base/Math.h"
#include "render/Renderer.h"

#include <vector>

namespace bl {
class Node;
}

namespace bench {

class FloorLoop {
  public:
    /// Captures one frame of the tree drawn by the renderer (its counters and the screen change too).
    FloorLoop(bl::Renderer& renderer, bl::Node* root);
    /// Replays these vertices with these draw calls, whose quads add up to the vertices' quads.
    FloorLoop(std::vector<bl::Vertex> vertices, std::vector<bl::CapturedDraw> draws);
    ~FloorLoop();
    FloorLoop(const FloorLoop&) = delete;
    FloorLoop& operator=(const FloorLoop&) = delete;

    /// Clears to black, draws every quad and waits for the GPU.
    void drawFrame();
    /// Quads and draw calls of one frame.
    size_t quads() const { return vertices_.size() / 4; }
    size_t drawCalls() const { return draws_.size(); }
    /// Pixels covered by all quads (inside their clips) over the target's pixels: how many times each pixel
    /// is drawn on average.
    double overdraw() const;

  private:
    void upload();
    void mergeDraws();

    std::vector<bl::Vertex> vertices_;
    std::vector<bl::CapturedDraw> draws_;
    unsigned buffers_[2] = {};
    int framebuffer_ = 0;
    int width_ = 0, height_ = 0;
};

} // namespace bench
