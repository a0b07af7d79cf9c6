#pragma once
// The dress-up studio under test: enter it, reach its nodes by member name,
// turn pages, open categories and choose thumbnails as a player would.

#include "StudioTestRig.h"
#include "dressup/DressupView.h"
#include "sprite/Sprite.h"
#include "ui/Button.h"

#include <algorithm>
#include <gtest/gtest.h>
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

    /// The doll wears exactly what the look state records, and a dress never sits beside a top or bottom.
    void expectDollShowsLook() const {
        const look::LookState& s = look::state();
        EXPECT_FALSE(s.DressNo >= 1 && (s.TopNo >= 1 || s.BottomNo >= 1))
            << "dress " << s.DressNo << " with top " << s.TopNo << " and bottom " << s.BottomNo;
        bool pair = s.TopNo >= 1 || s.BottomNo >= 1;
        EXPECT_EQ(layer(DollLayer::Dress)->isVisible(), !pair);
        for (DollLayer l : {DollLayer::Top, DollLayer::TopFront, DollLayer::Bottom}) {
            EXPECT_EQ(layer(l)->isVisible(), pair) << layer(l)->name();
        }
        if (s.DressNo >= 1) {
            EXPECT_EQ(picture(DollLayer::Dress), "dress_" + std::to_string(s.DressNo) + ".png");
        }
        if (s.TopNo >= 1) {
            EXPECT_EQ(picture(DollLayer::Top), "top_" + std::to_string(s.TopNo) + ".png");
        }
        if (s.BottomNo >= 1) {
            EXPECT_EQ(picture(DollLayer::Bottom), "bottom_" + std::to_string(s.BottomNo) + ".png");
        }
        EXPECT_EQ(picture(DollLayer::HairFront), "dressup_hairstyle_" + std::to_string(s.HairNo) + ".png");
        EXPECT_EQ(layer(DollLayer::HairBack)->isVisible(), dressup::hairHasBack(s.HairNo));
        EXPECT_EQ(layer(DollLayer::HairBack2)->isVisible(), s.HairNo == 2);
        // Sandals have no empty item: the doll always wears a pair.
        EXPECT_EQ(layer(DollLayer::Sandal)->opacity(), 255);
        EXPECT_TRUE(layer(DollLayer::Sandal)->isVisible());
        EXPECT_EQ(picture(DollLayer::Sandal),
                  "dressup_sandal_" + std::to_string(std::max(s.SandalNo, 1)) + ".png");
        for (const dressup::Category& c : dressup::categories()) {
            if (!c.removable()) {
                continue;
            }
            bool worn = *c.item >= 1;
            bl::Sprite* l = layer(c.layer);
            EXPECT_EQ(worn, l->isVisible() && l->opacity() > 0) << c.name;
            if (worn) {
                EXPECT_EQ(picture(c.layer), dressup::DollRig::pictureName(c.picture, *c.item)) << c.name;
            }
        }
    }

    DressupView* view = nullptr;
};

} // namespace studio_test
