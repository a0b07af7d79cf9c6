#pragma once
// Plays a script against the running game, frame by frame: input and host
// callbacks before a frame runs, shots and dumps once it is drawn.

#include "Script.h"

#include <optional>
#include <string>

namespace host {

enum class TouchPhase { Began, Moved, Ended };

/// What a script acts on; the host loop implements it.
class ScriptTarget {
  public:
    virtual ~ScriptTarget() = default;
    /// One touch event at a point of the 768 x 1024 design space.
    virtual void touch(TouchPhase phase, float designX, float designY) = 0;
    /// The back key, pressed and released.
    virtual void backKey() = 0;
    virtual void hostUnzip(bool ok) = 0;
    virtual void hostImage(bool ok) = 0;
    virtual void hostScale(float ratio) = 0;
    /// The app leaves the screen (the game's clock stops until it comes back) / comes back.
    virtual void appBackground() = 0;
    virtual void appForeground() = 0;
    /// Class name of the running screen, "" when none.
    virtual std::string runningScreen() = 0;
    /// Writes the frame just drawn as PNG; false with a reason on failure.
    virtual bool shot(const std::string& path, std::string& error) = 0;
    /// Writes the state dump; false with a reason on failure.
    virtual bool dump(const std::string& path, std::string& error) = 0;
};

/// A script's time: the game's clock, and the wall clock while the game is in the background (its clock
/// stands still there), so that the lines after `app background` still come due and waits still time out.
class ScriptClock {
  public:
    /// Script time in seconds, given the game's time, the wall clock's and whether the game is in the
    /// background now (the wall time since the last call is then counted).
    double now(double gameSeconds, double wallSeconds, bool inBackground);

  private:
    double background_ = 0; // wall seconds spent in the background
    std::optional<double> lastWall_;
};

class ScriptRunner {
  public:
    enum class State { Running, Finished, Failed };

    ScriptRunner(Script script, ScriptTarget& target) : script_(std::move(script)), target_(target) {}

    /// Runs what is due before the frame that starts at script time now (seconds, ScriptClock).
    void beforeFrame(double now);
    /// Runs the shots and dumps due in the frame just drawn.
    void afterFrame();

    State state() const { return state_; }
    /// Why the run failed.
    const std::string& failure() const { return failure_; }

  private:
    double dueTime(const ScriptCommand& cmd) const { return cmd.relative ? base_ + cmd.time : cmd.time; }
    bool continueGesture(double now);
    // Starts cmd; false when the commands after it must wait for a later frame.
    bool start(const ScriptCommand& cmd, double now);
    void fail(const ScriptCommand& cmd, const std::string& why);
    void finishIfDone();

    Script script_;
    ScriptTarget& target_;
    size_t next_ = 0; // the next command to start
    double base_ = 0; // the time relative lines count from
    State state_ = State::Running;
    std::string failure_;

    // A gesture that spans frames: a tap's release, a drag's moves, a wait, an output after drawing.
    const ScriptCommand* active_ = nullptr;
    double activeSince_ = 0;
};

} // namespace host
