#include "ScriptRunner.h"

#include <algorithm>

namespace host {

namespace {

constexpr double kTimeSlack = 1e-6;

} // namespace

double ScriptClock::now(double gameSeconds, double wallSeconds, bool inBackground) {
    // What sent the game away (a script line, the window) did so just after the last call: the time since
    // then passed in the background when the game is there now.
    if (inBackground && lastWall_) {
        background_ += wallSeconds - *lastWall_;
    }
    lastWall_ = wallSeconds;
    return gameSeconds + background_;
}

void ScriptRunner::fail(const ScriptCommand& cmd, const std::string& why) {
    state_ = State::Failed;
    failure_ = "script line " + std::to_string(cmd.line) + ": " + why;
    active_ = nullptr;
}

void ScriptRunner::finishIfDone() {
    if (state_ == State::Running && !active_ && next_ >= script_.commands().size()) {
        state_ = State::Finished;
    }
}

// Moves the active gesture on by one frame; true once it is over.
bool ScriptRunner::continueGesture(double now) {
    const ScriptCommand& cmd = *active_;
    const auto& n = cmd.numbers;
    switch (cmd.kind) {
    case CommandKind::Tap:
        target_.touch(TouchPhase::Ended, n[0], n[1]);
        break;
    case CommandKind::Drag: {
        // A drag from 0,0 to 100,50 over 2 seconds that began at 1.0 has progress 0.25 when now is
        // 1.5, which moves the touch to 25,12.5. A drag of zero seconds goes straight to its end.
        const double seconds = n[4];
        // Frame times are sums of 1/60: a hair below the end counts as the end.
        const double progress = seconds > 0 ? (now - activeSince_) / seconds : 1.0;
        const double t = progress > 1.0 - kTimeSlack ? 1.0 : progress;
        const float x = float(n[0] + (n[2] - n[0]) * t);
        const float y = float(n[1] + (n[3] - n[1]) * t);
        target_.touch(TouchPhase::Moved, x, y);
        if (t < 1.0) {
            return false;
        }
        target_.touch(TouchPhase::Ended, n[2], n[3]);
        break;
    }
    case CommandKind::WaitScene:
        if (target_.runningScreen() == cmd.text) {
            // Moves the base from the time the wait was due to the moment its screen was seen.
            base_ = now;
            break;
        }
        if (now - activeSince_ >= cmd.timeout) {
            fail(cmd, "the screen " + cmd.text + " did not come within " + std::to_string(cmd.timeout) +
                          " s (running: \"" + target_.runningScreen() + "\")");
        }
        // Also returned after a timeout, so beforeFrame() stops there and starts nothing more.
        return false;
    default:
        break;
    }
    active_ = nullptr;
    return true;
}

// Starts one command. True means it is already over and the next may start in the same frame;
// false ends the starting for this frame.
bool ScriptRunner::start(const ScriptCommand& cmd, double now) {
    const auto& n = cmd.numbers;
    // The due time is stored rather than now, so the delay until the next frame does not enter the
    // base.
    base_ = dueTime(cmd);
    switch (cmd.kind) {
    case CommandKind::Down:
        target_.touch(TouchPhase::Began, n[0], n[1]);
        return true;
    case CommandKind::Move:
        target_.touch(TouchPhase::Moved, n[0], n[1]);
        return true;
    case CommandKind::Up:
        target_.touch(TouchPhase::Ended, n[0], n[1]);
        return true;
    case CommandKind::Tap:
    case CommandKind::Drag:
        target_.touch(TouchPhase::Began, n[0], n[1]);
        break;
    case CommandKind::BackKey:
        target_.backKey();
        return true;
    case CommandKind::HostUnzip:
        target_.hostUnzip(cmd.ok);
        return true;
    case CommandKind::HostImage:
        target_.hostImage(cmd.ok);
        return true;
    case CommandKind::HostScale:
        target_.hostScale(n[0]);
        return true;
    case CommandKind::AppBackground:
        target_.appBackground();
        return true;
    case CommandKind::AppForeground:
        target_.appForeground();
        return true;
    case CommandKind::WaitScene:
        if (target_.runningScreen() == cmd.text) {
            base_ = now;
            return true;
        }
        break;
    case CommandKind::Shot:
    case CommandKind::Dump:
        break;
    case CommandKind::Quit:
        next_ = script_.commands().size();
        state_ = State::Finished;
        return false;
    }
    // Points into the command list of script_, which must not change while a command is active.
    active_ = &cmd;
    activeSince_ = now;
    return false;
}

void ScriptRunner::beforeFrame(double now) {
    if (state_ != State::Running) {
        return;
    }
    if (active_ && active_->kind != CommandKind::Shot && active_->kind != CommandKind::Dump &&
        !continueGesture(now)) {
        return;
    }
    while (state_ == State::Running && !active_ && next_ < script_.commands().size()) {
        const ScriptCommand& cmd = script_.commands()[next_];
        // A gesture that ran long delays what comes after it; the times of later lines stay.
        if (dueTime(cmd) > now + kTimeSlack) {
            break;
        }
        // Advanced before start(), so a command that stays active over several frames is not
        // started again.
        ++next_;
        if (!start(cmd, now)) {
            break;
        }
    }
    finishIfDone();
}

void ScriptRunner::afterFrame() {
    if (state_ != State::Running || !active_) {
        return;
    }
    const ScriptCommand& cmd = *active_;
    if (cmd.kind != CommandKind::Shot && cmd.kind != CommandKind::Dump) {
        return;
    }
    active_ = nullptr;
    std::string error;
    const bool written =
        cmd.kind == CommandKind::Shot ? target_.shot(cmd.text, error) : target_.dump(cmd.text, error);
    if (!written) {
        fail(cmd, error);
        return;
    }
    // A script whose last command is a shot or dump finishes here, once the output is written.
    finishIfDone();
}

} // namespace host
