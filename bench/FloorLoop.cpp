/*
 * Records a renderer's frame, or takes a ready list of vertices and draw calls, and replays it
 * with plain GL calls as a baseline for timing. Both constructors end in upload(), which merges
 * neighbouring draws, fills the two GL buffers and reads the framebuffer and viewport current at
 * that moment. Draws hold only quad counts, so drawFrame() and overdraw() find each draw's
 * vertices by adding up the counts before it; list order and vertex order must therefore stay in
 * step. A GL context must be current from construction to destruction.
 */
#include "FloorLoop.h"

#include "render/GLProgram.h"
#include "render/GLProgramState.h"
#include "render/Texture2D.h"

#include <GLES2/gl2.h>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace bench {

namespace {

// 16-bit indices reach this many quads in one draw call.
constexpr size_t kMaxQuadsPerCall = 16384;

// The floor's own mapping: it shares no GL code with the renderer it is compared with.
GLenum glFactor(bl::BlendFactor factor) {
    switch (factor) {
    case bl::BlendFactor::Zero:
        return GL_ZERO;
    case bl::BlendFactor::One:
        return GL_ONE;
    case bl::BlendFactor::SrcAlpha:
        return GL_SRC_ALPHA;
    case bl::BlendFactor::OneMinusSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case bl::BlendFactor::DstColor:
        return GL_DST_COLOR;
    case bl::BlendFactor::OneMinusDstColor:
        return GL_ONE_MINUS_DST_COLOR;
    case bl::BlendFactor::SrcColor:
        return GL_SRC_COLOR;
    }
    // Reached only by a value outside the cases above, which then blends as GL_ONE.
    return GL_ONE;
}

// These four fields are the ones drawFrame() compares between draws; a new field that affects GL
// state has to be added in both places, or merging would draw quads with the wrong state.
bool sameState(const bl::CapturedDraw& a, const bl::CapturedDraw& b) {
    return a.texture == b.texture && a.state == b.state && a.blend == b.blend && a.scissor == b.scissor;
}

void setScissor(const std::optional<bl::Rect>& clip) {
    if (!clip) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // Edges round outward so that a partly covered pixel stays inside: a clip from x 10.4 to 20.2
    // gives x0 = 10, x1 = 21 and a width of 11.
    auto x0 = static_cast<GLint>(std::floor(clip->minX())), y0 = static_cast<GLint>(std::floor(clip->minY()));
    auto x1 = static_cast<GLint>(std::ceil(clip->maxX())), y1 = static_cast<GLint>(std::ceil(clip->maxY()));
    glScissor(x0, y0, x1 - x0, y1 - y0);
}

struct Point {
    double x, y;
};

// The part of a convex polygon on the inner side of one edge of a clip rectangle (Sutherland-Hodgman).
std::vector<Point> clipped(const std::vector<Point>& polygon, int axis, double bound, bool keepAbove) {
    // Points exactly on the bound count as inside, so a polygon touching the edge keeps its
    // corners.
    auto inside = [&](const Point& p) {
        return keepAbove ? (axis ? p.y : p.x) >= bound : (axis ? p.y : p.x) <= bound;
    };
    std::vector<Point> out;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        if (inside(a)) {
            out.push_back(a);
        }
        // The edge from a to b crosses the bound, so av and bv differ and the division is never by
        // zero. With bound 10, av 4 and bv 16, t is 0.5 and the midpoint is added.
        if (inside(a) != inside(b)) {
            const double av = axis ? a.y : a.x, bv = axis ? b.y : b.x;
            const double t = (bound - av) / (bv - av);
            out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
    }
    return out;
}

// Pixels a quad (corners bottom left, bottom right, top left, top right) covers inside its clip.
double coveredArea(const bl::Vertex* corners, const std::optional<bl::Rect>& clip) {
    // Corners 3 and 2 are swapped to walk around the outline; in stored order the path would cross
    // itself and the area would come out wrong.
    std::vector<Point> polygon = {{corners[0].x, corners[0].y},
                                  {corners[1].x, corners[1].y},
                                  {corners[3].x, corners[3].y},
                                  {corners[2].x, corners[2].y}};
    if (clip) {
        polygon = clipped(polygon, 0, clip->minX(), true);
        polygon = clipped(polygon, 0, clip->maxX(), false);
        polygon = clipped(polygon, 1, clip->minY(), true);
        polygon = clipped(polygon, 1, clip->maxY(), false);
    }
    // Shoelace sum, twice the signed area. A 10 by 10 square gives 200, hence 100 pixels; abs()
    // covers mirrored quads, whose sum is negative, and a polygon clipped away entirely gives 0.
    double twice = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2;
}

} // namespace

FloorLoop::FloorLoop(bl::Renderer& renderer, bl::Node* root) {
    renderer.setCapture(&vertices_, &draws_);
    renderer.drawFrame(root);
    // Capture ends before upload() rebuilds draws_, the vector the renderer was given to fill.
    renderer.setCapture(nullptr);
    upload();
}

FloorLoop::FloorLoop(std::vector<bl::Vertex> vertices, std::vector<bl::CapturedDraw> draws)
    : vertices_(std::move(vertices)), draws_(std::move(draws)) {
    upload();
}

FloorLoop::~FloorLoop() {
    glDeleteBuffers(2, buffers_);
}

