/*
 * Runs actions on a node under the fixed-step clock and checks which frame each effect lands on,
 * so the timing is exact and does not depend on how fast the machine is. The tests start actions
 * with runAction, advance with frames(n), where 60 frames are one second of game time, then read
 * the node's state and its count of running actions. The fixture's SetUp must run first, since it
 * resets the director and supplies the scene and node. Exact comparisons are used where a value
 * must land precisely, tolerances where float steps add up.
 */
#include "CoreFixture.h"
#include "actions/Actions.h"
#include "core/Node.h"

#include <vector>

namespace bl::test {
namespace {

using ActionTiming = EngineTest;
using ActionTimingOnNode = NodeTest;

TEST_F(ActionTimingOnNode, BlinkLoopHidesExactlyFromThreeToThreePointTwoSecondsEveryCycle) {
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(3), Hide::create(), DelayTime::create(0.2f), Show::create())));
    std::vector<uint64_t> changes;
    bool wasVisible = true;
    // 420 frames are 7 s: past the second Show at 6.4 s but short of the third Hide at 9.4 s, so
    // exactly four changes are due. The full list is compared, so an extra flicker fails as well
    // as a late change.
    for (int i = 0; i < 60 * 7; ++i) {
        frames(1);
        if (node->isVisible() != wasVisible) {
            wasVisible = node->isVisible();
            changes.push_back(frameNumber());
        }
    }
    // Hidden at 3.0 s (frame 180), shown at 3.2 s (192), hidden again at 6.2 s (372), shown at 6.4 s (384).
    EXPECT_EQ(changes, (std::vector<uint64_t>{180, 192, 372, 384}));
}

TEST_F(ActionTimingOnNode, RepeatForeverKeepsItsFramesOverThousandsOfCycles) {
    // 0.125 s is 7.5 frames: the leftover of each cycle's last frame must carry into the next.
    int calls = 0;
    std::vector<uint64_t> callFrames;
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.125f), CallFunc::create([&] {
                                                               ++calls;
                                                               callFrames.push_back(frameNumber());
                                                           }))));
    const int cycles = 40000; // 5000 s of game time
    // Multiplying before halving keeps the half frame: 40000 * 15 / 2 = 300000 frames, which is
    // 5000 s. Dividing first would give 7 frames a cycle and stop too early.
    frames(cycles * 15 / 2);
    ASSERT_EQ(calls, cycles);
    // Call k happens in the first frame whose time reaches k * 0.125 s: frame ceil(7.5 k).
    for (int k : {1, 2, 3, 7, 1001, 39999, 40000}) {
        // Adding 1 before the integer division rounds up: call 1 gives 16 / 2 = 8 for 7.5, and
        // call 2 gives 31 / 2 = 15 for exactly 15.
        EXPECT_EQ(callFrames[k - 1], static_cast<uint64_t>((k * 15 + 1) / 2)) << "call " << k;
    }
}

TEST_F(ActionTimingOnNode, AnActionOfDurationDCompletesAfterExactlyDTimesSixtyFrames) {
    struct Case {
        float duration;
        uint64_t frames;
    };
    for (Case c : {Case{0.5f, 30}, Case{1.5f, 90}, Case{0.1f, 6}, Case{3.2f, 192}, Case{1.0f / 60, 1}}) {
        SetUp();   // a fresh director, scene and node for each case
        frames(5); // starts mid-run, between frames
        node->runAction(MoveBy::create(c.duration, {100, 0}));
        uint64_t started = frameNumber();
        // The 1000 frame limit turns an action that does not finish into a failed comparison
        // instead of an endless loop.
        while (node->numberOfRunningActions() > 0 && frameNumber() < started + 1000) {
            frames(1);
        }
        EXPECT_EQ(frameNumber() - started, c.frames) << "duration " << c.duration;
        EXPECT_FLOAT_EQ(node->position().x, 100);
    }
}

