/*
 * Feeds touches and keys to the event dispatcher and checks which listeners hear them, and in what
 * order. The dispatch calls only queue the input, so a test has to run a frame before it looks at
 * the results. Most touch tests build listeners that write to one shared log, attach them to nodes
 * of the running scene, send a touch and compare the whole log, which checks order and absence at
 * once.
 */
#include "CoreFixture.h"
#include "core/Layer.h"
#include "events/Event.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerKeyboard.h"
#include "events/EventListenerTouchOneByOne.h"
#include "events/Touch.h"

#include <string>
#include <vector>

namespace bl::test {
namespace {

// The recorders write to this fixture's log through a captured this, so they must not be called
// once the test object is gone.
class EventDispatch : public EngineTest {
  protected:
    EventDispatcher& input() { return Director::instance().eventDispatcher(); }

    /// A listener that records its events as "<name> <phase>" and claims when told to.
    EventListenerTouchOneByOne* recorder(const std::string& name, bool claims = true, bool swallows = false) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            log.push_back(name + " began");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + " moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + " ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + " cancelled"); };
        return listener;
    }
    // Puts the listener on a new child of parent. The z given here decides the drawing order, and
    // so how early the listener is asked. The node is returned for tests that go on to pause it.
    Node* nodeWithListener(Node* parent, int z, EventListenerTouchOneByOne* listener) {
        Node* node = Node::create();
        parent->addChild(node, z);
        input().addEventListenerWithSceneGraphPriority(listener, node);
        return node;
    }
    // Queues a whole touch and then runs one frame, which delivers all three events in order. The
    // points differ, so the move is a real one.
    void tap(int id = 1) {
        input().dispatchTouchBegan(id, {5, 5});
        input().dispatchTouchMoved(id, {6, 6});
        input().dispatchTouchEnded(id, {7, 7});
        frames(1);
    }

    // Filled in call order. Tests that send several rounds clear it between them.
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(EventDispatch, TheFrontMostNodeInDrawingOrderGetsTheTouchFirst) {
    // All listeners here refuse the touch, so each one is asked and the log shows the full order
    // without any moved or ended entries.
    Layer* back = Layer::create();
    Layer* front = Layer::create();
    scene->addChild(front, 2);
    // Added after front but with a lower z, so it must come later in the log: z counts before the
    // order of adding.
    scene->addChild(back, 1);
    nodeWithListener(back, 0, recorder("back", false));
    nodeWithListener(front, -1, recorder("frontBelow", false));
    nodeWithListener(front, 0, recorder("frontA", false));
    nodeWithListener(front, 0, recorder("frontB", false));
    input().addEventListenerWithSceneGraphPriority(recorder("frontLayer", false), front);
    input().addEventListenerWithFixedPriority(recorder("fixedLow", false), -5);
    input().addEventListenerWithFixedPriority(recorder("fixedHigh", false), 3);
    input().addEventListenerWithFixedPriority(recorder("fixedLower", false), -10);
    tap();
    // Negative fixed priorities go first, lowest number first, then the scene graph from front to
    // back, then positive ones. With equal z the later child, frontB, is in front of frontA. A
    // parent is drawn between its negative and its other children, so frontLayer comes before
    // frontBelow.
    EXPECT_EQ(log, (Log{"fixedLower began", "fixedLow began", "frontB began", "frontA began",
                        "frontLayer began", "frontBelow began", "back began", "fixedHigh began"}));
}

TEST_F(EventDispatch, ClaimersGetTheRestOfTheTouchAndSwallowingStopsTheOthers) {
    nodeWithListener(scene, 0, recorder("under"));
    nodeWithListener(scene, 1, recorder("refuses", false));
    nodeWithListener(scene, 2, recorder("shares"));
    tap();
    // A refusal costs a listener only the rest of that touch: "refuses" hears the begin and
    // nothing more, while both claimers get the move and the end.
    EXPECT_EQ(log, (Log{"shares began", "refuses began", "under began", "shares moved", "under moved",
                        "shares ended", "under ended"}));

    log.clear();
    // The highest z is asked first. As it claims and swallows, the listeners behind it do not even
    // hear the begin.
    nodeWithListener(scene, 3, recorder("swallows", true, true));
    tap();
    EXPECT_EQ(log, (Log{"swallows began", "swallows moved", "swallows ended"}));

    // A refusing swallower lets the touch through.
    log.clear();
    nodeWithListener(scene, 4, recorder("refusingSwallower", false, true));
    tap();
    EXPECT_EQ(log.front(), "refusingSwallower began");
    // After the refusal the next in line is asked as usual, and that one claims and swallows.
    EXPECT_EQ(log[1], "swallows began");
}

