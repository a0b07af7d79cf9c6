#pragma once
// The event being dispatched, handed to every listener callback.

namespace bl {

class Node;

class Event {
  public:
    enum class Type { Touch, Keyboard };

    explicit Event(Type type) : type_(type) {}
    Type type() const { return type_; }
    /// The node of the listener being called (null for fixed-priority listeners).
    Node* currentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* node) { currentTarget_ = node; }
    /// Stops the event from reaching further listeners.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

  private:
    Type type_;
    Node* currentTarget_ = nullptr;
    bool stopped_ = false;
};

} // namespace bl
