/*
 * Steps the director's main loop frame by frame and checks what each frame does to the clock,
 * timers, actions, scene swaps, fades, input and the main-thread queue. With the default fixed
 * step of 1/60 s, frame counts turn directly into times: 60 frames are one second, so each
 * expected value can be worked out by hand. The tests talk to one shared director, so a test that
 * installs a drawer or changes the interval puts it back. Input and posted tasks are only queued
 * by their calls and take effect when a later frame runs.
 */
#include "CoreFixture.h"
#include "actions/Actions.h"
#include "base/AutoreleasePool.h"
#include "core/Layer.h"
#include "core/Scheduler.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerTouchOneByOne.h"

#include <atomic>
#include <thread>
#include <vector>

namespace bl::test {
namespace {

using DirectorLoop = EngineTest;

Director& director() {
    return Director::instance();
}

TEST_F(DirectorLoop, FixedStepAdvancesExactlyOneSixtiethPerFrame) {
    // 600 steps of 1/60 s make 10 s. The time is a sum of rounded steps and needs a tolerance.
    frames(600);
    EXPECT_EQ(director().frameCount(), 600u);
    EXPECT_NEAR(director().time(), 10.0, 1e-9);
    EXPECT_DOUBLE_EQ(director().frameTime(), 1.0 / 60.0);
}

TEST_F(DirectorLoop, RealTimeMeasuresTheFrameAndCapsAStall) {
    director().setClockMode(Director::ClockMode::RealTime);
    // This frame gives the next measurement its starting point, so the sleep below falls between
    // two frames. The 150 ms must exceed kMaxFrameTime, or the exact comparison with the cap would
    // fail.
    frames(1);
    double before = director().time();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    frames(1);
    EXPECT_DOUBLE_EQ(director().time() - before, Director::kMaxFrameTime);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    frames(1);
    // At least the 20 ms slept (not the fixed 1/60 s); a loaded machine may oversleep up to the cap.
    EXPECT_GE(director().frameTime(), 0.019);
    EXPECT_LE(director().frameTime(), Director::kMaxFrameTime);
}

TEST_F(DirectorLoop, StoppingTheLoopKeepsAPendingDelayAndActions) {
    Layer* layer = Layer::create();
    scene->addChild(layer);
    int calls = 0;
    layer->scheduleOnce([&](float) { ++calls; }, 1.5f, "unzip");
    layer->runAction(MoveBy::create(2, {120, 0}));
    // One second passes: the 1.5 s delay has 0.5 s left, and the move, at 120 / 2 = 60 units per
    // second, stands at x = 60.
    frames(60);
    director().stopAnimation();
    EXPECT_FALSE(director().isAnimating());
    int tasks = 0;
    director().postToMainThread([&] { ++tasks; });
    // While stopped, the loop still runs posted tasks, but the frame count, timers and actions
    // stand still.
    frames(500); // the host keeps calling the loop while in the background
    EXPECT_EQ(tasks, 1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(director().frameCount(), 60u);
    EXPECT_NEAR(layer->position().x, 60, 1e-3);
    director().startAnimation();
    // 60 + 29 = 89 frames are just short of 1.5 s. The 90th frame reaches it, and the move is then
    // at 1.5 * 60 = 90.
    frames(29);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(layer->position().x, 90, 1e-3);
}

TEST_F(DirectorLoop, RealTimeDoesNotCountTheStoppedTime) {
    director().setClockMode(Director::ClockMode::RealTime);
    frames(1);
    director().stopAnimation();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    director().startAnimation();
    double before = director().time();
    // The limit of 0.04 s is below the 50 ms slept while stopped, so counting the pause would fail
    // the check.
    frames(1);
    EXPECT_LT(director().time() - before, 0.04);
}

TEST_F(DirectorLoop, ReplacingTheSceneDropsItsPendingCallsAndActions) {
    Layer* layer = Layer::create();
    scene->addChild(layer);
    int calls = 0;
    // Due at 0.5 s, frame 30, but the scene leaves at 0.2 s, frame 12, so this call must be
    // dropped with it.
    layer->scheduleOnce([&](float) { ++calls; }, 0.5f, "ApplyItem");
    layer->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    bool oldSceneGone = false;
    Scene* next = nullptr;
    layer->scheduleOnce(
        [&](float) {
            next = Scene::create();
            director().replaceScene(next);
            oldSceneGone = director().runningScene() == next; // not yet: the swap waits for the step's end
        },
        0.2f, "leave");
    // 12 / 60 = 0.2 s, so the last of these frames runs the "leave" timer and then swaps the
    // scenes.
    frames(12);
    EXPECT_FALSE(oldSceneGone);
    EXPECT_EQ(director().runningScene(), next);
    EXPECT_TRUE(next->isRunning());
    EXPECT_EQ(director().scheduler().isScheduled("ApplyItem", layer), false);
    // Goes well past frame 30, where a timer left over from the old scene would have raised calls.
    frames(60);
    EXPECT_EQ(calls, 0);
}

TEST_F(DirectorLoop, TheSwapHappensAtTheEndOfTheStepThatAskedForIt) {
    Scene* next = Scene::create();
    std::vector<std::string> seen;
    Node* old = Node::create();
    scene->addChild(old);
    // An interval of 0 runs the timer in each frame, so a second entry would show that the old
    // scene was still being stepped.
    old->schedule([&](float) { seen.push_back("old timer"); }, 0, "t");
    // Asked for by an action of the old scene: its timers already ran this frame, the next frame is new.
    old->runAction(CallFunc::create([&] { director().replaceScene(next); }));
    frames(1);
    EXPECT_EQ(director().runningScene(), next);
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"old timer"}));
}

