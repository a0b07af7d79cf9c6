#pragma once
// The pointing hand that invites the player to try the hue slider, shared by
// both studios through the look state's HandDisplay and Hand.

namespace bl {
class Node;
class Sprite;
} // namespace bl

namespace studio {

/// While HandDisplay is set: adds the bobbing hand at the top right of the slider's box to the scene
/// (z 30), stores it in the look state's Hand and returns it; otherwise returns null.
bl::Sprite* addHandHint(bl::Node* scene, bl::Node* slider, float fx);

} // namespace studio
