#pragma once
// A linked GL shader program with the engine's attribute layout
// (a_position, a_texCoord, a_color) and uniform lookup by name.

#include "base/Ref.h"
#include "render/GLRestorable.h"

#include <string>
#include <unordered_map>

namespace bl {

/// One active uniform of a program.
struct Uniform {
    std::string name;
    int location = -1;
    unsigned type = 0;
    int size = 0;
};

class GLProgram : public Ref, private GLRestorable {
  public:
    /// Compiles and links; logs the compiler's or linker's message and returns null on failure.
    static GLProgram* createWithSources(const std::string& vertexSource, const std::string& fragmentSource);

    /// Vertex shader: position times u_MVP, passes texture coordinate and colour.
    static const char* positionTextureColorVert();
    /// Vertex shader without the model-view part: position times the projection u_P only.
    static const char* positionTextureColorNoMVPVert();
    /// Fragment shader of the default sprite program: texture times vertex colour.
    static const char* positionTextureColorFrag();

    /// Number of programs compiled since start (tests check caching with it).
    static int compileCount();

    ~GLProgram() override;

    /// The GL program name.
    unsigned name() const { return program_; }
    /// Uniform location by name, -1 when the program has no such uniform.
    int uniformLocation(const std::string& name) const;
    /// The active uniform of that name, or null.
    const Uniform* uniform(const std::string& name) const;
    /// Locations of the uniforms the renderer feeds (-1 when the program lacks one).
    int mvpLocation() const { return mvpLocation_; }
    int projectionLocation() const { return projectionLocation_; }
    int textureLocation() const { return textureLocation_; }
    /// The key under which the program cache holds it (empty when not cached).
    const std::string& key() const { return key_; }

    /// Uploads values to a uniform of this program (which must be in use, as it is in uniform callbacks).
    static void setUniformFloat(int location, float value);
    static void setUniformVec2(int location, float x, float y);
    static void setUniformVec3(int location, float x, float y, float z);
    static void setUniformVec4(int location, const float* values);
    static void setUniformInt(int location, int value);
    /// Uploads `count` 3x3 matrices (9 floats each, no transpose).
    static void setUniformMat3(int location, const float* values, int count = 1);
    /// Uploads `count` 4x4 matrices (16 floats each, no transpose).
    static void setUniformMat4(int location, const float* values, int count = 1);

  private:
    friend class GLProgramCache;
    explicit GLProgram(unsigned program);
    void readUniforms();
    /// Compiles and links again from the sources kept (where the context can be lost).
    void restoreGL() override;

    unsigned program_ = 0;
    std::string vertexSource_, fragmentSource_; // kept only where the context can be lost
    std::string key_;
    int mvpLocation_ = -1, projectionLocation_ = -1, textureLocation_ = -1;
    std::unordered_map<std::string, Uniform> uniforms_;
};

/// Fixed attribute slots of every program.
enum VertexAttrib : unsigned { kAttribPosition = 0, kAttribColor = 1, kAttribTexCoord = 2 };

} // namespace bl
