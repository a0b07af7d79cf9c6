// Every screen on every portrait shape from 9:21 to 3:4: each control lies whole on the surface, no
// control covers another, and nothing a player taps, nor a panel, lies over the studio's doll.

#include "../game/ShellFixture.h"
#include "Boxes.h"
#include "render/Renderer.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

std::string describe(const bl::Rect& r) {
    std::ostringstream text;
    text << "(" << r.minX() << ", " << r.minY() << ") " << r.size.width << " x " << r.size.height;
    return text.str();
}

class Layout : public shelltest::ShellTest, public ::testing::WithParamInterface<tour::Shape> {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        bl::FileUtils::instance().setWritableFolder(bl::test::freshFolder("layout"));
        bl::Director::instance().setWinSize(
            {static_cast<float>(GetParam().w), static_cast<float>(GetParam().h)});
    }
};

TEST_P(Layout, ControlsLieOnTheSurfaceApartAndOffTheDoll) {
    const bl::Size win = bl::Director::instance().winSize();
    const bl::Rect surface(0, 0, win.width, win.height);
    constexpr float kSlack = 1.5f; // edges that touch, after rounding of scaled design values
    for (const tour::Stop& stop : tour::stops()) {
        SCOPED_TRACE(stop.name);
        look::reset();
        ASSERT_TRUE(stop.reach()) << "the tour missed a node";
        ASSERT_EQ(runningScreen(), stop.screen);
        const std::vector<tour::Box> controls = tour::controls(stop.screen);
        const std::vector<tour::Box> panels = tour::panels();
        EXPECT_EQ(controls.empty(), stop.screen == "testSplash");
        for (const tour::Box& c : controls) {
            const bl::Rect in = tour::overlap(c.picture, surface);
            EXPECT_TRUE(c.picture.size.width - in.size.width <= kSlack &&
                        c.picture.size.height - in.size.height <= kSlack)
                << c.name << " " << describe(c.picture) << " is not whole on the surface";
        }
        for (size_t i = 0; i < controls.size(); ++i) {
            for (size_t j = i + 1; j < controls.size(); ++j) {
                const tour::Box &a = controls[i], &b = controls[j];
                bl::Rect both = tour::overlap(a.picture, b.picture);
                EXPECT_TRUE(both.size.width <= kSlack || both.size.height <= kSlack)
                    << a.name << " " << describe(a.picture) << " and " << b.name << " " << describe(b.picture)
                    << " overlap";
            }
        }
        std::vector<tour::Box> covers = controls;
        covers.insert(covers.end(), panels.begin(), panels.end());
        for (const tour::Box& s : tour::subject(stop.screen)) {
            for (const tour::Box& c : covers) {
                bl::Rect both = tour::overlap(s.picture, c.picture);
                EXPECT_TRUE(both.size.width <= kSlack || both.size.height <= kSlack)
                    << c.name << " " << describe(c.picture) << " covers the " << s.name << " "
                    << describe(s.picture);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Layout, ::testing::ValuesIn(tour::shapes()),
                         [](const ::testing::TestParamInfo<tour::Shape>& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

} // namespace
