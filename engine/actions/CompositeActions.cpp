/*
 * Composites start, advance and stop their own parts, which have no slots of their own in the
 * action manager. A part receives the parent's time minus the time at which that part began, and
 * several parts or cycles can finish in one call. Stopping a part clears its target, which Spawn
 * and the repeats use to tell whether it is still running. Any part may cause the composite itself
 * to be stopped, so after each advance target_ is checked before more state is touched.
 */
#include "actions/CompositeActions.h"

#include "base/Log.h"

#include <algorithm>

namespace bl {

namespace {

// The returned references keep the parts alive once their creators' autoreleased hold ends.
std::vector<RefPtr<FiniteTimeAction>> collect(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<RefPtr<FiniteTimeAction>> parts;
    for (FiniteTimeAction* action : actions) {
        if (action) {
            parts.emplace_back(action);
        }
    }
    return parts;
}

// Each part is copied too, because a part holds its own target and elapsed time and cannot serve
// two composites at once.
std::vector<FiniteTimeAction*> clones(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& action : actions) {
        copies.push_back(action->clone());
    }
    return copies;
}

// The reversed parts, in reverse order; empty when one of them has no reverse.
std::vector<FiniteTimeAction*> reversals(const std::vector<RefPtr<FiniteTimeAction>>& actions,
                                         bool backwards) {
    std::vector<FiniteTimeAction*> reversed;
    for (const auto& action : actions) {
        FiniteTimeAction* r = action->reverse();
        if (!r) {
            // The callers compare sizes, so an empty result means failure for a composite that has
            // parts, while an empty composite still reverses to an empty one.
            return {};
        }
        reversed.push_back(r);
    }
    if (backwards) {
        std::reverse(reversed.begin(), reversed.end());
    }
    return reversed;
}

double totalDuration(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    double sum = 0;
    for (const auto& action : actions) {
        sum += action->duration();
    }
    return sum;
}

double longestDuration(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    double longest = 0;
    for (const auto& action : actions) {
        longest = std::max(longest, action->duration());
    }
    return longest;
}

} // namespace

// --- Sequence ---

Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> actions)
    : ActionInterval(0), actions_(std::move(actions)) {
    duration_ = totalDuration(actions_);
    double start = 0;
    for (const auto& action : actions_) {
        // Parts lasting 0.5, 0 and 1 get the starts 0, 0.5 and 0.5, with a total of 1.5.
        starts_.push_back(start);
        start += action->duration();
    }
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createWithVector(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Sequence(collect(actions)));
}

Sequence* Sequence::clone() const {
    return createWithVector(clones(actions_));
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed = reversals(actions_, true);
    if (reversed.size() != actions_.size()) {
        Action::reverse();
        return nullptr;
    }
    return createWithVector(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the current part can be running: earlier ones were stopped as they finished and later
    // ones have not started.
    if (current_ < actions_.size() && currentStarted_) {
        actions_[current_]->stop();
    }
    currentStarted_ = false;
    // Moving past the end keeps a later advance from starting parts on a null target.
    current_ = actions_.size();
    ActionInterval::stop();
}

void Sequence::advanceTo(double time) {
    elapsed_ = time;
    Node* target = target_;
    while (current_ < actions_.size()) {
        FiniteTimeAction* part = actions_[current_].get();
        if (!currentStarted_) {
            part->startWithTarget(target);
            currentStarted_ = true;
        }
        // With parts of 0.5 and 1, time 0.6 finishes the first, and the loop then starts the
        // second and gives it 0.1 in the same call.
        part->advanceTo(time - starts_[current_]);
        if (!target_) {
            return; // a part stopped this sequence (its node was cleaned up)
        }
        if (!part->isDone()) {
            break;
        }
        part->stop();
        ++current_;
        currentStarted_ = false;
    }
    // An empty sequence is done on its first advance.
    done_ = current_ >= actions_.size();
}

// Lets a parent or an ease drive the sequence by progress. Parts already passed are not revisited
// if t goes back.
void Sequence::update(float t) {
    advanceTo(static_cast<double>(t) * duration_);
}

// --- Spawn ---

Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> actions)
    : ActionInterval(0), actions_(std::move(actions)) {
    duration_ = longestDuration(actions_);
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createWithVector(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Spawn(collect(actions)));
}

