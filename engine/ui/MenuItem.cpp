#include "ui/MenuItem.h"

#include "ui/Menu.h"

namespace bl {

bool MenuItem::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

void MenuItem::selected() {
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::activate() {
    if (enabled_ && callback_) {
        RefPtr<MenuItem> keepAlive(this); // the callback may remove the item from the scene
        callback_(this);
    }
}

bool MenuItem::takesTaps() const {
    const auto* menu = dynamic_cast<const Menu*>(parent());
    return enabled_ && menu != nullptr && menu->isEnabled();
}

} // namespace bl
