#pragma once
// Programs by key, so each is compiled once per process. Holds the engine's
// built-in sprite program under kDefaultProgramKey.

#include "base/Ref.h"

#include <string>
#include <unordered_map>

namespace bl {

class GLProgram;

class GLProgramCache {
  public:
    /// Key of the default sprite program (texture times vertex colour).
    static constexpr const char* kDefaultProgramKey = "PositionTextureColor";

    /// The process-wide cache.
    static GLProgramCache& instance();

    /// Stores a program under a key (replacing an older one); the cache retains it.
    void addProgram(GLProgram* program, const std::string& key);
    /// The program of that key, or null.
    GLProgram* programForKey(const std::string& key) const;
    /// The default sprite program, compiled on first use.
    GLProgram* defaultProgram();
    /// Drops every program (when the GL context goes away).
    void removeAllPrograms();

  private:
    std::unordered_map<std::string, RefPtr<GLProgram>> programs_;
};

} // namespace bl
