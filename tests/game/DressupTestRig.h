#pragma once
// The dress-up studio under test: enter it, reach its nodes by member name,
// turn pages, open categories and choose thumbnails as a player would.

#include "StudioTestRig.h"
#include "dressup/DressupView.h"
#include "sprite/Sprite.h"
#include "ui/Button.h"

#include <string>

namespace studio_test {

class DressupTest : public StudioTest {
  protected:
    using CategoryId = dressup::CategoryId;
    using DollLayer = dressup::DollLayer;

    /// Builds and runs the studio from the current look state.
    DressupView* enterDressup() {
        view = enter<DressupView>();
        return view;
    }

    bl::Sprite* layer(DollLayer l) const { return view->rig().sprite(l); }
    /// The frame or file a layer shows.
    std::string picture(DollLayer l) const {
        bl::Sprite* s = layer(l);
        return s->frameName().empty() ? s->textureFile() : s->frameName();
    }
    bl::Sprite* categoryButton(CategoryId id) const {
        return static_cast<bl::Sprite*>(
            find("categoryButtons[" + std::to_string(static_cast<int>(id) - 1) + "]"));
    }
    bl::Button* thumbnail(CategoryId id, int item) const {
        return view->thumbnails(id)[static_cast<size_t>(item - dressup::category(id).firstItem)];
    }
    bl::Node* node(const std::string& name) const { return find(name); }

    /// Turns to the page of the category's button, opens it and waits for its panel to scroll in.
    void open(CategoryId id) {
        int page = dressup::category(id).page;
        if (view->currentPage() != page) {
            tapNode(node(page == 2 ? "pageNextArrow" : "pagePrevArrow"));
            wait(1.1);
        }
        tapNode(categoryButton(id));
        wait(1.6);
    }
    /// Taps a thumbnail of the open category.
    void choose(CategoryId id, int item) { tapNode(thumbnail(id, item)); }
    /// Opens the category, taps the thumbnail and waits for the item to land on the doll.
    void wear(CategoryId id, int item) {
        open(id);
        choose(id, item);
        wait(0.6);
    }

    DressupView* view = nullptr;
};

} // namespace studio_test
