/*
 * Runs timers and per-frame updates for a counted number of frames and checks which callbacks ran
 * and in what order. One frame is 1/60 s, so a delay of 0.5 s ends in the 30th frame after it
 * starts. Several tests stop one frame short of the due frame and then run one more, which pins
 * the call to its exact frame.
 */
#include "core/Scheduler.h"

#include "CoreFixture.h"
#include "core/Node.h"

#include <string>
#include <vector>

namespace bl::test {
namespace {

using SchedulerOnLayer = NodeTest;

// Counts its updates and keeps the last time step. log is borrowed and may stay null; when set,
// the vector must outlive the updates that append to it.
struct UpdateCounter : Node {
    static UpdateCounter* create() { return finishCreate(new UpdateCounter, true); }
    void update(float dt) override {
        ++calls;
        lastDt = dt;
        if (log) {
            log->push_back(name());
        }
    }
    int calls = 0;
    float lastDt = 0;
    std::vector<std::string>* log = nullptr;
};

TEST_F(SchedulerOnLayer, OneShotCallRunsOnceInTheFrameItsDelayEnds) {
    std::vector<uint64_t> calls;
    frames(3);
    node->scheduleOnce([&](float) { calls.push_back(frameNumber()); }, 0.5f, "apply");
    EXPECT_TRUE(node->isScheduled("apply"));
    frames(100);
    // Scheduled after frame 3, the call is due 30 frames on, in frame 33. The remaining frames
    // show that it does not repeat.
    EXPECT_EQ(calls, (std::vector<uint64_t>{33}));
    EXPECT_FALSE(node->isScheduled("apply"));
}

TEST_F(SchedulerOnLayer, SchedulingAPendingKeyAgainReplacesItAndRestartsTheDelay) {
    std::vector<std::string> calls;
    node->scheduleOnce([&](float) { calls.push_back("first"); }, 0.5f, "enable");
    frames(20);
    node->scheduleOnce([&](float) { calls.push_back("second"); }, 0.5f, "enable");
    // Restarted after frame 20, the delay ends in frame 50, so 29 more frames reach 49 with
    // nothing called. The replaced call would have run in frame 30.
    frames(29);
    EXPECT_TRUE(calls.empty());
    frames(1);
    frames(40);
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
}

TEST_F(SchedulerOnLayer, RepeatingCallsKeepTheirIntervalUntilUnscheduled) {
    std::vector<uint64_t> calls;
    node->schedule([&](float) { calls.push_back(frameNumber()); }, 0.25f, "tick");
    frames(61);
    EXPECT_EQ(calls, (std::vector<uint64_t>{15, 30, 45, 60}));
    node->unschedule("tick");
    frames(30);
    EXPECT_EQ(calls.size(), 4u);

    int everyFrame = 0;
    node->schedule([&](float) { ++everyFrame; }, 0, "frame");
    frames(10);
    EXPECT_EQ(everyFrame, 10);
}

TEST_F(SchedulerOnLayer, TimersDueInTheSameFrameRunInOrderOfTheirDueTime) {
    std::vector<std::string> order;
    Scheduler& scheduler = Director::instance().scheduler();
    // All fall due in frame 6 (0.1 s); the one due earliest within it runs first.
    scheduler.scheduleOnce([&](float) { order.push_back("c"); }, node, 0.1f, false, "c");
    // 0.09 s is 5.4 frames and 0.095 s is 5.7, so both wait for frame 6. c and d are due at the
    // same time and keep the order they were scheduled in.
    scheduler.scheduleOnce([&](float) { order.push_back("a"); }, node, 0.09f, false, "a");
    scheduler.scheduleOnce([&](float) { order.push_back("b"); }, node, 0.095f, false, "b");
    scheduler.scheduleOnce([&](float) { order.push_back("d"); }, node, 0.1f, false, "d");
    frames(5);
    EXPECT_TRUE(order.empty());
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(SchedulerOnLayer, PerFrameUpdatesRunByPriorityThenOrderOfScheduling) {
    std::vector<std::string> log;
    auto make = [&](const char* name, int priority) {
        auto* n = UpdateCounter::create();
        n->setName(name);
        n->log = &log;
        scene->addChild(n);
        n->scheduleUpdateWithPriority(priority);
        return n;
    };
    // The lower number runs first, so a overtakes b although it is scheduled later.
    make("b", 0);
    make("a", -1);
    UpdateCounter* c = make("c", 0);
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FLOAT_EQ(c->lastDt, 1.0f / 60);
    c->unscheduleUpdate();
    frames(1);
    EXPECT_EQ(c->calls, 1);
}

TEST_F(SchedulerOnLayer, UpdatesAndCallsWaitWhilePausedAndResumeWhereTheyWere) {
    auto* counter = UpdateCounter::create();
    scene->addChild(counter);
    counter->scheduleUpdate();
    int calls = 0;
    counter->scheduleOnce([&](float) { ++calls; }, 1.0f, "later");
    frames(30);
    counter->pause();
    frames(120);
    EXPECT_EQ(counter->calls, 30);
    EXPECT_EQ(calls, 0);
    counter->resume();
    // 30 of the 60 frames had passed before the pause and the 120 paused ones do not count, so 29
    // more reach 59 and the call comes in the next.
    frames(29);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(counter->calls, 60);
}

TEST_F(SchedulerOnLayer, ACallScheduledBeforeTheNodeEntersCountsFromItsEntry) {
    RefPtr<Node> later(Node::create()); // held: not in the scene yet
    int calls = 0;
    later->scheduleOnce([&](float) { ++calls; }, 0.5f, "x");
    // Twice the delay passes outside the scene without using any of it up.
    frames(60);
    EXPECT_EQ(calls, 0);
    scene->addChild(later.get());
    frames(29);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerOnLayer, ACallbackMayUnscheduleOrRescheduleItselfAndOthers) {
    std::vector<std::string> calls;
    node->schedule(
        [&](float) {
            calls.push_back("tick");
            // tick and other are both due in frame 6 and tick was scheduled first, so it cancels
            // other before its turn. Left scheduled, tick would run again within the 20 frames.
            node->unschedule("tick");
            node->unschedule("other");
            node->scheduleOnce([&](float) { calls.push_back("again"); }, 0.1f, "again");
        },
        0.1f, "tick");
    node->scheduleOnce([&](float) { calls.push_back("other"); }, 0.1f, "other");
    frames(20);
    EXPECT_EQ(calls, (std::vector<std::string>{"tick", "again"}));
}

TEST_F(SchedulerOnLayer, ACallbackThatRemovesItsNodeIsSafe) {
    int calls = 0;
    node->scheduleOnce([&](float) { node->removeFromParent(); }, 0.1f, "leave");
    // Due in the same frame as leave but scheduled after it, so the removal has to cancel it
    // before its turn.
    node->scheduleOnce([&](float) { ++calls; }, 0.1f, "after");
    frames(10);
    EXPECT_EQ(scene->childCount(), 0u);
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace bl::test
