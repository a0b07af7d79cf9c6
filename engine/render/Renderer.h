#pragma once
// The batching quad renderer. Nodes emit textured quads in world pixels
// (origin bottom left); consecutive quads with the same texture, program
// state and blend function go out in one draw call. Colours are
// premultiplied by alpha throughout.
//
// Frame: beginFrame(), clear, visit the scene, endFrame(). The host shows the
// frame with GLView::swapBuffers() after Director::mainLoop().

#include "base/Math.h"
#include "base/Ref.h"
#include "render/BlendFunc.h"
#include "render/GLRestorable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace bl {

class GLProgramState;
class Node;
class Texture2D;

/// One corner of a quad: world position, premultiplied colour, texture coordinate.
struct Vertex {
    float x = 0, y = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

/// Four corners in the order bottom left, bottom right, top left, top right.
struct Quad {
    Vertex bl, br, tl, tr;
};

/// A vertex of a colour at an opacity, premultiplied (position and texture coordinate at 0).
Vertex premultipliedShade(Color3B color, uint8_t alpha);
/// The quad over a node-space rectangle from `bottomLeft` to `topRight`, in world space, each corner of
/// `shade`'s colour; its texture coordinates run from `uvBottomLeft` to `uvTopRight`.
Quad rectangleQuad(const Affine& nodeToWorld, Vec2 bottomLeft, Vec2 topRight, Vec2 uvBottomLeft,
                   Vec2 uvTopRight, const Vertex& shade);

/// One captured draw call: what it drew with and how many of the captured quads it drew, in order.
struct CapturedDraw {
    RefPtr<Texture2D> texture;
    RefPtr<GLProgramState> state;
    BlendFunc blend;
    std::optional<Rect> scissor; ///< world rectangle the call was clipped to
    size_t quads = 0;
};

class Renderer : private GLRestorable {
  public:
    /// The renderer of the current GLView, or null when there is no view.
    static Renderer* current();

    Renderer(unsigned defaultFramebuffer, int width, int height);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Starts counting a new frame and targets the view's framebuffer.
    void beginFrame();
    /// Sends what is pending and publishes the frame's counters.
    void endFrame();
    /// Draws a whole frame: clear to black, visit the root, then the fade overlay when its alpha is above 0.
    void drawFrame(Node* root, float fadeAlpha = 0, Color3B fadeColor = {0, 0, 0});
    /// Registers drawFrame with the director as its frame drawer; after each frame it uploads pictures
    /// decoded ahead for a few milliseconds.
    void installFrameDrawer();

    /// Clears the current target's colour (nothing draws with depth or stencil).
    void clear(Color4F color);
    /// Clears only a rectangle of the current target (in the units drawn in), whatever the scissor stack
    /// holds.
    void clear(Color4F color, const Rect& area);
    /// Queues quads; a null texture draws flat colour, a null state uses the default sprite program.
    void drawQuads(Texture2D* texture, GLProgramState* state, BlendFunc blend, const Quad* quads,
                   size_t count);
    /// Queues one quad.
    void drawQuad(Texture2D* texture, GLProgramState* state, BlendFunc blend, const Quad& quad) {
        drawQuads(texture, state, blend, &quad, 1);
    }
    /// Queues one quad that is transparent outside `coverage` (a world rectangle), so its draw call may be
    /// clipped to that: the same pixels for less fill. Quads batched together are clipped to the union.
    void drawQuad(Texture2D* texture, GLProgramState* state, BlendFunc blend, const Quad& quad,
                  const Rect& coverage);
    /// Sends the pending quads as one draw call.
    void flush();

    /// Limits drawing to a world rectangle (intersected with the enclosing one) until popScissor.
    void pushScissor(const Rect& world);
    void popScissor();

    /// Where frames go from now on: that framebuffer, the frame shown over the rectangle of it (its pixels)
    /// that `viewport` gives at the start of every frame, with scissors and clears mapped there and the rest
    /// cleared black; without `viewport` the frame fills the framebuffer at its own size.
    void setFrameTarget(unsigned framebuffer, std::function<Rect()> viewport = {});

