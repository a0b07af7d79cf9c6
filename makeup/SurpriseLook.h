#pragma once
// A random make-up look: every make-up category gets an item its lists offer
// (earrings and necklace possibly none, lashes a pair of one mascara) and a
// tint the slider could give it, from the game's random source.

namespace makeup {

/// Writes a random look for the make-up studio's categories into the look state.
void surpriseLook();

} // namespace makeup
