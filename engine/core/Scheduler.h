#pragma once
// Time-driven calls: per-frame updates of nodes and keyed timers (one-shot or
// repeating) of any target. Everything counts game time from the moment it was
// scheduled, and a paused target's time stands still.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace bl {

class Node;

class Scheduler {
  public:
    using Callback = std::function<void(float)>;
    /// Repeat count of a timer that runs until it is unscheduled.
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Calls target->update(dt) every frame, lower priorities first, equal ones in order of scheduling.
    /// paused pauses the whole target.
    void scheduleUpdate(Node* target, int priority, bool paused);
    /// Stops the per-frame update of a target.
    void unscheduleUpdate(const Node* target);
    /// True when the target has a per-frame update.
    bool isUpdateScheduled(const Node* target) const;

    /// Calls fn after delay (or, without delay, after interval), then every interval seconds, repeat more
    /// times (kRepeatForever: until unscheduled). An interval of 0 calls once per frame. A key that is
    /// pending for the target is replaced and starts over. paused pauses the whole target.
    void schedule(Callback fn, const void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    /// Calls fn once, delay seconds from now (a pending key is replaced and starts over).
    void scheduleOnce(Callback fn, const void* target, float delay, bool paused, const std::string& key);
    /// Drops a pending timer.
    void unschedule(const std::string& key, const void* target);
    /// True while the target has a pending timer with this key.
    bool isScheduled(const std::string& key, const void* target) const;
    /// Drops the timers and the update of a target and forgets its pause.
    void unscheduleAllForTarget(const void* target);
    /// Drops everything.
    void unscheduleAll();

    /// Freezes the target's update and timers.
    void pauseTarget(const void* target);
    /// Lets the target's time run again from now.
    void resumeTarget(const void* target);
    /// True while the target is paused.
    bool isTargetPaused(const void* target) const;

    /// Advances to game time now: per-frame updates, then due timers in order of their due time.
    void update(double now);
    /// Sets the game time that timers and updates scheduled from now on count from; the director calls it
    /// when a frame starts, so what input starts counts from that frame's time.
    void setTime(double now) { now_ = now; }
    /// The current game time.
    double now() const { return now_; }
    /// Drops everything and sets the time back to 0.
    void reset();
    /// While held, timers count on but none fires; those that came due fire, in order, at the first
    /// update after.
    void setTimersHeld(bool held) { timersHeld_ = held; }

  private:
    struct UpdateEntry {
        Node* target;
        int priority;
        double lastTime;
        bool paused;
        bool removed;
    };
    struct Timer;

    void runUpdates();
    void runTimers();
    Timer* nextDueTimer() const;
    void fire(Timer& timer);
    void sweep();
    void insertUpdate(const UpdateEntry& entry);
    /// Marks the target's updates and timers paused or running.
    void setPaused(const void* target, bool paused);

    double now_ = 0;
    bool updating_ = false;
    bool timersHeld_ = false;
    std::vector<UpdateEntry> updates_;
    std::vector<UpdateEntry> pendingUpdates_;
    std::vector<std::unique_ptr<Timer>> timers_;
    std::unordered_set<const void*> pausedTargets_;
};

} // namespace bl
