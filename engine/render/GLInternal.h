#pragma once
// Private to the engine's render sources: the GL headers and a few helpers.
// Never include this from a public header.

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

namespace bl::gl {

/// True while a GL context made by GLView is alive; GL objects are freed only then.
bool contextAlive();
void setContextAlive(bool alive);
/// True where the context may be lost and given back blank (a browser's canvas): GL objects then keep
/// what they need to be made again (GLRestorable). Set by the surface before anything is made.
bool restorable();
void setRestorable(bool on);
/// Logs pending GL errors with the place they were found (debug builds only).
void checkErrors(const char* where);

} // namespace bl::gl
