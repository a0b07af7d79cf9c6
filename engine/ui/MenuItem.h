#pragma once
// The base of the items a Menu holds: a callback with the item as sender, an
// enabled state and a selected (held down) state.

#include "core/Node.h"

#include <functional>

namespace bl {

class MenuItem : public Node {
  public:
    using Callback = std::function<void(Ref* sender)>;

    const char* typeName() const override { return "MenuItem"; }

    /// Sets the function called with the item as sender when the item is activated.
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    /// Lets the item react to touches, or not.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// Shows the item held down.
    virtual void selected();
    /// Shows the item released.
    virtual void unselected();
    bool isSelected() const { return selected_; }
    /// Runs the callback when the item is enabled.
    virtual void activate();
    /// True when the item and the menu it stands in are enabled (an item inside a toggle takes none).
    bool takesTaps() const override;

  protected:
    MenuItem() = default;
    bool init() override;

  private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

} // namespace bl