// Joins only neighbouring draws, because blending depends on drawing order. The total of quads
// stays the same, so the running vertex offsets remain valid.
void FloorLoop::mergeDraws() {
    std::vector<bl::CapturedDraw> merged;
    for (bl::CapturedDraw& draw : draws_) {
        // The limit keeps indices within 16 bits: 16384 quads have 65536 vertices, numbered 0 to
        // 65535.
        if (!merged.empty() && sameState(merged.back(), draw) &&
            merged.back().quads + draw.quads <= kMaxQuadsPerCall) {
            merged.back().quads += draw.quads;
        } else {
            merged.push_back(std::move(draw));
        }
    }
    draws_ = std::move(merged);
}

void FloorLoop::upload() {
    mergeDraws();
    // Every draw call starts its attributes at its first vertex, so one index run serves them all.
    size_t longest = 0;
    for (const bl::CapturedDraw& draw : draws_) {
        longest = std::max(longest, draw.quads);
    }
    std::vector<GLushort> indices;
    indices.reserve(longest * 6);
    for (size_t q = 0; q < longest; ++q) {
        // Quad 1 starts at vertex 4 and gets indices 4, 5, 6 and 7, 6, 5: two triangles with the
        // same winding that share the diagonal.
        auto b = static_cast<GLushort>(q * 4);
        for (GLushort i :
             {b, GLushort(b + 1), GLushort(b + 2), GLushort(b + 3), GLushort(b + 2), GLushort(b + 1)}) {
            indices.push_back(i);
        }
    }
    glGenBuffers(2, buffers_);
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(bl::Vertex)),
                 vertices_.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
    // The target the renderer drew into (the default framebuffer, or an offscreen one).
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer_);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    width_ = viewport[2];
    height_ = viewport[3];
}

// Sums the clipped area of each quad and divides by the target's area, so two quads that each fill
// the target give 2. An empty target gives 0 instead of a division by zero.
double FloorLoop::overdraw() const {
    double covered = 0;
    size_t firstVertex = 0;
    for (const bl::CapturedDraw& draw : draws_) {
        for (size_t q = firstVertex; q < firstVertex + draw.quads * 4; q += 4) {
            covered += coveredArea(&vertices_[q], draw.scissor);
        }
        firstVertex += draw.quads * 4;
    }
    const double target = static_cast<double>(width_) * height_;
    return target > 0 ? covered / target : 0;
}

void FloorLoop::drawFrame() {
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    // Column-major orthographic matrix with the origin at the bottom left: x from 0 to w maps to
    // -1 to 1, so at w = 768, x = 384 lands on 0.
    const float projection[16] = {2.0f / w, 0, 0, 0, 0, 2.0f / h, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer_));
    glViewport(0, 0, width_, height_);
    // glClear obeys the scissor test, so a clip left from the previous frame would leave part of
    // the target uncleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
    glEnableVertexAttribArray(bl::kAttribPosition);
    glEnableVertexAttribArray(bl::kAttribColor);
    glEnableVertexAttribArray(bl::kAttribTexCoord);

    // Null for the first draw, which forces every piece of state to be set once, since other GL
    // code may have run between frames.
    const bl::CapturedDraw* last = nullptr;
    size_t firstVertex = 0;
    for (const bl::CapturedDraw& draw : draws_) {
        bl::GLProgram* program = draw.state->program();
        if (!last || last->state->program() != program) {
            glUseProgram(program->name());
            // Uniforms belong to a program, so they are sent again after each switch. Both
            // matrices get the plain projection, with no model transform applied, and a negative
            // location means the program lacks that uniform.
            for (int location : {program->mvpLocation(), program->projectionLocation()}) {
                if (location >= 0) {
                    glUniformMatrix4fv(location, 1, GL_FALSE, projection);
                }
            }
            if (program->textureLocation() >= 0) {
                glUniform1i(program->textureLocation(), 0);
            }
        }
        // Must follow glUseProgram, as uniform calls act on the program in use.
        if (!last || last->state != draw.state) {
            draw.state->applyUniforms(); // a tint's colour matrix
        }
        if (!last || last->texture != draw.texture) {
            glBindTexture(GL_TEXTURE_2D, draw.texture->name());
        }
        if (!last || !(last->blend == draw.blend)) {
            glBlendFunc(glFactor(draw.blend.src), glFactor(draw.blend.dst));
        }
        if (!last || last->scissor != draw.scissor) {
            setScissor(draw.scissor);
        }
        // A byte offset into the bound array buffer, not a real address. Moving the attributes to
        // the draw's first vertex lets its indices start at 0 again.
        const auto* base = reinterpret_cast<const char*>(firstVertex * sizeof(bl::Vertex));
        glVertexAttribPointer(bl::kAttribPosition, 2, GL_FLOAT, GL_FALSE, sizeof(bl::Vertex),
                              base + offsetof(bl::Vertex, x));
        glVertexAttribPointer(bl::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(bl::Vertex),
                              base + offsetof(bl::Vertex, r));
        glVertexAttribPointer(bl::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(bl::Vertex),
                              base + offsetof(bl::Vertex, u));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(draw.quads * 6), GL_UNSIGNED_SHORT, nullptr);
        firstVertex += draw.quads * 4;
        last = &draw;
    }
    // Without this wait, a timer around the call could measure only the queueing of commands.
    glFinish();
}

} // namespace bench
