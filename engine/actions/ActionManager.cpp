/*
 * Keeps one entry per target with a slot for each running action, and steps the slots by the game
 * time since each was last stepped. An added action is retained and started at once, but its first
 * step comes with an update. While an update runs, removal only empties the slot and queues the
 * action, so indices and entries stay valid; sweep() then compacts the lists and releases what was
 * queued. Outside an update, removal takes effect immediately.
 */
#include "actions/ActionManager.h"

#include "actions/Action.h"
#include "base/Log.h"
#include "core/Node.h"

#include <algorithm>

namespace bl {

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

ActionManager::TargetEntry* ActionManager::entryFor(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        logf(LogLevel::Warning, "addAction: no action or no target");
        return;
    }
    if (action->target()) {
        logf(LogLevel::Warning, "addAction: the action already runs; run a clone instead");
        return;
    }
    // Passing false does not resume a target that is already paused.
    if (paused) {
        pauseTarget(target);
    }
    TargetEntry* entry = entryFor(target);
    if (!entry) {
        entries_.push_back(std::make_unique<TargetEntry>(TargetEntry{target, {}}));
        entry = entries_.back().get();
        byTarget_[target] = entry;
    }
    action->retain();
    // Counting starts at now_: added at 2.0 and updated at 2.02, the action first receives 0.02.
    // One added during an update is held back until sweep() clears its flag.
    entry->slots.push_back(Slot{action, now_, updating_});
    action->startWithTarget(target);
}

void ActionManager::removeSlot(TargetEntry& entry, size_t index) {
    Action* action = entry.slots[index].action;
    if (!action) {
        return;
    }
    // Emptied before stop(), so a nested removal cannot find the action and stop it twice.
    entry.slots[index].action = nullptr;
    action->stop();
    if (updating_) {
        removedDuringUpdate_.push_back(action);
        return;
    }
    entry.slots.erase(entry.slots.begin() + static_cast<std::ptrdiff_t>(index));
    // sweep() destroys an entry without slots, so the entry reference must not be used after this.
    if (entry.slots.empty()) {
        sweep();
    }
    action->release(); // last: releasing may destroy nodes that remove their own actions
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    // The original target is used because it survives stop(), unlike target(). An action that is
    // only a part of a composite has no slot here and is left alone.
    TargetEntry* entry = entryFor(action->originalTarget());
    if (!entry) {
        return;
    }
    for (size_t i = 0; i < entry->slots.size(); ++i) {
        if (entry->slots[i].action == action) {
            removeSlot(*entry, i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    if (TargetEntry* entry = entryFor(target)) {
        for (size_t i = 0; i < entry->slots.size(); ++i) {
            if (entry->slots[i].action && entry->slots[i].action->tag() == tag) {
                removeSlot(*entry, i);
                return;
            }
        }
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    TargetEntry* entry = entryFor(target);
    while (entry) {
        // The search restarts from the front each time: erasing shifts the indices, and during an
        // update emptied slots remain and must be skipped.
        auto it =
            std::find_if(entry->slots.begin(), entry->slots.end(), [](const Slot& s) { return s.action; });
        if (it == entry->slots.end()) {
            return;
        }
        removeSlot(*entry, static_cast<size_t>(it - entry->slots.begin()));
        entry = entryFor(target); // a sweep may have dropped the entry
    }
}

void ActionManager::removeAllActions() {
    // Targets are copied first because each removal may rebuild entries_.
    std::vector<const Node*> targets;
    for (const auto& entry : entries_) {
        targets.push_back(entry->target);
    }
    for (const Node* target : targets) {
        removeAllActionsFromTarget(target);
    }
}

Action* ActionManager::actionByTag(int tag, const Node* target) const {
    if (const TargetEntry* entry = entryFor(target)) {
        for (const Slot& slot : entry->slots) {
            if (slot.action && slot.action->tag() == tag) {
                return slot.action;
            }
        }
    }
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    const TargetEntry* entry = entryFor(target);
    if (!entry) {
        return 0;
    }
    return static_cast<size_t>(
        std::count_if(entry->slots.begin(), entry->slots.end(), [](const Slot& s) { return s.action; }));
}

void ActionManager::pauseTarget(const Node* target) {
    pausedTargets_.insert(target);
}

void ActionManager::resumeTarget(const Node* target) {
    // Resuming a target that is not paused must not touch lastTime, or the time since its last
    // step would be lost.
    if (pausedTargets_.erase(target) == 0) {
        return;
    }
    if (TargetEntry* entry = entryFor(target)) {
        for (Slot& slot : entry->slots) {
            // Time spent paused is not made up: paused at 3.0 and resumed at 10.0, the next step
            // counts from 10.0.
            slot.lastTime = now_;
        }
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    return pausedTargets_.count(target) != 0;
}

void ActionManager::update(double now) {
    now_ = now;
    updating_ = true;
    // Entries added meanwhile are appended and their actions wait for the next frame.
    for (size_t i = 0; i < entries_.size(); ++i) {
        // The reference stays valid if a step adds entries, since the vector holds pointers to
        // them.
        TargetEntry& entry = *entries_[i];
        if (!isTargetPaused(entry.target)) {
            stepTarget(entry);
        }
    }
    updating_ = false;
    sweep();
}

void ActionManager::stepTarget(TargetEntry& entry) {
    // An entry emptied earlier in this update may outlive its node, so the target is retained only
    // if a live action remains.
    bool hasActions =
        std::any_of(entry.slots.begin(), entry.slots.end(), [](const Slot& s) { return s.action; });
    if (!hasActions) {
        return;
    }
    // Held so that an action removing its node (RemoveSelf) cannot free it in the middle of a step.
    RefPtr<Node> hold(entry.target);
    for (size_t j = 0; j < entry.slots.size(); ++j) {
        // Checked before each slot because a step may pause its own target; the remaining actions
        // then wait.
        if (isTargetPaused(entry.target)) {
            return;
        }
        Slot& slot = entry.slots[j];
        if (!slot.action || slot.startsNextFrame) {
            continue;
        }
        Action* action = slot.action;
        double dt = now_ - slot.lastTime;
        // Stored before stepping, as the step may add a slot and move the vector from under this
        // reference.
        slot.lastTime = now_;
        action->step(dt);
        // The step may have added slots (the vector may have moved) or removed this one.
        if (entry.slots[j].action == action && action->isDone()) {
            removeSlot(entry, j);
        }
    }
}

void ActionManager::sweep() {
    for (auto& entry : entries_) {
        std::erase_if(entry->slots, [](const Slot& s) { return !s.action; });
        for (Slot& slot : entry->slots) {
            slot.startsNextFrame = false;
        }
    }
    std::vector<std::unique_ptr<TargetEntry>> kept;
    for (auto& entry : entries_) {
        if (entry->slots.empty()) {
            byTarget_.erase(entry->target);
        } else {
            kept.push_back(std::move(entry));
        }
    }
    entries_ = std::move(kept);
    // Swapped out first: a release may destroy a node whose removals call sweep() again, and that
    // call must not release the same actions twice.
    std::vector<Action*> released;
    released.swap(removedDuringUpdate_);
    for (Action* action : released) {
        action->release();
    }
}

void ActionManager::reset() {
    removeAllActions();
    pausedTargets_.clear();
    now_ = 0;
}

} // namespace bl
