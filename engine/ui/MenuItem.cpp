#include "ui/MenuItem.h"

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

} // namespace bl
