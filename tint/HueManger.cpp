/*
 * Computes a hue rotation as a 3 x 3 matrix and feeds it to a fragment shader that multiplies each
 * texel's colour by it, leaving alpha alone. A request for a program state fetches the cached
 * program, sets the matrix and ties the uniform to this object.
 */
#include "tint/HueManger.h"

#include "base/Log.h"
#include "render/GLProgram.h"
#include "render/GLProgramCache.h"
#include "render/GLProgramState.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float kInvSqrt2 = 0.70710677f; // 1 / sqrt(2)
constexpr float kInvSqrt3 = 0.57735026f; // 1 / sqrt(3)
constexpr float kSqrt2BySqrt3 = 0.8164966f;

// mat <- mat x r
void multiplyBy(HueManger::Mat3& mat, const HueManger::Mat3& r) {
    // matrixMult() takes the right factor first, hence the order here; mat can be both input and
    // output because the product is formed in a local.
    HueManger::matrixMult(r, mat, mat);
}

} // namespace

HueManger::HueManger() {
    hueMatrix(matrix_, 0.0f);
}

HueManger* HueManger::create() {
    return bl::autoreleased(new HueManger());
}

const char* HueManger::colorRotationShaderBody() {
    return R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
uniform mat3 u_hue;
uniform sampler2D u_texture;
void main() {
    vec4 pixColor = texture2D(u_texture, v_texCoord);
    vec3 rgbColor = u_hue * pixColor.rgb;
    gl_FragColor = vec4(rgbColor, pixColor.a );
}
)";
}

void HueManger::hueMatrix(Mat3& mat, float radians) {
    const Mat3 identity = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    std::memcpy(mat, identity, sizeof(Mat3));
    Mat3 r;
    // Turn the grey axis onto z, turn the hue about z, turn back.
    xRotateMat(r, kInvSqrt2, kInvSqrt2);
    // With colours as row vectors the first factor acts first: grey (1, 1, 1) becomes (1, 0,
    // 1.414) by this step and (0, 0, 1.732) by the next, so the turn about z leaves it in place.
    multiplyBy(mat, r);
    yRotateMat(r, -kInvSqrt3, kSqrt2BySqrt3);
    multiplyBy(mat, r);
    // At 0 radians this is the identity and the steps around it cancel, apart from rounding.
    zRotateMat(r, std::sin(radians), std::cos(radians));
    multiplyBy(mat, r);
    yRotateMat(r, kInvSqrt3, kSqrt2BySqrt3);
    multiplyBy(mat, r);
    xRotateMat(r, -kInvSqrt2, kInvSqrt2);
    multiplyBy(mat, r);
}

void HueManger::xRotateMat(Mat3& mat, float rs, float rc) {
    const Mat3 r = {{1, 0, 0}, {0, rc, rs}, {0, -rs, rc}};
    std::memcpy(mat, r, sizeof(Mat3));
}

void HueManger::yRotateMat(Mat3& mat, float rs, float rc) {
    const Mat3 r = {{rc, 0, -rs}, {0, 1, 0}, {rs, 0, rc}};
    std::memcpy(mat, r, sizeof(Mat3));
}

void HueManger::zRotateMat(Mat3& mat, float rs, float rc) {
    const Mat3 r = {{rc, rs, 0}, {-rs, rc, 0}, {0, 0, 1}};
    std::memcpy(mat, r, sizeof(Mat3));
}

void HueManger::matrixMult(const Mat3& a, const Mat3& b, Mat3& c) {
    Mat3 product;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            float sum = 0;
            for (int k = 0; k < 3; ++k) {
                sum += b[i][k] * a[k][j];
            }
            product[i][j] = sum;
        }
    }
    std::memcpy(c, product, sizeof(Mat3));
}

void HueManger::setHueAngle(float degrees) {
    // 90 degrees is 0.25 turns, or about 1.5708 radians.
    const float turns = degrees / 360.0f;
    hueMatrix(matrix_, static_cast<float>(turns * 6.283185307179586));
}

bl::GLProgram* HueManger::hueProgram() {
    bl::GLProgramCache& cache = bl::GLProgramCache::instance();
    if (bl::GLProgram* cached = cache.programForKey(kProgramKey)) {
        return cached;
    }
    bl::GLProgram* program = bl::GLProgram::createWithSources(bl::GLProgram::positionTextureColorNoMVPVert(),
                                                              colorRotationShaderBody());
    if (!program) {
        // A failed build is not cached, so the next call tries again.
        bl::logf(bl::LogLevel::Error, "HueManger: the hue program did not build");
        return nullptr;
    }
    cache.addProgram(program, kProgramKey);
    return program;
}

bl::GLProgramState* HueManger::getHueGLProgramState(float degrees) {
    bl::GLProgram* program = hueProgram();
    if (!program) {
        return nullptr;
    }
    // Set after the program is known to exist, so a failed call leaves the matrix as it was.
    setHueAngle(degrees);
    bl::GLProgramState* state = bl::GLProgramState::create(program);
    state->setUniformCallback("u_hue",
                              [this](bl::GLProgram* p, bl::Uniform* u) { hueUniformCallback(p, u); });
    // The callback reads this object's matrix at every draw: the state must keep it alive.
    state->retainOwner(this);
    state->setDebugValue(degrees);
    return state;
}

void HueManger::hueUniformCallback(bl::GLProgram*, bl::Uniform* uniform) {
    // The matrix is nine floats without gaps, so the address of the first reaches all of them.
    bl::GLProgram::setUniformMat3(uniform->location, &matrix_[0][0], 1);
}
