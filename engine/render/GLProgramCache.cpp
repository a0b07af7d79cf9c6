/*
 * Keeps GL programs alive by key and builds the default sprite program on demand. Entries belong
 * to one GL context, so removeAllPrograms has to run before a new context asks for programs.
 */
#include "render/GLProgramCache.h"

#include "render/GLProgram.h"

namespace bl {

GLProgramCache& GLProgramCache::instance() {
    // Never destroyed at exit: the driver may already be gone by then.
    static auto* cache = new GLProgramCache;
    return *cache;
}

void GLProgramCache::addProgram(GLProgram* program, const std::string& key) {
    if (!program) {
        return;
    }
    program->key_ = key;
    programs_[key] = program;
}

GLProgram* GLProgramCache::programForKey(const std::string& key) const {
    auto it = programs_.find(key);
    return it == programs_.end() ? nullptr : it->second.get();
}

GLProgram* GLProgramCache::defaultProgram() {
    if (GLProgram* program = programForKey(kDefaultProgramKey)) {
        return program;
    }
    GLProgram* program = GLProgram::createWithSources(GLProgram::positionTextureColorVert(),
                                                      GLProgram::positionTextureColorFrag());
    // addProgram skips a null program, so a failed compile is not remembered and the next call
    // tries again.
    addProgram(program, kDefaultProgramKey);
    return program;
}

void GLProgramCache::removeAllPrograms() {
    programs_.clear();
}

} // namespace bl
