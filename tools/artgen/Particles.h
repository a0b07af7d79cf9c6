#pragma once
// The particle systems, written in the engine's particle property-list schema.

#include <string>
#include <string_view>

namespace artgen {

// The property list of a particle system of the manifest; empty when the name is unknown.
std::string particlePlist(std::string_view name);

} // namespace artgen