Spawn* Spawn::clone() const {
    return createWithVector(clones(actions_));
}

Spawn* Spawn::reverse() const {
    // The order is kept, since all parts start together.
    std::vector<FiniteTimeAction*> reversed = reversals(actions_, false);
    if (reversed.size() != actions_.size()) {
        Action::reverse();
        return nullptr;
    }
    return createWithVector(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Every part starts here, so from now on a null target marks one that has finished.
    for (const auto& action : actions_) {
        action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (const auto& action : actions_) {
        if (action->target()) {
            action->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::advanceTo(double time) {
    elapsed_ = time;
    bool allDone = true;
    for (const auto& action : actions_) {
        if (!action->target()) {
            continue; // finished earlier
        }
        action->advanceTo(time);
        // By now stop() has also stopped the other parts, so there is nothing left to advance.
        if (!target_) {
            return;
        }
        if (action->isDone()) {
            // Clears the part's target, so later calls skip it while longer parts go on.
            action->stop();
        } else {
            allDone = false;
        }
    }
    done_ = allDone;
}

void Spawn::update(float t) {
    advanceTo(static_cast<double>(t) * duration_);
}

// --- Repeat ---

Repeat::Repeat(FiniteTimeAction* action, unsigned times) : ActionInterval(0), inner_(action), times_(times) {
    // Four rounds of a 0.25 action last 1 second; zero times gives duration 0.
    duration_ = action->duration() * times;
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        logf(LogLevel::Warning, "Repeat: no action");
        return nullptr;
    }
    return autoreleased(new Repeat(action, times));
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

Repeat* Repeat::reverse() const {
    // A null result needs no log line here, as the inner reverse has dealt with it.
    FiniteTimeAction* reversed = inner_->reverse();
    return reversed ? create(reversed, times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    cycle_ = 0;
    cycleStart_ = 0;
    // With zero times the inner action is never started, and the first advance reports done.
    if (times_ > 0) {
        inner_->startWithTarget(target);
    }
}

void Repeat::stop() {
    if (inner_->target()) {
        inner_->stop();
    }
    ActionInterval::stop();
}

void Repeat::advanceTo(double time) {
    elapsed_ = time;
    Node* target = target_;
    // Catches up on every cycle that fits: with an inner duration of 0.5, time 1.2 finishes two
    // and gives the third 0.2. An instant inner action runs all its times in one call.
    while (cycle_ < times_) {
        inner_->advanceTo(time - cycleStart_);
        if (!target_) {
            return;
        }
        if (!inner_->isDone()) {
            break;
        }
        inner_->stop();
        ++cycle_;
        // Adds the nominal length rather than the time reached, so overshoot passes to the next
        // cycle.
        cycleStart_ += inner_->duration();
        // After the last cycle the inner action stays stopped, so stop() does not stop it again.
        if (cycle_ < times_) {
            inner_->startWithTarget(target);
        }
    }
    done_ = cycle_ >= times_;
}

void Repeat::update(float t) {
    advanceTo(static_cast<double>(t) * duration_);
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) {
        logf(LogLevel::Warning, "RepeatForever: no action");
        return nullptr;
    }
    return autoreleased(new RepeatForever(action));
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* reversed = inner_->reverse();
    return reversed ? create(reversed) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    cycleStart_ = 0;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_->target()) {
        inner_->stop();
    }
    Action::stop();
}

// Works on accumulated time like Repeat, but isDone() stays false, so only a removal or stop ends
// it. With an inner duration of 0.5, reaching 0.7 ends one cycle and gives the next 0.2 in the
// same step.
void RepeatForever::step(double dt) {
    elapsed_ += dt;
    Node* target = target_;
    for (;;) {
        inner_->advanceTo(elapsed_ - cycleStart_);
        if (!target_) {
            return;
        }
        if (!inner_->isDone()) {
            return;
        }
        inner_->stop();
        // Restarting resets the inner action's elapsed time but not its duration, so the length is
        // the same for each cycle.
        double length = inner_->duration();
        cycleStart_ += length;
        inner_->startWithTarget(target);
        // Without this exit an inner action of length 0 would finish on every pass and the loop
        // would not end.
        if (length <= FiniteTimeAction::kTimeTolerance) {
            return; // an instant loop runs once per frame
        }
    }
}

} // namespace bl