TEST_F(ActionTimingOnNode, ZeroDurationActionsCompleteAtTheirFirstStep) {
    node->runAction(FadeOut::create(0));
    // Three instant actions must all run in the single frame below, in order. The last Hide
    // decides the outcome, so stopping early at Show would leave the node visible.
    node->runAction(Sequence::create(Hide::create(), Show::create(), Hide::create()));
    frames(1);
    EXPECT_EQ(node->opacity(), 0);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTimingOnNode, IntervalActionsInterpolateFromTheirStartState) {
    node->setPosition(10, 20);
    node->setOpacity(55);
    node->runAction(
        Spawn::create({MoveTo::create(1, {110, 220}), ScaleTo::create(1, 3, 5), RotateBy::create(1, 90),
                       SkewBy::create(1, 10, -20), FadeTo::create(1, 255)}));
    // Halfway, each value is its start plus half the change: x is 10 + 100 / 2 = 60, scaleY is 1 +
    // 4 / 2 = 3, and opacity is 55 + 200 / 2 = 155.
    frames(30);
    EXPECT_NEAR(node->position().x, 60, 1e-3);
    EXPECT_NEAR(node->position().y, 120, 1e-3);
    EXPECT_NEAR(node->scaleX(), 2, 1e-5);
    EXPECT_NEAR(node->scaleY(), 3, 1e-5);
    EXPECT_NEAR(node->rotation(), 45, 1e-3);
    EXPECT_NEAR(node->skewX(), 5, 1e-3);
    EXPECT_NEAR(node->skewY(), -10, 1e-3);
    EXPECT_EQ(node->opacity(), 155);
    frames(30);
    EXPECT_EQ(node->position(), (Vec2{110, 220}));
    EXPECT_EQ(node->scaleX(), 3);
    EXPECT_EQ(node->rotation(), 90);
    EXPECT_EQ(node->opacity(), 255);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTimingOnNode, ByActionsBuildOnTheStateWhenTheyStart) {
    node->setScale(2);
    node->setRotation(10);
    // Each step reads the node when its own turn comes: scale 2 * 1.5 = 3, rotation 10 - 30 = -20,
    // then 0. The reversed ScaleBy divides by 2, taking the scale from 3 to 1.5.
    node->runAction(Sequence::create(ScaleBy::create(0.5f, 1.5f), RotateBy::create(0.5f, -30),
                                     RotateTo::create(0.5f, 0), ScaleBy::create(0.5f, 2)->reverse()));
    frames(30);
    EXPECT_FLOAT_EQ(node->scale(), 3);
    frames(30);
    EXPECT_FLOAT_EQ(node->rotation(), -20);
    frames(30);
    EXPECT_FLOAT_EQ(node->rotation(), 0);
    frames(30);
    EXPECT_FLOAT_EQ(node->scale(), 1.5f);
}

TEST_F(ActionTimingOnNode, RotateToTakesTheShortWayRound) {
    node->setRotation(350);
    // From 350 to 10 the short way is +20 degrees, not -340. The halfway value is expected as 0
    // rather than 360, so the start has to count as -10.
    node->runAction(RotateTo::create(1, 10));
    frames(30);
    EXPECT_NEAR(node->rotation(), 0, 1e-3); // through 360/0, not back through 180
    frames(30);
    EXPECT_NEAR(node->rotation(), 10, 1e-3);
}

TEST_F(ActionTimingOnNode, SimultaneousMovesAddUp) {
    node->runAction(MoveBy::create(1, {100, 0}));
    // Both moves write the same position, so each must add only its own share. A move that wrote
    // its start plus progress would wipe out the other's axis.
    node->runAction(MoveBy::create(1, {0, 50}));
    frames(60);
    EXPECT_NEAR(node->position().x, 100, 1e-3);
    EXPECT_NEAR(node->position().y, 50, 1e-3);
}

