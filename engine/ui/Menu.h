#pragma once
// A full-window layer at the origin holding menu items. It claims a touch only
// when it begins on an enabled, visible item (hit-tested with the item's world
// transform, front-most first); the item's callback runs when that touch ends
// on the same item. Touches elsewhere fall through to what lies below.

#include "ui/Widget.h"

#include <initializer_list>

namespace bl {

class MenuItem;

class Menu : public Widget {
  public:
    /// An empty menu, autoreleased.
    static Menu* create();
    /// A menu holding the items in order.
    static Menu* createWithItems(std::initializer_list<MenuItem*> items);
    const char* typeName() const override { return "Menu"; }

    /// The enabled, visible item under a world point (the front-most), or null.
    MenuItem* itemAt(Vec2 world) const;

    void onExit() override;

  protected:
    Menu() = default;
    bool init() override;
    bool touchBegan(Touch& touch) override;
    void touchMoved(Touch& touch) override;
    void touchEnded(Touch& touch) override;
    void touchCancelled(Touch& touch) override;

  private:
    void dropPress();

    RefPtr<MenuItem> pressed_; // the item the current touch began on
};

} // namespace bl
