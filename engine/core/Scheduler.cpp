#include "core/Scheduler.h"

#include "base/Math.h"
#include "core/Node.h"

#include <algorithm>

namespace bl {

namespace {
// Accumulated frame times that fall this short of a delay still count as reaching it.
constexpr double kTimeTolerance = 1e-4;
// Intervals shorter than this run once per frame rather than many times.
constexpr double kShortestInterval = 1e-6;
} // namespace

// schedule() fills the fields up to lastTime in this order, so reordering them changes what it
// sets.
struct Scheduler::Timer {
    const void* target;
    std::string key;
    Callback fn;
    double interval;
    double delay;
    unsigned remaining; // calls left after the next one
    double lastTime;
    double elapsed = 0;
    bool fired = false;
    bool paused = false;
    bool removed = false;

    // The delay applies to the first call only; with a delay of 2 and an interval of 1, calls come
    // after 2, 3 and 4 seconds.
    double threshold() const { return !fired && delay > 0 ? delay : interval; }
    // Requiring some elapsed time keeps a timer scheduled during a tick, or an every-frame timer
    // that has just fired, from running in the same tick.
    bool isDue() const { return elapsed > 0 && elapsed >= threshold() - kTimeTolerance; }
    // At time 10 with 2.5 elapsed and a threshold of 2, the call was due at 9.5.
    double dueTime(double now) const { return now - (elapsed - threshold()); }
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
    if (paused) {
        pauseTarget(target);
    }
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (UpdateEntry& entry : *list) {
            if (entry.target == target && !entry.removed) {
                // The same priority keeps the entry and the time it counts from; another priority
                // replaces it.
                if (entry.priority == priority) {
                    return;
                }
                entry.removed = true;
            }
        }
    }
    UpdateEntry entry{target, priority, now_, isTargetPaused(target), false};
    // Inserting now would shift the entries that runUpdates() is walking.
    if (updating_) {
        pendingUpdates_.push_back(entry);
    } else {
        sweep();
        insertUpdate(entry);
    }
}

void Scheduler::insertUpdate(const UpdateEntry& entry) {
    auto at = std::upper_bound(updates_.begin(), updates_.end(), entry.priority,
                               [](int priority, const UpdateEntry& e) { return priority < e.priority; });
    updates_.insert(at, entry);
}

void Scheduler::unscheduleUpdate(const Node* target) {
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (UpdateEntry& entry : *list) {
            if (entry.target == target) {
                entry.removed = true;
            }
        }
    }
    if (!updating_) {
        sweep();
    }
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    for (const auto* list : {&updates_, &pendingUpdates_}) {
        for (const UpdateEntry& entry : *list) {
            if (entry.target == target && !entry.removed) {
                return true;
            }
        }
    }
    return false;
}

void Scheduler::schedule(Callback fn, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (paused) {
        pauseTarget(target);
    }
    for (auto& timer : timers_) {
        if (timer->target == target && timer->key == key && !timer->removed) {
            timer->removed = true;
        }
    }
    double step = interval > 0 ? exactSeconds(interval) : 0;
    // A repeat of 0 means one call; negative intervals and delays count as 0.
    auto timer =
        std::make_unique<Timer>(Timer{target, key, std::move(fn), step < kShortestInterval ? 0 : step,
                                      delay > 0 ? exactSeconds(delay) : 0, repeat, now_});
    timer->paused = isTargetPaused(target);
    timers_.push_back(std::move(timer));
    if (!updating_) {
        sweep();
    }
}

void Scheduler::scheduleOnce(Callback fn, const void* target, float delay, bool paused,
                             const std::string& key) {
    schedule(std::move(fn), target, 0, 0, delay, paused, key);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    for (auto& timer : timers_) {
        if (timer->target == target && timer->key == key) {
            timer->removed = true;
        }
    }
    if (!updating_) {
        sweep();
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    for (const auto& timer : timers_) {
        if (timer->target == target && timer->key == key && !timer->removed) {
            return true;
        }
    }
    return false;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto& timer : timers_) {
        if (timer->target == target) {
            timer->removed = true;
        }
    }
    // This call also sweeps the timers flagged above when no tick is running. The cast pointer is
    // only compared with entries, not followed.
    unscheduleUpdate(static_cast<const Node*>(target));
    pausedTargets_.erase(target);
}

