#pragma once
// The engine's GL objects that can be made again after the context was lost (a base of Texture2D,
// GLProgram and the like; not for the game).
// A browser may take the context away (memory pressure, a phone back from the background) and give a
// blank one back; only there are objects registered (gl::restorable()), so other builds keep nothing
// extra.

#include <cstdint>

namespace bl {

class GLRestorable {
  public:
    /// Kinds in the order they are made again: what a later kind uses is back before it.
    enum class Kind : uint8_t { Texture, Program, ProgramState, RenderTarget, Renderer };

    GLRestorable(const GLRestorable&) = delete;
    GLRestorable& operator=(const GLRestorable&) = delete;

    /// Makes every registered object again in the new context, kind by kind.
    static void restoreAll();

  protected:
    /// Registers the object when GL objects are restorable.
    explicit GLRestorable(Kind kind);
    virtual ~GLRestorable();
    /// Makes the object's GL side again; the old names are gone with the lost context.
    virtual void restoreGL() = 0;

  private:
    Kind kind_;
    bool registered_ = false;
};

} // namespace bl
