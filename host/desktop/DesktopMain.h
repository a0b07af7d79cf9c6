#pragma once
// The whole desktop program for a game entry: the brisolane executable, and
// the test programs that run the host around a small test game.

#include <functional>

namespace host {

/// Parses the command line and runs the game that entry creates; returns the exit status.
int desktopMain(int argc, char** argv, const std::function<void()>& entry);

} // namespace host
