#pragma once
// Re-colours a sprite by rotating the hue of every texel about the grey axis.
// One object owns one colour matrix; the program states it hands out read that
// matrix at every draw, so a later angle changes every sprite tinted from it.

#include "base/Ref.h"

namespace bl {
class GLProgram;
class GLProgramState;
struct Uniform;
} // namespace bl

class HueManger : public bl::Ref {
  public:
    /// A 3 x 3 colour matrix, row by row.
    using Mat3 = float[3][3];

    /// A new tint object with the identity matrix, in the autorelease pool.
    static HueManger* create();

    /// The fragment shader of the hue program.
    static const char* colorRotationShaderBody();

    /// Fills mat with the rotation of colour space about the grey axis by the angle in radians.
    static void hueMatrix(Mat3& mat, float radians);
    /// Overwrites mat with a rotation about the x axis given by its sine and cosine.
    static void xRotateMat(Mat3& mat, float rs, float rc);
    /// Overwrites mat with a rotation about the y axis given by its sine and cosine.
    static void yRotateMat(Mat3& mat, float rs, float rc);
    /// Overwrites mat with a rotation about the z axis given by its sine and cosine.
    static void zRotateMat(Mat3& mat, float rs, float rc);
    /// c = b x a; c may be a or b.
    static void matrixMult(const Mat3& a, const Mat3& b, Mat3& c);

    /// Key of the hue program in the program cache.
    static constexpr const char* kProgramKey = "hue_program";

    /// A new program state drawing with the hue program and this object's matrix, set for the angle
    /// in degrees. The state keeps this object alive. Null when the program cannot be built.
    bl::GLProgramState* getHueGLProgramState(float degrees);
    /// Uploads the matrix to the uniform (the program is in use).
    void hueUniformCallback(bl::GLProgram* program, bl::Uniform* uniform);

    /// Sets the matrix for the angle in degrees (single-precision fraction of a turn).
    void setHueAngle(float degrees);
    /// The current matrix, row by row.
    const Mat3& matrix() const { return matrix_; }

    /// The hue program, compiled on the first call and kept in the program cache; null when it does
    /// not build.
    static bl::GLProgram* hueProgram();

  private:
    HueManger();

    Mat3 matrix_;
};
