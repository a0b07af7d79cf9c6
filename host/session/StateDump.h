#pragma once
// The state dump of the automation interface: one JSON object with the time,
// frame, running screen, look state, alerts, host calls, audio, debug log and
// the running scene's node tree.

#include <string>

namespace bl {
class Node;
class Scene;
} // namespace bl

namespace host {

/// Class name of the running screen: the type of the running scene's first child, "" when none.
std::string runningScreenName();

/// The whole state as JSON text.
std::string stateDumpJson();

/// Writes stateDumpJson() to a file (its folder is created); false with a reason on failure.
bool writeStateDump(const std::string& path, std::string& error);

} // namespace host
