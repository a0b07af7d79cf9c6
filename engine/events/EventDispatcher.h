#pragma once
// Delivers touches and keys to listeners. Hosts queue input from any thread
// with dispatch...(); the director delivers the queue at the start of a frame.
//
// Order: fixed-priority listeners below 0 (lowest first), then scene-graph
// listeners front-most first (the reverse of the order the running scene draws
// their nodes; several on one node in order of adding), then fixed priorities
// of 0 and above. A scene-graph listener takes part only while its node is in
// the running scene, running, visible (with all its parents) and not paused.
//
// A touch goes to onTouchBegan of each listener in that order until one that
// swallows claims it; its moves, end or cancel go only to the listeners that
// claimed it. Listeners added during a dispatch take part from the next touch;
// listeners removed during a dispatch receive nothing more.

#include "base/Math.h"
#include "base/Ref.h"
#include "events/KeyCode.h"

#include <cstddef>
#include <mutex>
#include <vector>

namespace bl {

class EventListener;
class EventListenerTouchOneByOne;
class Node;
class Touch;

class EventDispatcher {
  public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// Adds a listener whose priority follows the drawing order of its node; removed with the node's cleanup.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// Adds a listener with a fixed priority: below 0 before every scene-graph listener, 0 and above after.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    /// Removes a listener (safe during a dispatch).
    void removeEventListener(EventListener* listener);
    /// Removes the listeners of a node (and of its descendants when recursive).
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    /// Removes every listener.
    void removeAllEventListeners();
    /// Pauses the listeners of a node (and of its descendants when recursive).
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    /// Resumes the listeners of a node (and of its descendants when recursive).
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    /// Number of listeners added.
    size_t listenerCount() const { return listeners_.size(); }

    /// While disabled, queued input is dropped and touches in progress are cancelled (the director uses it
    /// during a fade).
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    /// Queues a finger going down at a window location (pixels, origin bottom left). Any thread.
    void dispatchTouchBegan(int id, Vec2 location);
    /// Queues a finger moving. Any thread.
    void dispatchTouchMoved(int id, Vec2 location);
    /// Queues a finger lifting. Any thread.
    void dispatchTouchEnded(int id, Vec2 location);
    /// Queues a touch the system took away. Any thread.
    void dispatchTouchCancelled(int id, Vec2 location);
    /// Queues a key press or release. Any thread.
    void dispatchKey(KeyCode key, bool pressed);
    /// Delivers the queued input in order; runningScene gives the scene-graph order (may be null).
    void deliverQueued(Node* runningScene);
    /// Sends onTouchCancelled to the claimers of every touch in progress and forgets the touches.
    void cancelAllTouches();
    /// Number of touches in progress that some listener claimed.
    size_t activeTouchCount() const { return touches_.size(); }
    /// Drops every listener, touch and queued event, and enables the dispatcher.
    void reset();

  private:
    struct InputEvent {
        enum class Kind { Began, Moved, Ended, Cancelled, KeyPressed, KeyReleased } kind;
        int id;
        Vec2 location;
        KeyCode key;
    };
    struct ActiveTouch {
        RefPtr<Touch> touch;
        std::vector<RefPtr<EventListenerTouchOneByOne>> claimers;
    };
    enum class TouchPhase { Moved, Ended, Cancelled };

    /// Registers a listener: with a node it follows the scene graph, without one its fixed priority.
    void addListener(EventListener* listener, Node* node, int fixedPriority);
    void enqueue(const InputEvent& event);
    void deliver(const InputEvent& event, Node* runningScene);
    void deliverBegan(int id, Vec2 location, Node* runningScene);
    void deliverToClaimers(int id, Vec2 location, TouchPhase phase);
    void deliverKey(KeyCode key, bool pressed, Node* runningScene);
    std::vector<RefPtr<EventListener>> orderedListeners(int type, Node* runningScene) const;
    static bool isActive(const EventListener& listener);
    void setPausedForTarget(Node* node, bool recursive, bool paused);
    template <class Pred> void removeWhere(Pred pred);

    std::vector<RefPtr<EventListener>> listeners_; // in order of adding
    std::vector<ActiveTouch> touches_;
    bool enabled_ = true;
    bool delivering_ = false;

    std::mutex queueMutex_;
    std::vector<InputEvent> queue_;
};

} // namespace bl
