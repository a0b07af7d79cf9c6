#pragma once
// The root of a tree that the director runs: as large as the window, anchored
// at its bottom left.

#include "core/Node.h"

namespace bl {

class Scene : public Node {
  public:
    /// A new empty scene the size of the window, autoreleased.
    static Scene* create();
    bool init() override;
    const char* typeName() const override { return "Scene"; }

  protected:
    Scene() = default;
};

} // namespace bl
