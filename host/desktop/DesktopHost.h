#pragma once
// The desktop program around the game: options, folders and services, then
// the frame loop in a window (the mouse as the finger, Escape or Backspace as
// the back key, minimising as going to the background) or headless, with the
// automation script played frame by frame.

#include "Options.h"

#include <filesystem>
#include <functional>

namespace host {

class DesktopServices;
class GameSession;
class ScriptRunner;

class DesktopHost {
  public:
    /// Exit statuses of the program.
    enum Status { kOk = 0, kScriptFailed = 1, kBadOptions = 2, kCannotStart = 3 };

    DesktopHost(Options options, std::filesystem::path programDir);

    /// Runs the game that entry creates until it ends; returns the exit status.
    int run(const std::function<void()>& entry);

  private:
    bool handleWindowEvents(GameSession& session);
    void pace(double frameStartSeconds) const;

    Options options_;
    std::filesystem::path programDir_;
};

} // namespace host
