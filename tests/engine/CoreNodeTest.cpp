/*
 * Builds small node trees and checks drawing order, coordinate conversion, inherited opacity, and
 * what adding or removing a node does to its actions, timers and ownership. Nodes come from create
 * and are held by a pool until a frame runs; after that only a parent or an explicit retain keeps
 * them alive. Tests that run frames and then look at a removed node therefore retain it first and
 * release it at the end.
 */
#include "CoreFixture.h"
#include "actions/Actions.h"
#include "core/Layer.h"
#include "core/Node.h"
#include "events/Touch.h"

#include <string>

namespace bl::test {
namespace {

using CoreNode = EngineTest;

void expectNear(Vec2 actual, Vec2 expected) {
    // The tolerance absorbs float rounding from the sines, cosines and tangents in the transforms.
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

Node* named(const std::string& name) {
    Node* node = Node::create();
    node->setName(name);
    return node;
}

std::string drawOrder(Node* root) {
    std::string order;
    root->forEachInDrawOrder([&](Node* node) {
        // Nodes without a name leave no trace in the result, so only named ones can be compared.
        if (!node->name().empty()) {
            order += node->name();
        }
    });
    return order;
}

TEST_F(CoreNode, DrawsByZThenOrderOfAddingWithNegativeZBeforeTheParent) {
    Node* root = named("P");
    root->addChild(named("a"), 1);
    root->addChild(named("b"), -1);
    root->addChild(named("c"), 0);
    root->addChild(named("d"), 1);
    root->addChild(named("e"), -1);
    // Negative z comes first in order of adding (b, e), then the parent, then z 0 (c), then z 1
    // (a, d).
    EXPECT_EQ(drawOrder(root), "bePcad");

    // A new z order makes the child the last added among its new equals.
    root->childByName("a")->setLocalZOrder(0);
    // The string reads the same although a has moved from first at z 1 to last at z 0. The steps
    // below tell the two apart.
    EXPECT_EQ(drawOrder(root), "bePcad");
    root->childByName("c")->setLocalZOrder(0); // unchanged z: nothing moves
    EXPECT_EQ(drawOrder(root), "bePcad");
    // Unlike setLocalZOrder, reorderChild moves the child behind its equals even when z stays the
    // same.
    root->reorderChild(root->childByName("c"), 0);
    EXPECT_EQ(drawOrder(root), "bePacd");

    root->childByName("a")->setVisible(false);
    root->childByName("b")->addChild(named("x"));
    EXPECT_EQ(drawOrder(root), "bxePcd");
    // Hiding b also drops its child x, which is itself still visible.
    root->childByName("b")->setVisible(false);
    EXPECT_EQ(drawOrder(root), "ePcd");
}

TEST_F(CoreNode, TransformAppliesAnchorScaleSkewRotationPositionInThatOrder) {
    Node* node = Node::create();
    node->setContentSize({100, 50});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(200, 300);
    // Anchor at the position.
    expectNear(node->convertToWorldSpace({50, 25}), {200, 300});
    // Scale about the anchor.
    node->setScale(2, 3);
    // The corner lies (50, 25) from the anchor; scaled by (2, 3) that is (100, 75), added to (200,
    // 300).
    expectNear(node->convertToWorldSpace({100, 50}), {300, 375});
    // Rotation is clockwise with y up: the local +x axis turns towards -y.
    node->setScale(1);
    node->setRotation(90);
    // The point lies (50, 0) from the anchor, and a clockwise quarter turn makes that (0, -50).
    expectNear(node->convertToWorldSpace({100, 25}), {200, 250});
    // Skew x shears x by tan(skewX) * y, after the scale.
    node->setRotation(0);
    node->setScale(2);
    node->setSkewX(45);
    // The offset (0, 10) doubles to (0, 20), and tan 45 = 1 then adds 20 to x.
    expectNear(node->convertToWorldSpace({50, 35}), {220, 320});
    node->setSkewX(0);
    node->setSkewY(45);
    expectNear(node->convertToWorldSpace({60, 25}), {220, 320});
}

TEST_F(CoreNode, WorldAndNodeSpaceAreInversesThroughNestedTransforms) {
    Node* parent = Node::create();
    Node* child = Node::create();
    scene->addChild(parent);
    parent->addChild(child);
    parent->setPosition(100, 50);
    parent->setRotation(30);
    parent->setScale(1.5f, 0.5f);
    parent->setSkewY(10);
    child->setContentSize({40, 40});
    child->setAnchorPoint({0.25f, 0.75f});
    child->setPosition(20, -10);
    child->setRotation(-75);
    child->setSkewX(-20);
    child->setScale(2);
    for (Vec2 p : {Vec2{0, 0}, Vec2{13, -7}, Vec2{400, 250}}) {
        // Two of the points lie outside the 40x40 child, as conversion is not limited to its
        // rectangle.
        expectNear(child->convertToNodeSpace(child->convertToWorldSpace(p)), p);
    }
    // The right-hand transform applies first: a point goes from the child into the parent, then
    // outwards. For the world result to match, the scene must add no transform of its own.
    Affine composed = parent->nodeToParentTransform() * child->nodeToParentTransform();
    Affine world = child->nodeToWorldTransform();
    expectNear(world.apply({3, 4}), composed.apply({3, 4}));

    auto* touch = Touch::create(1, child->convertToWorldSpace({10, 30}));
    expectNear(child->convertTouchToNodeSpace(touch), {10, 30});
    // The AR variant measures from the anchor, which is at (0.25 * 40, 0.75 * 40) = (10, 30),
    // exactly the touched point.
    expectNear(child->convertTouchToNodeSpaceAR(touch), {0, 0});
}

TEST_F(CoreNode, BoundingBoxIsInTheParentsSpaceAroundTheTransformedRectangle) {
    Node* node = Node::create();
    node->setContentSize({100, 50});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(200, 300);
    node->setScale(2);
    Rect box = node->boundingBox();
    EXPECT_FLOAT_EQ(box.minX(), 100);
    EXPECT_FLOAT_EQ(box.minY(), 250);
    EXPECT_FLOAT_EQ(box.size.width, 200);
    EXPECT_FLOAT_EQ(box.size.height, 100);
    node->setScale(1);
    node->setRotation(90);
    box = node->boundingBox();
    // A quarter turn swaps width and height about the anchor, so the middle stays at x 200.
    EXPECT_NEAR(box.size.width, 50, 1e-3);
    EXPECT_NEAR(box.size.height, 100, 1e-3);
    EXPECT_NEAR(box.midX(), 200, 1e-3);
}

TEST_F(CoreNode, OpacityCascadesOnlyWhereEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    EXPECT_EQ(child->displayedOpacity(), 255); // cascading is off by default

    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->displayedOpacity(), 128);
    EXPECT_EQ(grandchild->displayedOpacity(), 255); // the child itself does not cascade
    child->setCascadeOpacityEnabled(true);
    child->setOpacity(128);
    EXPECT_EQ(child->opacity(), 128);
    // The child shows 128 * 128 / 255 = 64 in whole numbers and passes it on to a grandchild whose
    // own opacity is 255. Its own opacity() stays 128.
    EXPECT_EQ(grandchild->displayedOpacity(), 128 * 128 / 255);

    Node* late = Node::create();
    child->addChild(late);
    EXPECT_EQ(late->displayedOpacity(), child->displayedOpacity());
    // No frame has run since create, so the pool still holds the node and it can be read after
    // removal. The inherited share must go with the parent.
    late->removeFromParent();
    EXPECT_EQ(late->displayedOpacity(), 255);
}

TEST_F(CoreNode, RemovingWithCleanupStopsTheSubtreesActionsAndCalls) {
    Node* parent = Node::create();
    Node* child = Node::create();
    scene->addChild(parent);
    parent->addChild(child);
    int calls = 0;
    // Due at frame 30, after the removal at frame 10 and well within the 60 frames that follow, so
    // a timer that survived would be counted.
    child->scheduleOnce([&](float) { ++calls; }, 0.5f, "later");
    child->runAction(MoveBy::create(1, {100, 0}));
    // Removing the parent could otherwise free the child before the checks read it.
    child->retain();
    frames(10);
    EXPECT_TRUE(child->isRunning());
    parent->removeFromParent();
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("later"));
    frames(60);
    EXPECT_EQ(calls, 0);
    child->release();
}

TEST_F(CoreNode, RemovingWithoutCleanupPausesAndReAddingResumes) {
    Node* node = Node::create();
    scene->addChild(node);
    // The pool lets go once frames run, so this reference carries the node from its removal until
    // it is added again.
    node->retain();
    node->runAction(MoveBy::create(1, {60, 0}));
    frames(30);
    node->removeFromParentAndCleanup(false);
    // These 30 frames pass outside the scene and must not count: x stays at 30, and the last 30
    // units need 30 more frames.
    frames(30);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    EXPECT_NEAR(node->position().x, 30, 1e-3);
    scene->addChild(node);
    frames(30);
    EXPECT_NEAR(node->position().x, 60, 1e-3);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    node->release();
}

TEST_F(CoreNode, ChildrenAreFoundByTagAndNameAndOwnedByTheirParent) {
    Node* parent = Node::create();
    scene->addChild(parent);
    Node* tagged = Node::create();
    parent->addChild(tagged, 3, 103);
    parent->addChild(Node::create(), 0, std::string("thumb"));
    EXPECT_EQ(parent->childByTag(103), tagged);
    EXPECT_EQ(tagged->localZOrder(), 3);
    EXPECT_NE(parent->childByName("thumb"), nullptr);
    EXPECT_EQ(parent->childByTag(7), nullptr);
    EXPECT_EQ(tagged->scene(), scene);
    frames(1); // the pool lets go; the parent keeps them
    EXPECT_EQ(tagged->refCount(), 1u);
    // The parent held the last reference to the tagged child, so its pointer must not be used
    // after this.
    parent->removeAllChildren();
    EXPECT_EQ(parent->childCount(), 0u);
}

TEST_F(CoreNode, RefusesToAddANodeTwiceOrUnderItself) {
    Node* a = Node::create();
    Node* b = Node::create();
    a->addChild(b);
    a->addChild(b);
    // Accepting this would close a loop in the tree, and a walk up or down it would not end.
    b->addChild(a);
    a->addChild(a);
    EXPECT_EQ(a->childCount(), 1u);
    EXPECT_EQ(b->childCount(), 0u);
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(CoreNode, SceneAndLayerFillTheWindowFromTheBottomLeft) {
    // The size is set before the layer and scene are created, as they are expected to have it from
    // the start. The default is put back at the end for other tests.
    Director::instance().setWinSize({600, 800});
    Layer* layer = Layer::create();
    Scene* other = Scene::create();
    EXPECT_EQ(layer->contentSize(), (Size{600, 800}));
    EXPECT_EQ(other->contentSize(), (Size{600, 800}));
    EXPECT_EQ(layer->anchorPoint(), (Vec2{0, 0}));
    EXPECT_STREQ(layer->typeName(), "Layer");
    EXPECT_STREQ(other->typeName(), "Scene");
    Director::instance().setWinSize(Director::kDefaultWinSize);
}

} // namespace
} // namespace bl::test