void Scheduler::unscheduleAll() {
    for (auto& timer : timers_) {
        timer->removed = true;
    }
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (UpdateEntry& entry : *list) {
            entry.removed = true;
        }
    }
    pausedTargets_.clear();
    if (!updating_) {
        sweep();
    }
}

void Scheduler::pauseTarget(const void* target) {
    if (pausedTargets_.insert(target).second) {
        setPaused(target, true);
    }
}

void Scheduler::resumeTarget(const void* target) {
    // A target that is not paused is left alone; resetting its lastTime in the middle of a tick
    // would lose the time it has yet to count.
    if (pausedTargets_.erase(target) != 0) {
        setPaused(target, false);
    }
}

void Scheduler::setPaused(const void* target, bool paused) {
    // A resumed update or timer counts from now: the paused time does not count.
    auto mark = [&](auto& item) {
        item.paused = paused;
        if (!paused) {
            item.lastTime = now_;
        }
    };
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (UpdateEntry& entry : *list) {
            if (entry.target == target) {
                mark(entry);
            }
        }
    }
    for (auto& timer : timers_) {
        if (timer->target == target) {
            mark(*timer);
        }
    }
}

bool Scheduler::isTargetPaused(const void* target) const {
    return pausedTargets_.count(target) != 0;
}

void Scheduler::update(double now) {
    now_ = now;
    updating_ = true;
    runUpdates();
    runTimers();
    updating_ = false;
    sweep();
}

void Scheduler::runUpdates() {
    // Entries scheduled meanwhile wait in pendingUpdates_, so updates_ keeps its size during the loop.
    for (size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry& entry = updates_[i];
        double dt = now_ - entry.lastTime;
        // An entry resumed earlier in this tick has a dt of 0 and waits for the next one.
        if (entry.removed || entry.paused || dt <= 0) {
            continue;
        }
        entry.lastTime = now_;
        // Keeps the node alive if its update() drops the last other reference.
        RefPtr<Node> hold(entry.target);
        entry.target->update(static_cast<float>(dt));
    }
}

void Scheduler::runTimers() {
    for (auto& timer : timers_) {
        if (!timer->removed && !timer->paused) {
            timer->elapsed += now_ - timer->lastTime;
            timer->lastTime = now_;
        }
    }
    while (Timer* timer = timersHeld_ ? nullptr : nextDueTimer()) {
        fire(*timer);
    }
}

Scheduler::Timer* Scheduler::nextDueTimer() const {
    Timer* best = nullptr;
    for (const auto& timer : timers_) {
        if (timer->removed || timer->paused || !timer->isDue()) {
            continue;
        }
        // Ties go to the timer scheduled first (the list keeps the order of scheduling).
        if (!best || timer->dueTime(now_) < best->dueTime(now_)) {
            best = timer.get();
        }
    }
    return best;
}

void Scheduler::fire(Timer& timer) {
    float sinceLast = static_cast<float>(timer.elapsed);
    // Read before fired is set, which switches the threshold from delay to interval.
    double threshold = timer.threshold();
    // Carrying the remainder over keeps repeats from drifting; an early call within the tolerance
    // leaves it slightly negative.
    timer.elapsed = threshold > 0 ? timer.elapsed - threshold : 0;
    timer.fired = true;
    // Counted before the call, so the callback finds its key free on the last one. A remaining of
    // 2 gives three calls.
    if (timer.remaining == 0) {
        timer.removed = true;
    } else if (timer.remaining != kRepeatForever) {
        --timer.remaining;
    }
    // The timer object (and its function) lives until the sweep, even if the call replaces its key.
    timer.fn(sinceLast);
}

void Scheduler::sweep() {
    std::vector<std::unique_ptr<Timer>> dead;
    std::vector<std::unique_ptr<Timer>> alive;
    for (auto& timer : timers_) {
        (timer->removed ? dead : alive).push_back(std::move(timer));
    }
    timers_ = std::move(alive);
    std::erase_if(updates_, [](const UpdateEntry& e) { return e.removed; });
    // Pending entries join through a local list, so the members are consistent again before dead
    // is destroyed and released nodes call sweep() anew.
    std::vector<UpdateEntry> pending;
    pending.swap(pendingUpdates_);
    for (const UpdateEntry& entry : pending) {
        if (!entry.removed) {
            insertUpdate(entry);
        }
    }
    // dead is destroyed last: a callback's captures may release nodes, which unschedule themselves.
}

void Scheduler::reset() {
    unscheduleAll();
    now_ = 0;
    timersHeld_ = false;
}

} // namespace bl