TEST_F(EventDispatch, ATouchCarriesItsLocationsAndTheCancelGoesToTheClaimer) {
    auto* listener = EventListenerTouchOneByOne::create();
    std::vector<Vec2> seen;
    listener->onTouchBegan = [&](Touch* t, Event* e) {
        EXPECT_EQ(e->type(), Event::Type::Touch);
        seen.push_back(t->location());
        return true;
    };
    listener->onTouchMoved = [&](Touch* t, Event*) {
        seen.push_back(t->previousLocation());
        seen.push_back(t->location());
        seen.push_back(t->startLocation());
    };
    bool cancelled = false;
    listener->onTouchCancelled = [&](Touch*, Event*) { cancelled = true; };
    Node* node = nodeWithListener(scene, 0, listener);
    // The shared id 7 ties the three events to one touch.
    input().dispatchTouchBegan(7, {10, 20});
    input().dispatchTouchMoved(7, {30, 40});
    input().dispatchTouchCancelled(7, {30, 40});
    frames(1);
    // The first entry comes from the begin, the other three from the move: its previous point {10,
    // 20}, its new point {30, 40} and the start {10, 20}.
    EXPECT_EQ(seen, (std::vector<Vec2>{{10, 20}, {10, 20}, {30, 40}, {10, 20}}));
    EXPECT_TRUE(cancelled);
    // A cancel finishes the touch just as an end does, so it is no longer tracked.
    EXPECT_EQ(input().activeTouchCount(), 0u);
    (void)node;
}

TEST_F(EventDispatch, HiddenPausedOrOffSceneNodesGetNoTouches) {
    Node* hiddenParent = Node::create();
    scene->addChild(hiddenParent);
    // Only the parent is hidden. The child with the listener is visible itself, so the check has
    // to look at its ancestors too.
    hiddenParent->setVisible(false);
    nodeWithListener(hiddenParent, 0, recorder("hidden"));
    Node* paused = nodeWithListener(scene, 0, recorder("paused"));
    paused->pause();
    // No parent holds this node, so the RefPtr keeps it alive while frames run.
    RefPtr<Node> offScene(Node::create());
    input().addEventListenerWithSceneGraphPriority(recorder("offScene"), offScene.get());
    auto* disabled = recorder("disabled");
    disabled->setEnabled(false);
    nodeWithListener(scene, 0, disabled);
    nodeWithListener(scene, 0, recorder("shown"));
    tap();
    EXPECT_EQ(log, (Log{"shown began", "shown moved", "shown ended"}));

    log.clear();
    paused->resume();
    hiddenParent->setVisible(true);
    tap();
    // Three listeners, "hidden", "paused" and "shown", now hear three events each, as none of them
    // swallows. "offScene" and "disabled" stay silent.
    EXPECT_EQ(log.size(), 3u * 3);
}

TEST_F(EventDispatch, CleaningUpANodeRemovesItsListeners) {
    Node* parent = Node::create();
    scene->addChild(parent);
    nodeWithListener(parent, 0, recorder("child"));
    input().addEventListenerWithSceneGraphPriority(recorder("parent"), parent);
    EXPECT_EQ(input().listenerCount(), 2u);
    // Removing the parent cleans up its whole subtree, so the child's listener goes together with
    // the parent's own.
    parent->removeFromParent();
    EXPECT_EQ(input().listenerCount(), 0u);
    tap();
    EXPECT_TRUE(log.empty());
}

TEST_F(EventDispatch, RemovingListenersDuringADispatchIsSafe) {
    auto* remover = EventListenerTouchOneByOne::create();
    remover->onTouchBegan = [this](Touch*, Event*) {
        log.push_back("remover began");
        // Runs in the middle of the dispatch. "behind" has not been asked yet and must not be, and
        // the remover loses its own move and end although it claims the touch.
        input().removeAllEventListeners();
        return true;
    };
    remover->onTouchEnded = [this](Touch*, Event*) { log.push_back("remover ended"); };
    nodeWithListener(scene, 0, recorder("behind"));
    nodeWithListener(scene, 1, remover);
    tap();
    EXPECT_EQ(log, (Log{"remover began"}));
    EXPECT_EQ(input().listenerCount(), 0u);

    // A claimer that removes itself on its first move gets nothing more.
    log.clear();
    auto* quitter = recorder("quitter");
    // The listener is captured as a plain pointer, so its own callback does not keep it alive.
    quitter->onTouchMoved = [this, quitter](Touch*, Event*) {
        log.push_back("quitter moved");
        input().removeEventListener(quitter);
    };
    nodeWithListener(scene, 0, quitter);
    input().dispatchTouchBegan(1, {0, 0});
    input().dispatchTouchMoved(1, {1, 1});
    input().dispatchTouchMoved(1, {2, 2});
    input().dispatchTouchEnded(1, {2, 2});
    frames(1);
    EXPECT_EQ(log, (Log{"quitter began", "quitter moved"}));
}

