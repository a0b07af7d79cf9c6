#include "render/GLProgram.h"

#include "base/Log.h"
#include "render/GLInternal.h"

#include <vector>

namespace bl {

namespace {

// Counts programs that linked; failed attempts leave it as it is.
int compiled = 0;

// The compiler's or linker's message of a shader or program object.
std::string infoLog(GLuint object, void (*getParameter)(GLuint, GLenum, GLint*),
                    void (*getLog)(GLuint, GLsizei, GLsizei*, GLchar*)) {
    // The length includes the terminating zero, which the c_str below cuts off again; it is 0 when
    // there is no message.
    GLint length = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &length);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) {
        getLog(object, length, nullptr, text.data());
    }
    return text.c_str();
}

GLuint compile(GLenum kind, const std::string& source) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        logf(LogLevel::Error, "%s shader does not compile: %s",
             kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
             infoLog(shader, glGetShaderiv, glGetShaderInfoLog).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The vertex shader of the default programs: position times one matrix, texture coordinate and colour
// passed on.
std::string positionTextureColorVertex(const std::string& matrix) {
    // The matrix name goes in twice, at its declaration and in the product, so "u_P" yields the
    // same shader reading u_P instead of u_MVP.
    return R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 )" +
           matrix +
           R"(;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif
void main() {
    gl_Position = )" +
           matrix + R"( * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";
}

} // namespace

const char* GLProgram::positionTextureColorVert() {
    // Static, because the returned pointer has to outlive the call.
    static const std::string source = positionTextureColorVertex("u_MVP");
    return source.c_str();
}

const char* GLProgram::positionTextureColorNoMVPVert() {
    static const std::string source = positionTextureColorVertex("u_P");
    return source.c_str();
}

const char* GLProgram::positionTextureColorFrag() {
    return R"(#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";
}

int GLProgram::compileCount() {
    return compiled;
}

namespace {

// A linked program of the engine's attribute layout, or 0 (with a log line).
GLuint link(const std::string& vertexSource, const std::string& fragmentSource) {
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = vertex ? compile(GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (!fragment) {
        glDeleteShader(vertex);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, kAttribPosition, "a_position");
    glBindAttribLocation(program, kAttribColor, "a_color");
    glBindAttribLocation(program, kAttribTexCoord, "a_texCoord");
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        logf(LogLevel::Error, "shader program does not link: %s",
             infoLog(program, glGetProgramiv, glGetProgramInfoLog).c_str());
        glDeleteProgram(program);
        return 0;
    }
    ++compiled;
    return program;
}

} // namespace

GLProgram* GLProgram::createWithSources(const std::string& vertexSource, const std::string& fragmentSource) {
    const GLuint program = link(vertexSource, fragmentSource);
    if (!program) {
        return nullptr;
    }
    auto* made = new GLProgram(program);
    if (gl::restorable()) {
        made->vertexSource_ = vertexSource;
        made->fragmentSource_ = fragmentSource;
    }
    return autoreleased(made);
}

GLProgram::GLProgram(unsigned program) : GLRestorable(Kind::Program), program_(program) {
    readUniforms();
}

void GLProgram::restoreGL() {
    program_ = link(vertexSource_, fragmentSource_);
    readUniforms();
}

GLProgram::~GLProgram() {
    // Without a context the GL name is already gone with it, and no GL call may be made.
    if (gl::contextAlive()) {
        glDeleteProgram(program_);
    }
}

void GLProgram::readUniforms() {
    uniforms_.clear();
    GLint count = 0, maxLength = 0;
    glGetProgramiv(program_, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program_, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    std::vector<char> name(static_cast<size_t>(maxLength) + 1);
    for (GLint i = 0; i < count; ++i) {
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program_, static_cast<GLuint>(i), maxLength, nullptr, &size, &type, name.data());
        Uniform uniform;
        uniform.name = name.data();
        // Arrays report "name[0]"; look them up by their bare name.
        if (size_t bracket = uniform.name.find('['); bracket != std::string::npos) {
            uniform.name.resize(bracket);
        }
        uniform.location = glGetUniformLocation(program_, name.data());
        uniform.type = type;
        uniform.size = size;
        uniforms_[uniform.name] = uniform;
    }
    mvpLocation_ = uniformLocation("u_MVP");
    projectionLocation_ = uniformLocation("u_P");
    textureLocation_ = uniformLocation("u_texture");
}

int GLProgram::uniformLocation(const std::string& name) const {
    const Uniform* u = uniform(name);
    return u ? u->location : -1;
}

const Uniform* GLProgram::uniform(const std::string& name) const {
    auto it = uniforms_.find(name);
    return it == uniforms_.end() ? nullptr : &it->second;
}

void GLProgram::setUniformFloat(int location, float value) {
    // GL ignores location -1, so a uniform the program lacks can be set without a check.
    glUniform1f(location, value);
}

void GLProgram::setUniformVec2(int location, float x, float y) {
    glUniform2f(location, x, y);
}

void GLProgram::setUniformVec3(int location, float x, float y, float z) {
    glUniform3f(location, x, y, z);
}

void GLProgram::setUniformVec4(int location, const float* values) {
    glUniform4fv(location, 1, values);
}

void GLProgram::setUniformInt(int location, int value) {
    glUniform1i(location, value);
}

void GLProgram::setUniformMat3(int location, const float* values, int count) {
    glUniformMatrix3fv(location, count, GL_FALSE, values);
}

void GLProgram::setUniformMat4(int location, const float* values, int count) {
    glUniformMatrix4fv(location, count, GL_FALSE, values);
}

} // namespace bl
