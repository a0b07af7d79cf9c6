#pragma once
// A menu item shown by pictures: normal, selected (held down) and disabled.
// Its opacity cascades to its pictures.

#include "ui/MenuItem.h"
#include "ui/StatePictures.h"

#include <string>

namespace bl {

class MenuItemImage : public MenuItem {
  public:
    /// An item of a normal and a selected picture file.
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 Callback callback = {});
    /// An item with a disabled picture too; an empty file shows the normal picture in that state.
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Callback callback = {});
    const char* typeName() const override { return "MenuItemImage"; }

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

  protected:
    MenuItemImage() = default;
    bool initWithFiles(const std::string& normal, const std::string& selected, const std::string& disabled);

  private:
    void showPicture();

    StatePictures pictures_;
};

} // namespace bl
