#pragma once
// A random outfit: a dress, or a top and a bottom, and an item of every other
// category (the removable ones possibly none), each with a tint the slider
// could give it, from the game's random source.

namespace dressup {

/// Writes a random look for the dress-up studio's categories into the look state.
void surpriseLook();

} // namespace dressup
