#pragma once
// Shrinks a failing event list to a small one that still breaks the same rule
// (delta debugging: drop ever smaller chunks while the failure stays).

#include "Events.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace monkey {

/// True when the events still break the rule.
using StillFails = std::function<bool(const std::vector<Event>&)>;

/// The smallest list found within the time allowed; events keep their frames.
std::vector<Event> shrink(std::vector<Event> events, const StillFails& stillFails,
                          std::chrono::seconds allowed);

} // namespace monkey
