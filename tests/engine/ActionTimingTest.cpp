#include "CoreFixture.h"
#include "actions/Actions.h"
#include "core/Node.h"

namespace bl::test {
namespace {

using ActionTiming = EngineTest;

TEST_F(ActionTiming, BlinkLoopHidesExactlyFromThreeToThreePointTwoSecondsEveryCycle) {
    Node* eyes = Node::create();
    scene->addChild(eyes);
    eyes->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(3), Hide::create(), DelayTime::create(0.2f), Show::create())));
    std::vector<uint64_t> changes;
    bool wasVisible = true;
    for (int frame = 1; frame <= 60 * 7; ++frame) {
        frames(1);
        if (eyes->isVisible() != wasVisible) {
            wasVisible = eyes->isVisible();
            changes.push_back(Director::instance().frameCount());
        }
    }
    // Hidden at 3.0 s (frame 180), shown at 3.2 s (192), hidden again at 6.2 s (372), shown at 6.4 s (384).
    EXPECT_EQ(changes, (std::vector<uint64_t>{180, 192, 372, 384}));
}

} // namespace
} // namespace bl::test
