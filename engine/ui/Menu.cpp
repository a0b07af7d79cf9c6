/*
 * Follows one touch at a time from the item it begins on to that item's activation. touchBegan
 * keeps the item in pressed_, moves switch its selected state as the finger leaves and returns,
 * and the end activates it only if itemAt still finds the same item. Cancelling and leaving the
 * scene just drop the press.
 */
#include "ui/Menu.h"

#include "events/Touch.h"
#include "ui/MenuItem.h"

namespace bl {

Menu* Menu::create() {
    auto* menu = new Menu;
    return finishCreate(menu, menu->init());
}

Menu* Menu::createWithItems(std::initializer_list<MenuItem*> items) {
    Menu* menu = create();
    if (menu) {
        for (MenuItem* item : items) {
            menu->addChild(item);
        }
    }
    return menu;
}

bool Menu::init() {
    if (!Widget::init()) {
        return false;
    }
    fillWindow();
    setCascadeOpacityEnabled(true);
    return true;
}

MenuItem* Menu::itemAt(Vec2 world) const {
    const auto& items = children();
    // Walking backwards lets the later child win where two items overlap.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isEnabled() && hitsShownNode(*item, world)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::touchBegan(Touch& touch) {
    // A second touch is refused while an item is held, so it cannot replace pressed_.
    if (!isEnabled() || pressed_) {
        return false;
    }
    pressed_ = itemAt(touch.location());
    if (!pressed_) {
        return false;
    }
    pressed_->selected();
    return true;
}

void Menu::touchMoved(Touch& touch) {
    if (!pressed_) {
        return;
    }
    if (itemAt(touch.location()) == pressed_.get()) {
        pressed_->selected();
    } else {
        pressed_->unselected();
    }
}

void Menu::touchEnded(Touch& touch) {
    if (!pressed_) {
        return;
    }
    RefPtr<Menu> keepAlive(this); // the callback may take the menu out of the scene
    RefPtr<MenuItem> item = pressed_;
    // Drop the press first: the callback then finds the item unselected and the menu ready for a
    // new touch.
    dropPress();
    if (isEnabled() && itemAt(touch.location()) == item.get()) {
        item->activate();
    }
}

void Menu::touchCancelled(Touch&) {
    dropPress();
}

void Menu::onExit() {
    dropPress();
    Widget::onExit();
}

void Menu::dropPress() {
    if (pressed_) {
        RefPtr<MenuItem> item = pressed_;
        pressed_ = nullptr;
        item->unselected();
    }
}

} // namespace bl