TEST_F(DirectorLoop, FadeGoesToFullColourSwapsAtHalfAndClearsOverTheNewScene) {
    std::vector<float> alphas;
    std::vector<Scene*> drawn;
    Color3B lastColor;
    // Records one entry per frame, so index i belongs to frame i + 1.
    director().setFrameDrawer([&](Scene* running, float alpha, Color3B color) {
        alphas.push_back(alpha);
        drawn.push_back(running);
        lastColor = color;
    });
    Scene* next = Scene::create();
    // 0.5 s is 30 frames: 15 up to full colour and 15 back, so alpha changes by 1/15 per frame.
    director().replaceSceneWithFade(next, 0.5f, {10, 20, 30});
    EXPECT_TRUE(director().isFading());
    // The 31st frame is drawn with no fade left, which is why the last colour recorded is black
    // and not the fade's {10, 20, 30}.
    frames(31);
    ASSERT_EQ(alphas.size(), 31u);
    EXPECT_NEAR(alphas[0], 1.0f / 15, 1e-4);
    EXPECT_NEAR(alphas[7], 8.0f / 15, 1e-4);
    // Frame 14, the last one before the swap, still shows the old scene.
    EXPECT_EQ(drawn[13], scene);
    EXPECT_EQ(alphas[14], 1.0f); // frame 15: 0.25 s, the swap
    EXPECT_EQ(drawn[14], next);
    // Frame 22 is seven frames after full colour at frame 15.
    EXPECT_NEAR(alphas[21], 1 - 7.0f / 15, 1e-4);
    EXPECT_EQ(alphas[29], 0.0f); // frame 30: the fade is over
    EXPECT_FALSE(director().isFading());
    EXPECT_EQ(lastColor, (Color3B{0, 0, 0}));
    // The drawer refers to this test's local vectors, so it must be gone before they are.
    director().setFrameDrawer(nullptr);
}

TEST_F(DirectorLoop, InputIsBlockedDuringAFadeAndTouchesInProgressAreCancelled) {
    std::vector<std::string> events;
    // Adds a listener that claims its touches and records them under the given name. The name is
    // copied into the callbacks because they run after this lambda has returned.
    auto listen = [&](Node* node, const std::string& who) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [&events, who](Touch*, Event*) {
            events.push_back(who + " began");
            return true;
        };
        listener->onTouchEnded = [&events, who](Touch*, Event*) { events.push_back(who + " ended"); };
        listener->onTouchCancelled = [&events, who](Touch*, Event*) { events.push_back(who + " cancelled"); };
        director().eventDispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    };
    Layer* oldLayer = Layer::create();
    scene->addChild(oldLayer);
    listen(oldLayer, "old");
    RefPtr<Scene> next(Scene::create()); // held: it is built a frame before the fade starts
    Layer* newLayer = Layer::create();
    next->addChild(newLayer);
    listen(newLayer, "new");

    EventDispatcher& input = director().eventDispatcher();
    input.dispatchTouchBegan(1, {10, 10});
    frames(1);
    // Starting the fade cancels touch 1, so its end on the next line is not reported, and touch 2
    // finds input blocked.
    director().replaceSceneWithFade(next.get(), 0.5f);
    input.dispatchTouchEnded(1, {10, 10});
    input.dispatchTouchBegan(2, {10, 10});
    // Frame 20 of 30: the new scene has been running since frame 15, but touch 3 is still blocked
    // until the fade is over.
    frames(20);
    input.dispatchTouchBegan(3, {10, 10});
    // Completes the 30 frames of the fade, so touch 4 is the first one the new layer hears.
    frames(10);
    input.dispatchTouchBegan(4, {10, 10});
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"old began", "old cancelled", "new began"}));
}

