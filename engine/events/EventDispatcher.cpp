/*
 * Turns input queued from other threads into listener calls on the thread that calls
 * deliverQueued. A touch start or a key goes to a freshly ordered snapshot of the listeners; later
 * touch phases go only to the claimers recorded at the start. Callbacks may add, remove, pause or
 * disable listeners, so delivery loops over copies that hold references and asks isActive again
 * right before each call. The mutex guards the queue alone; listeners and touches have no lock.
 */
#include "events/EventDispatcher.h"

#include "base/Log.h"
#include "core/Node.h"
#include "events/Event.h"
#include "events/EventListenerKeyboard.h"
#include "events/EventListenerTouchOneByOne.h"
#include "events/Touch.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace bl {

EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;

// --- listeners ---

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        logf(LogLevel::Warning, "addEventListenerWithSceneGraphPriority: no listener or no node");
        return;
    }
    addListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) {
        logf(LogLevel::Warning, "addEventListenerWithFixedPriority: no listener");
        return;
    }
    addListener(listener, nullptr, priority);
}

// Both ways of adding end here. A listener is registered once at most, so changing its node or
// priority means removing it first; a second add leaves the first registration unchanged.
void EventDispatcher::addListener(EventListener* listener, Node* node, int fixedPriority) {
    if (listener->registered_) {
        logf(LogLevel::Warning, "addEventListener: the listener is already added");
        return;
    }
    listener->registered_ = true;
    listener->paused_ = false;
    // A plain pointer that holds no reference: isActive follows it, so a node's listeners must be
    // removed before the node is destroyed.
    listener->node_ = node;
    listener->fixedPriority_ = fixedPriority;
    listeners_.emplace_back(listener);
}

// Splits the list in two while keeping the order of adding, which later breaks ties in sorting.
// Clearing registered_ is what makes snapshots still being delivered skip a removed listener.
template <class Pred> void EventDispatcher::removeWhere(Pred pred) {
    // The removed listeners are released last: their callbacks' captures may free nodes, which then
    // remove their own listeners.
    std::vector<RefPtr<EventListener>> removed;
    std::vector<RefPtr<EventListener>> kept;
    for (RefPtr<EventListener>& listener : listeners_) {
        if (pred(*listener)) {
            listener->registered_ = false;
            listener->node_ = nullptr;
            removed.push_back(std::move(listener));
        } else {
            kept.push_back(std::move(listener));
        }
    }
    listeners_ = std::move(kept);
    if (removed.empty()) {
        return;
    }
    // A touch that loses its last claimer is forgotten without an onTouchCancelled. The removed
    // list still holds the listeners, so none is destroyed while touches_ is being edited.
    for (ActiveTouch& active : touches_) {
        std::erase_if(active.claimers, [](const auto& claimer) { return !claimer->registered_; });
    }
    std::erase_if(touches_, [](const ActiveTouch& active) { return active.claimers.empty(); });
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    removeWhere([listener](const EventListener& l) { return &l == listener; });
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    // Fixed-priority listeners have a null node_, so without this check a null node would match
    // and remove all of them.
    if (!node) {
        return;
    }
    removeWhere([node](const EventListener& l) { return l.node_ == node; });
    if (recursive) {
        for (Node* child : node->children()) {
            removeEventListenersForTarget(child, true);
        }
    }
}

void EventDispatcher::removeAllEventListeners() {
    removeWhere([](const EventListener&) { return true; });
}

