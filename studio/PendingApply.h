#pragma once
// The half-second wait between a choice and its landing on the doll, shared by
// both studios: each category has its own pending call, so a choice is put on
// the doll as tapped, whatever the player opens or taps meanwhile.

#include <functional>

namespace bl {
class Node;
} // namespace bl

namespace studio {

/// Runs apply once on the studio after delay seconds; a call pending for the same category starts over.
void scheduleApply(bl::Node* studio, int category, float delay, std::function<void()> apply);

/// True while a call for the category is pending on the studio.
bool applyPending(const bl::Node* studio, int category);

} // namespace studio