TEST_F(ActionTimingOnNode, RepeatRunsItsActionTheGivenNumberOfTimes) {
    int calls = 0;
    node->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.25f, {10, 0}), CallFunc::create([&] { ++calls; })), 3));
    // One pass takes 0.25 s, or 15 frames, so the second and third passes end 30 frames later with
    // x at 3 * 10.
    frames(15);
    EXPECT_EQ(calls, 1);
    frames(30);
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(node->position().x, 30, 1e-3);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTimingOnNode, PausedActionsResumeWhereTheyWere) {
    node->runAction(MoveBy::create(1, {60, 0}));
    node->runAction(RepeatForever::create(RotateBy::create(1, 60)));
    frames(20);
    node->pause();
    // These 100 frames must not count. The move has done 20 of its 60 frames and needs exactly the
    // 40 after resume; only the endless rotation is then left.
    frames(100);
    EXPECT_NEAR(node->position().x, 20, 1e-3);
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
    node->resume();
    frames(40);
    EXPECT_NEAR(node->position().x, 60, 1e-3);
    EXPECT_NEAR(node->rotation(), 60, 1e-3);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(ActionTimingOnNode, StoppingActionsByHandleTagOrAll) {
    Action* move = node->runAction(MoveBy::create(1, {60, 0}));
    Action* tagged = RotateBy::create(1, 90);
    tagged->setTag(7);
    node->runAction(tagged);
    node->runAction(FadeOut::create(1));
    EXPECT_EQ(node->actionByTag(7), tagged);
    frames(10);
    // Stopping keeps what was already done: the move covered 10 of its 60 units in 10 frames, and
    // x must still be 10 after the next 10.
    node->stopAction(move);
    node->stopActionByTag(7);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    EXPECT_EQ(node->actionByTag(7), nullptr);
    frames(10);
    EXPECT_NEAR(node->position().x, 10, 1e-3);
    node->stopAllActions();
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTimingOnNode, RemoveSelfInASequenceFreesTheNodeSafely) {
    int after = 0;
    node->runAction(
        Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { ++after; })));
    frames(6);
    EXPECT_EQ(scene->childCount(), 0u);
    EXPECT_EQ(after, 0); // the cleanup stopped the rest of the sequence
    // The removed node is not touched again from here; these frames only step the director on
    // after the removal happened inside the node's own action.
    frames(2);
}

TEST_F(ActionTimingOnNode, ActionsOfANodeThatIsNotRunningWaitUntilItEnters) {
    RefPtr<Node> later(Node::create()); // held: not in the scene yet
    later->runAction(MoveBy::create(0.5f, {30, 0}));
    // A full second passes, twice the action's length, without any progress. Once the node enters,
    // 15 of the 30 frames give half of the 30 units.
    frames(60);
    EXPECT_EQ(later->position().x, 0);
    scene->addChild(later.get());
    frames(15);
    EXPECT_NEAR(later->position().x, 15, 1e-3);
}

TEST_F(ActionTimingOnNode, ActionsStartedDuringTheActionStepBeginNextFrame) {
    Node* other = Node::create();
    scene->addChild(other);
    // The callback starts one action on the node being stepped and one on a node added later. Both
    // must wait a frame, so the result does not depend on which node is stepped first.
    node->runAction(CallFunc::create([&] {
        node->runAction(Hide::create());
        other->runAction(Hide::create());
    }));
    frames(1);
    EXPECT_TRUE(node->isVisible());
    EXPECT_TRUE(other->isVisible());
    frames(1);
    EXPECT_FALSE(node->isVisible());
    EXPECT_FALSE(other->isVisible());
}

TEST_F(ActionTimingOnNode, ClonesAndReversesAreIndependentActions) {
    MoveBy* move = MoveBy::create(0.5f, {40, 0});
    // The move and its clone add 40 each, reaching 80 after 60 frames; the reverse takes 40 back.
    node->runAction(Sequence::create(move, move->clone(), move->reverse()));
    frames(60);
    EXPECT_NEAR(node->position().x, 80, 1e-3);
    frames(30);
    EXPECT_NEAR(node->position().x, 40, 1e-3);

    auto* shown = Show::create()->reverse();
    node->runAction(shown);
    frames(1);
    EXPECT_FALSE(node->isVisible());
    // RotateTo has an absolute target and gives null for its reverse, so a caller must check
    // before running it.
    EXPECT_EQ(RotateTo::create(1, 0)->reverse(), nullptr);
}

TEST_F(ActionTimingOnNode, AnActionRunsOnOneNodeAtATime) {
    Node* other = Node::create();
    scene->addChild(other);
    RefPtr<MoveBy> move(MoveBy::create(1, {10, 0})); // held to be run again after it finished
    node->runAction(move.get());
    // The action is still running on the first node, so this second start is refused and leaves
    // the other node without actions. After 60 frames it has finished and the same object may run
    // again.
    other->runAction(move.get());
    EXPECT_EQ(other->numberOfRunningActions(), 0u);
    frames(60);
    other->runAction(move.get());
    EXPECT_EQ(other->numberOfRunningActions(), 1u);
}

} // namespace
} // namespace bl::test