void EventDispatcher::setPausedForTarget(Node* node, bool recursive, bool paused) {
    if (!node) {
        return;
    }
    for (RefPtr<EventListener>& listener : listeners_) {
        if (listener->node_ == node) {
            listener->paused_ = paused;
        }
    }
    if (recursive) {
        for (Node* child : node->children()) {
            setPausedForTarget(child, true, paused);
        }
    }
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    setPausedForTarget(node, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    setPausedForTarget(node, recursive, false);
}

// Tested when a snapshot is made and again before each call, since an earlier callback may have
// removed, disabled or paused the listener.
bool EventDispatcher::isActive(const EventListener& listener) {
    return listener.registered_ && listener.enabled_ && !listener.paused_ &&
           (!listener.node_ || listener.node_->isRunning());
}

// The returned references let callbacks change listeners_ while a caller loops. Fixed priorities
// 3, -1, -5 and 0 plus nodes drawn at positions 2 and 7 come out as -5, -1, node 7, node 2, 0, 3.
// The type is an int because the header cannot name an enum nested in a class it only
// forward-declares.
std::vector<RefPtr<EventListener>> EventDispatcher::orderedListeners(int type, Node* runningScene) const {
    std::vector<RefPtr<EventListener>> before, sceneGraph, after;
    std::unordered_set<const Node*> nodes;
    for (const RefPtr<EventListener>& listener : listeners_) {
        if (static_cast<int>(listener->type_) != type || !isActive(*listener)) {
            continue;
        }
        if (listener->node_) {
            sceneGraph.push_back(listener);
            nodes.insert(listener->node_);
        } else {
            (listener->fixedPriority_ < 0 ? before : after).push_back(listener);
        }
    }
    // Drawing position of each listener's node; nodes that are not drawn (not in the running scene or
    // hidden) get none and take no part.
    std::unordered_map<const Node*, size_t> drawIndex;
    if (runningScene && !nodes.empty()) {
        size_t index = 0;
        runningScene->forEachInDrawOrder([&](Node* node) {
            if (nodes.count(node)) {
                drawIndex[node] = index;
            }
            ++index;
        });
    }
    // Must come before the sort: for a node missing from the map, operator[] in the comparator
    // would insert 0 and rank it as rearmost instead of leaving it out.
    std::erase_if(sceneGraph, [&](const auto& l) { return drawIndex.count(l->node_) == 0; });
    std::stable_sort(sceneGraph.begin(), sceneGraph.end(), [&](const auto& a, const auto& b) {
        return drawIndex[a->node_] > drawIndex[b->node_]; // front-most first
    });
    auto byPriority = [](const auto& a, const auto& b) { return a->fixedPriority_ < b->fixedPriority_; };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    before.insert(before.end(), sceneGraph.begin(), sceneGraph.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

// --- input ---

void EventDispatcher::enqueue(const InputEvent& event) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(event);
}

void EventDispatcher::dispatchTouchBegan(int id, Vec2 location) {
    enqueue({InputEvent::Kind::Began, id, location, KeyCode::Other});
}

void EventDispatcher::dispatchTouchMoved(int id, Vec2 location) {
    enqueue({InputEvent::Kind::Moved, id, location, KeyCode::Other});
}

void EventDispatcher::dispatchTouchEnded(int id, Vec2 location) {
    enqueue({InputEvent::Kind::Ended, id, location, KeyCode::Other});
}

void EventDispatcher::dispatchTouchCancelled(int id, Vec2 location) {
    enqueue({InputEvent::Kind::Cancelled, id, location, KeyCode::Other});
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    enqueue({pressed ? InputEvent::Kind::KeyPressed : InputEvent::Kind::KeyReleased, 0, {}, key});
}

// When a callback disables input during delivery, cancelling waits until the end of deliverQueued,
// so cancel callbacks do not run in the middle of another event.
void EventDispatcher::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled && !delivering_) {
        cancelAllTouches();
    }
}

void EventDispatcher::deliverQueued(Node* runningScene) {
    std::vector<InputEvent> events;
    {
        // Swapping keeps the lock short and lets callbacks run without it; input they queue waits
        // for the next call.
        std::lock_guard lock(queueMutex_);
        events.swap(queue_);
    }
    delivering_ = true;
    for (const InputEvent& event : events) {
        // Checked per event because a callback may disable input halfway: if the second of five
        // events does so, the last three are dropped and claimed touches are cancelled below.
        if (!enabled_) {
            break; // the rest is dropped
        }
        deliver(event, runningScene);
    }
    delivering_ = false;
    if (!enabled_) {
        cancelAllTouches();
    }
}

void EventDispatcher::deliver(const InputEvent& event, Node* runningScene) {
    switch (event.kind) {
    case InputEvent::Kind::Began:
        deliverBegan(event.id, event.location, runningScene);
        break;
    case InputEvent::Kind::Moved:
        deliverToClaimers(event.id, event.location, TouchPhase::Moved);
        break;
    case InputEvent::Kind::Ended:
        deliverToClaimers(event.id, event.location, TouchPhase::Ended);
        break;
    case InputEvent::Kind::Cancelled:
        deliverToClaimers(event.id, event.location, TouchPhase::Cancelled);
        break;
    case InputEvent::Kind::KeyPressed:
        deliverKey(event.key, true, runningScene);
        break;
    case InputEvent::Kind::KeyReleased:
        deliverKey(event.key, false, runningScene);
        break;
    }
}

