#pragma once
// A menu item that shows one of its sub-items at a time. Each activation
// switches to the next sub-item first and then runs the callback, so the
// callback sees the new selected index. Its opacity cascades to every sub-item.

#include "ui/MenuItem.h"

#include <initializer_list>
#include <vector>

namespace bl {

class MenuItemToggle : public MenuItem {
  public:
    /// A toggle of the given items (at least one), showing the first.
    static MenuItemToggle* createWithCallback(Callback callback, std::initializer_list<MenuItem*> items);
    const char* typeName() const override { return "MenuItemToggle"; }

    /// Index of the sub-item shown.
    size_t selectedIndex() const { return selectedIndex_; }
    /// Shows another sub-item (ignored when out of range); no callback runs.
    void setSelectedIndex(size_t index);
    /// The sub-item shown.
    MenuItem* selectedItem() const;
    /// Every sub-item, in order.
    const std::vector<MenuItem*>& subItems() const { return items_; }

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;
    /// Switches to the next sub-item, then runs the callback.
    void activate() override;

  protected:
    MenuItemToggle() = default;
    bool initWithItems(std::initializer_list<MenuItem*> items);

  private:
    std::vector<MenuItem*> items_; // children of the toggle; only the selected one is visible
    size_t selectedIndex_ = 0;
};

} // namespace bl
