#pragma once
// What every listener has: the node it belongs to (scene-graph priority) or a
// fixed priority, and whether it is enabled, paused and registered.

#include "base/Ref.h"

namespace bl {

class Node;

class EventListener : public Ref {
  public:
    enum class Type { TouchOneByOne, Keyboard };

    Type type() const { return type_; }
    /// A disabled listener receives nothing.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// True while the listener is added to the dispatcher.
    bool isRegistered() const { return registered_; }
    /// True while its node is paused.
    bool isPaused() const { return paused_; }
    /// The node whose drawing order gives the priority, or null for a fixed-priority listener.
    Node* sceneGraphNode() const { return node_; }
    /// The fixed priority (0 for scene-graph listeners).
    int fixedPriority() const { return fixedPriority_; }

  protected:
    explicit EventListener(Type type) : type_(type) {}

  private:
    friend class EventDispatcher;

    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    bool paused_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
};

} // namespace bl
