#pragma once
// A program together with the uniform values and per-uniform callbacks that
// a node draws with. The renderer applies it before every draw call.

#include "base/Math.h"
#include "base/Ref.h"
#include "render/GLProgram.h"
#include "render/GLRestorable.h"

#include <functional>
#include <string>
#include <vector>

namespace bl {

class GLProgramState : public Ref, private GLRestorable {
  public:
    using UniformCallback = std::function<void(GLProgram*, Uniform*)>;

    /// A new state for the program (null program gives null).
    static GLProgramState* create(GLProgram* program);
    /// The shared state of the default sprite program; shared so that plain sprites batch together.
    static GLProgramState* defaultState();
    /// Drops the shared default state (when the GL context goes away).
    static void releaseDefaultState();

    GLProgram* program() const { return program_.get(); }
    /// Key of the program in the program cache (empty when not cached).
    const std::string& programKey() const { return program_->key(); }

    /// Uniform values by name, uploaded at every draw with this state.
    void setUniformFloat(const std::string& name, float value);
    void setUniformInt(const std::string& name, int value);
    void setUniformVec2(const std::string& name, Vec2 value);
    void setUniformVec4(const std::string& name, const float values[4]);
    /// A 3x3 matrix, 9 floats, uploaded without transpose.
    void setUniformMat3(const std::string& name, const float values[9]);
    /// A callback that uploads the uniform itself, called at every draw with the program in use.
    void setUniformCallback(const std::string& name, UniformCallback callback);

    /// Keeps an object alive as long as this state (for example the owner of a callback's data).
    void retainOwner(Ref* owner);

    /// A free number shown by the state dump (for example a tint angle).
    void setDebugValue(float value) {
        debugValue_ = value;
        hasDebugValue_ = true;
    }
    float debugValue() const { return debugValue_; }
    bool hasDebugValue() const { return hasDebugValue_; }

    /// Uploads the values and runs the callbacks; the program must be in use.
    void applyUniforms();

  private:
    explicit GLProgramState(GLProgram* program)
        : GLRestorable(GLRestorable::Kind::ProgramState), program_(program) {}
    /// Takes the uniforms' locations again from the program made again.
    void restoreGL() override;

    enum class Kind { Float, Int, Vec2, Vec4, Mat3, Callback };
    struct Value {
        Uniform uniform;
        Kind kind = Kind::Float;
        float data[9] = {};
        int integer = 0;
        UniformCallback callback;
    };
    Value* slot(const std::string& name);

    RefPtr<GLProgram> program_;
    std::vector<Value> values_;
    std::vector<RefPtr<Ref>> owners_;
    float debugValue_ = 0;
    bool hasDebugValue_ = false;
};

} // namespace bl