TEST_F(EventDispatch, AListenerAddedDuringADispatchTakesPartFromTheNextTouch) {
    auto* adder = EventListenerTouchOneByOne::create();
    adder->onTouchBegan = [this](Touch*, Event*) {
        log.push_back("adder began");
        // With only the adder registered the count is 1, so the new listener is added once and not
        // again on the second tap.
        if (input().listenerCount() == 1) {
            nodeWithListener(scene, 5, recorder("added"));
        }
        return false;
    };
    nodeWithListener(scene, 0, adder);
    tap();
    // "added" is in front of the adder, yet hears nothing of the touch during which it was added,
    // not even the move and the end.
    EXPECT_EQ(log, (Log{"adder began"}));
    log.clear();
    tap();
    EXPECT_EQ(log, (Log{"added began", "adder began", "added moved", "added ended"}));
}

TEST_F(EventDispatch, TwoFingersAreTrackedApart) {
    nodeWithListener(scene, 0, recorder("l"));
    input().dispatchTouchBegan(1, {0, 0});
    input().dispatchTouchBegan(2, {0, 0});
    // Ends only the first finger, so one touch is still active after the frame and its later move
    // and end still arrive.
    input().dispatchTouchEnded(1, {0, 0});
    frames(1);
    EXPECT_EQ(input().activeTouchCount(), 1u);
    input().dispatchTouchMoved(2, {3, 3});
    input().dispatchTouchEnded(2, {3, 3});
    input().dispatchTouchMoved(9, {3, 3}); // never began: ignored
    frames(1);
    EXPECT_EQ(log, (Log{"l began", "l began", "l ended", "l moved", "l ended"}));
    EXPECT_EQ(input().activeTouchCount(), 0u);
}

TEST_F(EventDispatch, KeysReachEveryActiveKeyboardListener) {
    std::vector<std::string> keys;
    // Builds a listener that logs under its own copy of the name. keys is shared by reference and
    // so holds the overall order.
    auto keyboard = [&](const std::string& name) {
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyPressed = [&keys, name](KeyCode key, Event* e) {
            EXPECT_EQ(e->type(), Event::Type::Keyboard);
            keys.push_back(name + (key == KeyCode::Back ? " back down" : " other down"));
        };
        listener->onKeyReleased = [&keys, name](KeyCode, Event*) { keys.push_back(name + " up"); };
        return listener;
    };
    Layer* layer = Layer::create();
    scene->addChild(layer);
    input().addEventListenerWithSceneGraphPriority(keyboard("layer"), layer);
    input().addEventListenerWithFixedPriority(keyboard("fixed"), 1);
    input().dispatchKey(KeyCode::Back, true);
    input().dispatchKey(KeyCode::Back, false);
    input().dispatchKey(KeyCode::Enter, true);
    frames(1);
    // Each key event reaches both listeners before the next one is delivered. Scene graph
    // listeners come before a positive fixed priority, as with touches.
    EXPECT_EQ(keys, (std::vector<std::string>{"layer back down", "fixed back down", "layer up", "fixed up",
                                              "layer other down", "fixed other down"}));
}

TEST_F(EventDispatch, InputIsDeliveredAtTheStartOfTheNextFrame) {
    nodeWithListener(scene, 0, recorder("l"));
    input().dispatchTouchBegan(1, {0, 0});
    EXPECT_TRUE(log.empty());
    Director::instance().stopAnimation();
    // These calls must neither deliver the touch nor lose it: the first frame after the restart
    // hands it over.
    frames(3); // stopped: input waits
    EXPECT_TRUE(log.empty());
    Director::instance().startAnimation();
    frames(1);
    EXPECT_EQ(log, (Log{"l began"}));
}

} // namespace
} // namespace bl::test
