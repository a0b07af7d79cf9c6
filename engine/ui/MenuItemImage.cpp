/*
 * Keeps the displayed picture in step with the enabled and selected states. The base class stores
 * both states, and showPicture reads them back and passes them to pictures_, so this class holds
 * no copy of its own.
 */
#include "ui/MenuItemImage.h"

namespace bl {

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     Callback callback) {
    return create(normal, selected, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
    auto* item = new MenuItemImage;
    bool ready = item->initWithFiles(normal, selected, disabled);
    if (ready) {
        item->setCallback(std::move(callback));
    }
    return finishCreate(item, ready);
}

bool MenuItemImage::initWithFiles(const std::string& normal, const std::string& selected,
                                  const std::string& disabled) {
    if (!MenuItem::init()) {
        return false;
    }
    setCascadeOpacityEnabled(true);
    pictures_.load(*this, normal, selected, disabled);
    showPicture();
    return true;
}

void MenuItemImage::showPicture() {
    pictures_.show(isEnabled(), isSelected());
}

void MenuItemImage::setEnabled(bool enabled) {
    // The base must store the flag before showPicture reads it through isEnabled(); the other
    // order would show the previous state. The same holds for selected() and unselected().
    MenuItem::setEnabled(enabled);
    showPicture();
}

void MenuItemImage::selected() {
    MenuItem::selected();
    showPicture();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    showPicture();
}

} // namespace bl
