/*
 * Cycles through a list of child items and passes its enabled and selected states on to them.
 * Creation fails without an item, because selectedItem and activate index items_ or divide by its
 * size unchecked. A change of index also moves the held state, the visibility and the content size
 * to the new item.
 */
#include "ui/MenuItemToggle.h"

namespace bl {

MenuItemToggle* MenuItemToggle::createWithCallback(Callback callback,
                                                   std::initializer_list<MenuItem*> items) {
    auto* toggle = new MenuItemToggle;
    bool ready = toggle->initWithItems(items);
    if (ready) {
        toggle->setCallback(std::move(callback));
    }
    return finishCreate(toggle, ready);
}

bool MenuItemToggle::initWithItems(std::initializer_list<MenuItem*> items) {
    if (!MenuItem::init()) {
        return false;
    }
    setCascadeOpacityEnabled(true);
    for (MenuItem* item : items) {
        if (item) {
            items_.push_back(item);
            addChild(item);
        }
    }
    if (items_.empty()) {
        return false;
    }
    selectedIndex_ = items_.size(); // so that the first setSelectedIndex shows item 0
    setSelectedIndex(0);
    return true;
}

void MenuItemToggle::setSelectedIndex(size_t index) {
    if (index >= items_.size() || index == selectedIndex_) {
        return;
    }
    // Read before the switch, so that a toggle held down during the change also shows its new item
    // held down.
    bool wasSelected = isSelected();
    if (selectedIndex_ < items_.size()) {
        items_[selectedIndex_]->unselected();
    }
    selectedIndex_ = index;
    MenuItem* shown = items_[index];
    for (MenuItem* item : items_) {
        item->setVisible(item == shown);
    }
    Size size = shown->contentSize();
    setContentSize(size);
    for (MenuItem* item : items_) {
        // Placing each anchor at its own offset puts an unscaled item's lower left corner at the
        // toggle's origin.
        item->setPosition(item->anchorPointInPoints());
    }
    if (wasSelected) {
        shown->selected();
    }
}

MenuItem* MenuItemToggle::selectedItem() const {
    return items_[selectedIndex_];
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    for (MenuItem* item : items_) {
        item->setEnabled(enabled);
    }
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    selectedItem()->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    selectedItem()->unselected();
}

void MenuItemToggle::activate() {
    if (!isEnabled()) {
        return;
    }
    // Wraps at the end: with three items, index 2 gives 3 % 3 = 0. With one item the index stays
    // and the callback still runs.
    setSelectedIndex((selectedIndex_ + 1) % items_.size());
    MenuItem::activate();
}

} // namespace bl