// Offers a new touch to the listeners in order and records its claimers. If A claims without
// swallowing, B declines and C claims and swallows, the claimers are A and C, and D behind them is
// not called.
void EventDispatcher::deliverBegan(int id, Vec2 location, Node* runningScene) {
    // A finger that goes down again without having lifted: the old touch is over.
    deliverToClaimers(id, location, TouchPhase::Cancelled);
    ActiveTouch active{RefPtr<Touch>(Touch::create(id, location)), {}};
    Event event(Event::Type::Touch);
    for (const RefPtr<EventListener>& listener :
         orderedListeners(static_cast<int>(EventListener::Type::TouchOneByOne), runningScene)) {
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener.get());
        if (!isActive(*touchListener) || !touchListener->onTouchBegan) {
            continue;
        }
        event.setCurrentTarget(touchListener->node_);
        auto began = touchListener->onTouchBegan; // the callback may replace itself
        bool claimed = began(active.touch.get(), &event);
        // A listener that removed itself inside onTouchBegan is not recorded even if it returned
        // true, and its swallow setting then has no effect.
        if (claimed && touchListener->registered_) {
            active.claimers.emplace_back(touchListener);
            if (touchListener->isSwallowTouches()) {
                break;
            }
        }
        if (event.isStopped()) {
            break;
        }
    }
    if (!active.claimers.empty()) {
        touches_.push_back(std::move(active));
    }
}

void EventDispatcher::deliverToClaimers(int id, Vec2 location, TouchPhase phase) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [id](const ActiveTouch& active) { return active.touch->id() == id; });
    if (it == touches_.end()) {
        return; // nobody claimed it (or it was cancelled)
    }
    // Copied because callbacks may change touches_ and its claimer lists; the copy's references
    // keep the touch and its claimers alive until the loop ends.
    ActiveTouch active = *it;
    // End and cancel erase the entry before calling anyone, so a callback that cancels all touches
    // cannot deliver this one a second time.
    if (phase != TouchPhase::Moved) {
        touches_.erase(it);
    }
    active.touch->moveTo(location);
    Event event(Event::Type::Touch);
    for (const RefPtr<EventListenerTouchOneByOne>& claimer : active.claimers) {
        if (!isActive(*claimer)) {
            continue;
        }
        auto handler = phase == TouchPhase::Moved   ? claimer->onTouchMoved
                       : phase == TouchPhase::Ended ? claimer->onTouchEnded
                                                    : claimer->onTouchCancelled;
        if (!handler) {
            continue;
        }
        event.setCurrentTarget(claimer->node_);
        handler(active.touch.get(), &event);
        if (event.isStopped()) {
            break;
        }
    }
}

void EventDispatcher::cancelAllTouches() {
    // Terminates because deliverToClaimers erases the front entry before any callback runs.
    // Reading the front anew each round, instead of iterating, copes with callbacks that change
    // touches_.
    while (!touches_.empty()) {
        ActiveTouch& active = touches_.front();
        deliverToClaimers(active.touch->id(), active.touch->location(), TouchPhase::Cancelled);
    }
}

// Keys are not claimed: press and release each go through the whole order until a listener stops
// the event, so they can reach different listeners.
void EventDispatcher::deliverKey(KeyCode key, bool pressed, Node* runningScene) {
    Event event(Event::Type::Keyboard);
    for (const RefPtr<EventListener>& listener :
         orderedListeners(static_cast<int>(EventListener::Type::Keyboard), runningScene)) {
        auto* keyListener = static_cast<EventListenerKeyboard*>(listener.get());
        if (!isActive(*keyListener)) {
            continue;
        }
        auto handler = pressed ? keyListener->onKeyPressed : keyListener->onKeyReleased;
        if (!handler) {
            continue;
        }
        event.setCurrentTarget(keyListener->node_);
        handler(key, &event);
        if (event.isStopped()) {
            break;
        }
    }
}

void EventDispatcher::reset() {
    {
        // The scope frees the mutex before listeners are released: destroying their callbacks'
        // captures may run code that queues input and locks it again.
        std::lock_guard lock(queueMutex_);
        queue_.clear();
    }
    touches_.clear();
    removeAllEventListeners();
    enabled_ = true;
}

} // namespace bl
