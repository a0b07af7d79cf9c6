#pragma once
// A full-window node that groups the nodes of one screen, anchored at its
// bottom left.

#include "core/Node.h"

namespace bl {

class Layer : public Node {
  public:
    /// A new empty layer the size of the window, autoreleased.
    static Layer* create();
    bool init() override;
    const char* typeName() const override { return "Layer"; }

  protected:
    Layer() = default;
};

} // namespace bl
