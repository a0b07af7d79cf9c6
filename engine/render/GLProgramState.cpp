#include "render/GLProgramState.h"

#include "base/Log.h"
#include "render/GLProgramCache.h"

#include <cstring>

namespace bl {

namespace {
RefPtr<GLProgramState>& sharedDefault() {
    // Never destroyed, so its program is not released during exit.
    static auto* state = new RefPtr<GLProgramState>;
    return *state;
}
} // namespace

GLProgramState* GLProgramState::create(GLProgram* program) {
    if (!program) {
        return nullptr;
    }
    return autoreleased(new GLProgramState(program));
}

GLProgramState* GLProgramState::defaultState() {
    RefPtr<GLProgramState>& state = sharedDefault();
    if (!state) {
        GLProgram* program = GLProgramCache::instance().defaultProgram();
        if (!program) {
            return nullptr;
        }
        auto* created = new GLProgramState(program);
        state = RefPtr<GLProgramState>(created);
        // The holder took its own reference, so the one from new is given up here.
        created->release();
    }
    return state.get();
}

void GLProgramState::releaseDefaultState() {
    // The next defaultState asks the program cache again, so the cache must be emptied too before
    // a new context is used.
    sharedDefault() = RefPtr<GLProgramState>();
}

GLProgramState::Value* GLProgramState::slot(const std::string& name) {
    // The returned pointer goes into values_ and holds only until another entry is added. Each
    // name has one entry, so a second set replaces value and kind instead of uploading twice.
    for (Value& value : values_) {
        if (value.uniform.name == name) {
            return &value;
        }
    }
    const Uniform* uniform = program_->uniform(name);
    if (!uniform) {
        logf(LogLevel::Warning, "program %s has no active uniform '%s'", program_->key().c_str(),
             name.c_str());
        return nullptr;
    }
    Value value;
    value.uniform = *uniform;
    values_.push_back(std::move(value));
    return &values_.back();
}

void GLProgramState::setUniformFloat(const std::string& name, float value) {
    if (Value* v = slot(name)) {
        v->kind = Kind::Float;
        v->data[0] = value;
    }
}

void GLProgramState::setUniformInt(const std::string& name, int value) {
    if (Value* v = slot(name)) {
        v->kind = Kind::Int;
        v->integer = value;
    }
}

void GLProgramState::setUniformVec2(const std::string& name, Vec2 value) {
    if (Value* v = slot(name)) {
        v->kind = Kind::Vec2;
        v->data[0] = value.x;
        v->data[1] = value.y;
    }
}

void GLProgramState::setUniformVec4(const std::string& name, const float values[4]) {
    if (Value* v = slot(name)) {
        v->kind = Kind::Vec4;
        std::memcpy(v->data, values, 4 * sizeof(float));
    }
}

void GLProgramState::setUniformMat3(const std::string& name, const float values[9]) {
    if (Value* v = slot(name)) {
        v->kind = Kind::Mat3;
        std::memcpy(v->data, values, 9 * sizeof(float));
    }
}

void GLProgramState::setUniformCallback(const std::string& name, UniformCallback callback) {
    if (Value* v = slot(name)) {
        v->kind = Kind::Callback;
        v->callback = std::move(callback);
    }
}

void GLProgramState::retainOwner(Ref* owner) {
    if (owner) {
        owners_.emplace_back(owner);
    }
}

void GLProgramState::restoreGL() {
    for (Value& value : values_) {
        const Uniform* uniform = program_->uniform(value.uniform.name);
        value.uniform.location = uniform ? uniform->location : -1;
    }
}

void GLProgramState::applyUniforms() {
    // Callbacks must not set a new name on this state, as that would grow values_ during the walk.
    for (Value& v : values_) {
        switch (v.kind) {
        case Kind::Float:
            GLProgram::setUniformFloat(v.uniform.location, v.data[0]);
            break;
        case Kind::Int:
            GLProgram::setUniformInt(v.uniform.location, v.integer);
            break;
        case Kind::Vec2:
            GLProgram::setUniformVec2(v.uniform.location, v.data[0], v.data[1]);
            break;
        case Kind::Vec4:
            GLProgram::setUniformVec4(v.uniform.location, v.data);
            break;
        case Kind::Mat3:
            GLProgram::setUniformMat3(v.uniform.location, v.data, 1);
            break;
        case Kind::Callback:
            // Calling an empty std::function would throw.
            if (v.callback) {
                v.callback(program_.get(), &v.uniform);
            }
            break;
        }
    }
}

} // namespace bl
