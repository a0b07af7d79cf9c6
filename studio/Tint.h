#pragma once
// Re-colouring doll layers by a tint percent, shared by both studios' hue
// sliders and item applications.

#include <vector>

class HueManger;

namespace bl {
class Sprite;
} // namespace bl

namespace studio {

/// Gives every sprite the hue program for the percent from one tint object (they share its angle).
void tintSprites(HueManger* hue, const std::vector<bl::Sprite*>& sprites, float percent);

/// After a choice: the sprites show the colour of the stored percent, except that a sprite still on the
/// plain program stays plain at 0 (which looks the same). Returns the new tint object, or null if none.
HueManger* showStoredColour(const std::vector<bl::Sprite*>& sprites, float percent);

} // namespace studio