    /// Redirects drawing into a framebuffer of the given pixel size until popTarget (render textures).
    void pushTarget(unsigned framebuffer, int width, int height);
    void popTarget();
    /// Size of the current target in the units drawn in: its pixels, or the view's frame area.
    Size targetSize() const;

    /// The view's framebuffer now has this pixel size (a page's canvas resized).
    void resizeView(int width, int height);
    /// The size drawn in on the view, shown whole in it: centred at one scale, the rest cleared. An empty
    /// size (the default) draws one unit a view pixel.
    void setFrameArea(Size area);
    /// While on, each frame takes the running scene's size (the window it was laid out for) as its frame
    /// area, so a scene laid out before the view changed size is shown whole.
    void setFrameFitsScene(bool on) { frameFitsScene_ = on; }

    /// Draw calls and quads of the last finished frame.
    int drawCalls() const { return lastDrawCalls_; }
    int quads() const { return lastQuads_; }

    /// Whether sprites skip what their pictures do not need (on by default): the transparent edges are not
    /// drawn and opaque pictures are not blended. Off, every picture is one whole blended quad: the same
    /// pixels, for comparison.
    void setTrimming(bool on) { trimming_ = on; }
    bool trimming() const { return trimming_; }

    /// Forgets cached GL state after foreign GL code ran (benchmarks, tests).
    void resetState();
    /// Copies every vertex drawn from now on into `sink` (null stops), and each draw call into `draws`
    /// when given; benchmarks replay a frame with them.
    void setCapture(std::vector<Vertex>* sink, std::vector<CapturedDraw>* draws = nullptr) {
        capture_ = sink;
        drawCapture_ = sink ? draws : nullptr;
    }
    /// While on, what is sent is only captured, not drawn (a tree recorded to be drawn later).
    void setRecordOnly(bool on) { recordOnly_ = on; }

  private:
    struct Target {
        unsigned framebuffer;
        int width, height;
        Rect viewport; ///< where the target's width x height pixels land in the framebuffer
    };
    /// The view's frame target after a change of its pixel size or of its frame area.
    void fitViewTarget();
    void queue(Texture2D* texture, GLProgramState* state, BlendFunc blend, const Quad* quads, size_t count,
               const Rect* coverage);
    /// The vertex buffer and the index buffer of every batch's quads.
    void makeBuffers();
    /// Makes its buffers again and forgets the GL state it knew.
    void restoreGL() override;
    void applyTarget(const Target& target);
    void refreshFrameViewport();
    /// A world rectangle in the current framebuffer's pixels, within the target's viewport.
    Rect targetPixels(const Rect& world) const;
    /// The clip of the pending draw call: the scissor stack's, narrowed to the batch's coverage.
    std::optional<Rect> batchClip() const;
    void applyScissor(const std::optional<Rect>& clip);
    void clearWithin(Color4F color, const std::optional<Rect>& area);
    void applyBlend(BlendFunc blend);
    void captureBatch();

    std::vector<Vertex> vertices_;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    RefPtr<Texture2D> batchTexture_;
    RefPtr<GLProgramState> batchState_;
    BlendFunc batchBlend_;
    std::optional<Rect> batchCoverage_; ///< set while every pending quad has a coverage
    bool blendKnown_ = false;
    BlendFunc currentBlend_;
    RefPtr<Texture2D> whiteTexture_;
    std::vector<Target> targets_;
    std::function<Rect()> frameViewport_;
    std::vector<Rect> scissors_;
    bool scissorKnown_ = false;
    std::optional<Rect> currentScissor_;
    int drawCalls_ = 0, quads_ = 0;
    int lastDrawCalls_ = 0, lastQuads_ = 0;
    bool trimming_ = true;
    std::vector<Vertex>* capture_ = nullptr;
    std::vector<CapturedDraw>* drawCapture_ = nullptr;
    bool recordOnly_ = false;
    Size frameArea_;
    Size viewPixels_;          ///< the view's framebuffer size
    bool viewResized_ = false; ///< the host set that size (resizeView)
    bool frameFitsScene_ = false;
};

} // namespace bl
