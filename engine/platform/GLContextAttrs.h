#pragma once
// What the game asks of its OpenGL context: bits per component and samples.

namespace bl {

struct GLContextAttrs {
    int red = 8;
    int green = 8;
    int blue = 8;
    int alpha = 8;
    int depth = 24;
    int stencil = 8;
    int samples = 0;
};

} // namespace bl
