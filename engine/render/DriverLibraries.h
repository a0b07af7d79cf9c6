#pragma once
// Private to the engine's render sources. Closing the GL driver unloads its libraries; what it leaves
// allocated would then show at exit as leaks of an unknown library, past the leak suppressions.

namespace bl::gl {

/// Keeps every shared library loaded now mapped for the rest of the process.
void keepLoadedLibrariesMapped();

} // namespace bl::gl
