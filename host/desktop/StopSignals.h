#pragma once
// The termination requests a desktop program gets from outside (SIGTERM, SIGINT, SIGHUP), caught the
// same way with or without a window, so that a run cut short says so in its exit status.

namespace host {

class StopSignals {
  public:
    /// Catches the signals from now on; SDL then leaves them to us.
    static void install();
    /// True once one of them has arrived.
    static bool requested();
};

} // namespace host
