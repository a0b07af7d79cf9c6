#include "ui/MenuItemImage.h"

#include "sprite/Sprite.h"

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
    normal_ = addPicture(normal);
    selected_ = selected.empty() ? nullptr : addPicture(selected);
    disabled_ = disabled.empty() ? nullptr : addPicture(disabled);
    Size size = normal_ ? normal_->contentSize() : Size();
    setContentSize(size);
    for (Sprite* picture : {normal_, selected_, disabled_}) {
        if (picture) {
            picture->setPosition(size.width / 2, size.height / 2);
        }
    }
    showPicture();
    return true;
}

Sprite* MenuItemImage::addPicture(const std::string& file) {
    Sprite* picture = Sprite::create(file);
    if (picture) {
        addChild(picture);
    }
    return picture;
}

void MenuItemImage::showPicture() {
    Sprite* shown = normal_;
    if (!isEnabled() && disabled_) {
        shown = disabled_;
    } else if (isSelected() && selected_) {
        shown = selected_;
    }
    for (Sprite* picture : {normal_, selected_, disabled_}) {
        if (picture) {
            picture->setVisible(picture == shown);
        }
    }
}

void MenuItemImage::setEnabled(bool enabled) {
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
