#pragma once
// Runs the actions of every node: one list per target in order of running,
// stepped once a frame with the game time that passed since each action's
// last step. Actions started during the action step begin on the next frame.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace bl {

class Action;
class Node;

class ActionManager {
  public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts an action on a target and keeps it until it is done or removed. paused pauses the target.
    void addAction(Action* action, Node* target, bool paused);
    /// Stops and drops one action.
    void removeAction(Action* action);
    /// Stops and drops the first action of the target with this tag.
    void removeActionByTag(int tag, const Node* target);
    /// Stops and drops every action of a target (its pause state stays).
    void removeAllActionsFromTarget(const Node* target);
    /// Stops and drops every action.
    void removeAllActions();
    /// The first action of the target with this tag, or null.
    Action* actionByTag(int tag, const Node* target) const;
    /// Number of actions the target runs, paused ones included.
    size_t numberOfRunningActionsInTarget(const Node* target) const;

    /// Freezes the target's actions.
    void pauseTarget(const Node* target);
    /// Lets the target's actions run again from now.
    void resumeTarget(const Node* target);
    /// True while the target is paused.
    bool isTargetPaused(const Node* target) const;

    /// Steps every action of every unpaused target to game time now.
    void update(double now);
    /// Sets the game time that actions started from now on count from; the director calls it when a frame
    /// starts, so what input starts counts from that frame's time.
    void setTime(double now) { now_ = now; }
    /// The current game time.
    double now() const { return now_; }
    /// Drops everything and sets the time back to 0.
    void reset();

  private:
    struct Slot {
        Action* action; // retained; null once removed
        double lastTime;
        bool startsNextFrame;
    };
    struct TargetEntry {
        Node* target;
        std::vector<Slot> slots;
    };

    TargetEntry* entryFor(const Node* target) const;
    void removeSlot(TargetEntry& entry, size_t index);
    void stepTarget(TargetEntry& entry);
    void sweep();

    double now_ = 0;
    bool updating_ = false;
    std::vector<std::unique_ptr<TargetEntry>> entries_; // in order of first action
    std::unordered_map<const Node*, TargetEntry*> byTarget_;
    std::unordered_set<const Node*> pausedTargets_;
    std::vector<Action*> removedDuringUpdate_; // released after the update
};

} // namespace bl