TEST_F(DirectorLoop, MainThreadQueueAcceptsTasksFromOtherThreads) {
    std::atomic<int> posted{0};
    // A plain int is enough: the worker threads only post, and the tasks run on the thread that
    // calls frames().
    int ran = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 100; ++i) {
                director().postToMainThread([&] { ++ran; });
                ++posted;
            }
        });
    }
    // Joining before the frame makes sure all 4 * 100 tasks are queued, so one frame must run
    // exactly 400.
    for (std::thread& t : threads) {
        t.join();
    }
    frames(1);
    EXPECT_EQ(ran, 400);
    // A task posted by a task runs in the next frame.
    director().postToMainThread([&] { director().postToMainThread([&] { ran = -1; }); });
    frames(1);
    EXPECT_EQ(ran, 400);
    frames(1);
    EXPECT_EQ(ran, -1);
}

TEST_F(DirectorLoop, ResetDropsEverythingAndStartsTheClockAgain) {
    Layer* layer = Layer::create();
    scene->addChild(layer);
    // The action, the timer, the listener and the pooled node each leave something behind in a
    // different place that reset() has to empty.
    layer->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    layer->scheduleOnce([](float) {}, 1, "x");
    director().eventDispatcher().addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne::create(),
                                                                        layer);
    Node::create(); // only in the pool
    frames(10);
    director().end();
    EXPECT_TRUE(director().hasEnded());
    director().reset();
    EXPECT_EQ(director().runningScene(), nullptr);
    EXPECT_EQ(director().frameCount(), 0u);
    EXPECT_EQ(director().time(), 0);
    EXPECT_EQ(director().eventDispatcher().listenerCount(), 0u);
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
    EXPECT_FALSE(director().hasEnded());
    EXPECT_EQ(director().clockMode(), Director::ClockMode::FixedStep);
}

TEST_F(DirectorLoop, AnimationIntervalSetsTheFixedStep) {
    director().setAnimationInterval(1.0 / 30);
    // 30 steps of 1/30 s make one second, where the default step would give half of that.
    frames(30);
    EXPECT_NEAR(director().time(), 1.0, 1e-9);
    director().setAnimationInterval(0); // refused
    EXPECT_DOUBLE_EQ(director().animationInterval(), 1.0 / 30);
    // The director outlives this test, so the usual step is put back for the next one.
    director().setAnimationInterval(1.0 / 60);
}

} // namespace
} // namespace bl::test

namespace bl::test {
namespace {

TEST_F(DirectorLoop, WhatInputOrTimersStartCountsFromThatFramesTime) {
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<std::string> done;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        // Started in frame 1 (time 1/60): due in the frame whose time is 1/60 + 0.5, frame 31.
        node->runAction(Sequence::create(
            MoveBy::create(0.5f, {10, 0}),
            CallFunc::create([&] { done.push_back("flight " + std::to_string(director().frameCount())); })));
        node->scheduleOnce([&](float) { done.push_back("apply " + std::to_string(director().frameCount())); },
                           0.5f, "ApplyItem");
        node->scheduleOnce(
            [&](float) {
                // Started in frame 11's timer step: due in frame 41.
                node->scheduleOnce(
                    [&](float) { done.push_back("chained " + std::to_string(director().frameCount())); },
                    0.5f, "chained");
            },
            1.0f / 6, "chain");
        return false;
    };
    director().eventDispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    // Only queued here. It is delivered at the start of frame 1, after the clock has moved to 1/60
    // s, so whatever the callback starts counts from that time.
    director().eventDispatcher().dispatchTouchBegan(1, {0, 0});
    frames(60);
    // 0.5 s is 30 frames, hence 1 + 30 = 31. The chain timer takes 10 frames and fires in frame
    // 11, and 11 + 30 = 41. "apply" comes before "flight" because timers run before actions within
    // a frame.
    EXPECT_EQ(done, (std::vector<std::string>{"apply 31", "flight 31", "chained 41"}));
}

} // namespace
} // namespace bl::test
