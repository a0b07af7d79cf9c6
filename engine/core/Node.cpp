#include "core/Node.h"

#include "actions/ActionManager.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/Scene.h"
#include "core/Scheduler.h"
#include "events/EventDispatcher.h"
#include "events/Touch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bl {

namespace {

uint64_t nextOrderOfArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

float radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

} // namespace

Node::Node() = default;

// The scheduler holds plain pointers to its targets, so the node's entries must go before its
// memory does. A child may outlive this node through another owner, so its parent pointer is
// cleared before the release.
Node::~Node() {
    Director& director = Director::instance();
    director.actionManager().removeAllActionsFromTarget(this);
    director.actionManager().resumeTarget(this);
    director.scheduler().unscheduleAllForTarget(this);
    director.eventDispatcher().removeEventListenersForTarget(this);
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

Node* Node::create() {
    auto* node = new Node;
    return finishCreate(node, node->init());
}

bool Node::init() {
    return true;
}

// --- tree ---

void Node::addChild(Node* child, int localZ) {
    insertChild(child, localZ, kInvalidTag, {});
}

void Node::addChild(Node* child, int localZ, int tag) {
    insertChild(child, localZ, tag, {});
}

void Node::addChild(Node* child, int localZ, const std::string& name) {
    insertChild(child, localZ, kInvalidTag, name);
}

void Node::insertChild(Node* child, int localZ, int tag, const std::string& name) {
    if (!child || child == this) {
        logf(LogLevel::Warning, "addChild: no child or the node itself");
        return;
    }
    if (child->parent_) {
        logf(LogLevel::Warning, "addChild: the child already has a parent");
        return;
    }
    // Walking up from this node finds a child that is its own ancestor, which would close the tree
    // into a loop and hang walks such as scene(). With B under root A, B.addChild(A) visits B,
    // then A, and stops.
    for (const Node* p = this; p; p = p->parent_) {
        if (p == child) {
            logf(LogLevel::Warning, "addChild: the child is an ancestor of the node");
            return;
        }
    }
    child->retain();
    child->parent_ = this;
    child->localZ_ = localZ;
    // kInvalidTag and an empty name mean none was given, so a tag or name set earlier on the child
    // survives.
    if (tag != kInvalidTag) {
        child->tag_ = tag;
    }
    if (!name.empty()) {
        child->name_ = name;
    }
    child->orderOfArrival_ = nextOrderOfArrival();
    placeSorted(child);
    child->markTransformDirty();
    child->updateDisplayedOpacity(opacityForChildren());
    // Runs last, so that onEnter() finds the child listed, sorted and linked to its parent.
    if (running_) {
        child->onEnter();
    }
}

// upper_bound puts the child after those of equal z: adding z 0 to children at -1, 0, 0, 5 lands
// at index 3.
void Node::placeSorted(Node* child) {
    auto at = std::upper_bound(children_.begin(), children_.end(), child->localZ_,
                               [](int z, const Node* other) { return z < other->localZ_; });
    children_.insert(at, child);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) {
        return;
    }
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) {
        return;
    }
    // Unlisting comes first: if onExit() or cleanup() removes the child again, the nested call
    // finds nothing and returns, so the child is released once. The parent link stays until both
    // callbacks are done.
    children_.erase(it);
    if (child->running_) {
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    child->parent_ = nullptr;
    child->markTransformDirty();
    child->updateDisplayedOpacity(255);
    child->release();
}

// Goes through the virtual removeChild(), so a parent's override takes effect. The node may be
// gone when this returns.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) {
        parent_->removeChild(this, cleanup);
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Reads the list afresh on each turn, since callbacks may change it; a child added by one is
    // removed too.
    while (!children_.empty()) {
        detachChild(children_.back(), cleanup);
    }
}

// Moves the pointer within the list without touching the retain count or the running state. Even
// an unchanged z moves the child behind its equals, which setLocalZOrder() avoids by returning
// early.
void Node::reorderChild(Node* child, int localZ) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) {
        return;
    }
    children_.erase(it);
    child->localZ_ = localZ;
    child->orderOfArrival_ = nextOrderOfArrival();
    placeSorted(child);
}

Node* Node::childByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::childByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

// The cast gives null when the root is not a Scene. A scene is also found while it is not running.
Scene* Node::scene() const {
    const Node* root = this;
    while (root->parent_) {
        root = root->parent_;
    }
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

// Relies on the list being sorted: z orders -2, -1, 0, 3 give 2, and an empty list gives 0.
size_t Node::firstChildWithNonNegativeZ() const {
    size_t i = 0;
    while (i < children_.size() && children_[i]->localZ_ < 0) {
        ++i;
    }
    return i;
}

void Node::forEachInDrawOrder(const std::function<void(Node*)>& fn) {
    if (!visible_) {
        return;
    }
    size_t split = firstChildWithNonNegativeZ();
    for (size_t i = 0; i < split && i < children_.size(); ++i) {
        children_[i]->forEachInDrawOrder(fn);
    }
    fn(this);
    for (size_t i = split; i < children_.size(); ++i) {
        children_[i]->forEachInDrawOrder(fn);
    }
}

// --- transform ---

void Node::fillWindow() {
    setAnchorPoint({0, 0});
    setContentSize(Director::instance().winSize());
}

// Covers only this node's matrices; the children's are relative to it and stay valid. The third
// flag is separate because a query may rebuild the matrices before the next visit(), which must
// still report the change.
void Node::markTransformDirty() {
    toParentDirty_ = true;
    fromParentDirty_ = true;
    transformChangedSinceVisit_ = true;
}

void Node::setPosition(Vec2 position) {
    if (position == position_) {
        return;
    }
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 anchor) {
    if (anchor == anchor_) {
        return;
    }
    anchor_ = anchor;
    markTransformDirty();
}

void Node::setContentSize(Size size) {
    if (size == size_) {
        return;
    }
    size_ = size;
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
    if (scaleX == scaleX_ && scaleY == scaleY_) {
        return;
    }
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    if (degrees == rotation_) {
        return;
    }
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setSkewX(float degrees) {
    if (degrees == skewX_) {
        return;
    }
    skewX_ = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees) {
    if (degrees == skewY_) {
        return;
    }
    skewY_ = degrees;
    markTransformDirty();
}

const Affine& Node::nodeToParentTransform() const {
    if (toParentDirty_) {
        // Each matrix multiplied on the left applies after those already in m, so the position
        // comes last and is not scaled or rotated. For size 100x50, anchor (0.5, 0.5), scale 2 and
        // position (10, 20), the offset is (-100, -50), then (-90, -30), and the anchor point (50,
        // 25) lands on (10, 20).
        Vec2 anchor = anchorPointInPoints();
        Affine m{scaleX_, 0, 0, scaleY_, -anchor.x * scaleX_, -anchor.y * scaleY_};
        if (skewX_ != 0 || skewY_ != 0) {
            Affine skew{1, std::tan(radians(skewY_)), std::tan(radians(skewX_)), 1, 0, 0};
            m = skew * m;
        }
        if (rotation_ != 0) {
            float c = std::cos(radians(rotation_));
            float s = std::sin(radians(rotation_));
            m = Affine{c, -s, s, c, 0, 0} * m; // clockwise with y up
        }
        m.tx += position_.x;
        m.ty += position_.y;
        toParent_ = m;
        toParentDirty_ = false;
    }
    return toParent_;
}

const Affine& Node::parentToNodeTransform() const {
    if (fromParentDirty_) {
        fromParent_ = nodeToParentTransform().inverse();
        fromParentDirty_ = false;
    }
    return fromParent_;
}

// Not cached: it climbs to the root on each call, multiplying each parent on the left, so a moved
// ancestor need not notify its descendants.
Affine Node::nodeToWorldTransform() const {
    Affine m = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) {
        m = p->nodeToParentTransform() * m;
    }
    return m;
}

Affine Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return worldToNodeTransform().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return nodeToWorldTransform().apply(local);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->location());
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return convertToNodeSpaceAR(touch->location());
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, size_.width, size_.height});
}

void Node::setTouchBox(const Rect& box) {
    Rect wanted = parentToNodeTransform().applyToRect(box);
    Rect hit = hitRect();
    touchMargins_ = {.left = std::max(0.0f, hit.minX() - wanted.minX()),
                     .bottom = std::max(0.0f, hit.minY() - wanted.minY()),
                     .right = std::max(0.0f, wanted.maxX() - hit.maxX()),
                     .top = std::max(0.0f, wanted.maxY() - hit.maxY())};
}

// --- appearance ---

void Node::setOpacity(uint8_t opacity) {
    if (opacity == opacity_) {
        return;
    }
    opacity_ = opacity;
    updateDisplayedOpacity(parent_ ? parent_->opacityForChildren() : 255);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is computed as int, so it cannot overflow, and the division rounds down: 128
    // under a parent's 128 gives 16384 / 255 = 64.
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    // Without cascading the children were given 255, so nothing changes for them and the walk
    // stops here.
    if (cascadeOpacity_) {
        for (Node* child : children_) {
            child->updateDisplayedOpacity(displayedOpacity_);
        }
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (enabled == cascadeOpacity_) {
        return;
    }
    cascadeOpacity_ = enabled;
    for (Node* child : children_) {
        child->updateDisplayedOpacity(opacityForChildren());
    }
}

void Node::setVisible(bool visible) {
    if (visible == visible_) {
        return;
    }
    visible_ = visible;
    // While this node is hidden, visit() skips it and ancestors may report their changes without
    // it, so showing it again must count as a change.
    transformChangedSinceVisit_ = true;
}

void Node::setLocalZOrder(int localZ) {
    if (localZ == localZ_) {
        return;
    }
    if (parent_) {
        parent_->reorderChild(this, localZ);
    } else {
        localZ_ = localZ;
    }
}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (!action) {
        logf(LogLevel::Warning, "runAction: no action");
        return nullptr;
    }
    Director::instance().actionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    Director::instance().actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    Director::instance().actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::instance().actionManager().removeActionByTag(tag, this);
}

Action* Node::actionByTag(int tag) const {
    return Director::instance().actionManager().actionByTag(tag, this);
}

size_t Node::numberOfRunningActions() const {
    return Director::instance().actionManager().numberOfRunningActionsInTarget(this);
}

// --- scheduling ---

void Node::pause() {
    Director& director = Director::instance();
    director.actionManager().pauseTarget(this);
    director.scheduler().pauseTarget(this);
    director.eventDispatcher().pauseEventListenersForTarget(this);
}

void Node::resume() {
    Director& director = Director::instance();
    director.actionManager().resumeTarget(this);
    director.scheduler().resumeTarget(this);
    director.eventDispatcher().resumeEventListenersForTarget(this);
}

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

// A node outside the running scene is marked paused in the scheduler; onEnter() lifts that through
// resume().
void Node::scheduleUpdateWithPriority(int priority) {
    Director::instance().scheduler().scheduleUpdate(this, priority, !running_);
}

void Node::unscheduleUpdate() {
    Director::instance().scheduler().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    Director::instance().scheduler().scheduleOnce(std::move(fn), this, delay, !running_, key);
}

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
    Director::instance().scheduler().schedule(std::move(fn), this, interval, Scheduler::kRepeatForever, 0,
                                              !running_, key);
}

void Node::unschedule(const std::string& key) {
    Director::instance().scheduler().unschedule(key, this);
}

// The scheduler also forgets that the node was paused; a later schedule call on a node that is not
// running passes !running_ and marks it again.
void Node::unscheduleAllCallbacks() {
    Director::instance().scheduler().unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::instance().scheduler().isScheduled(key, this);
}

// --- life cycle ---

void Node::onEnter() {
    // Set first, so that actions, schedules and children added by the callbacks below start
    // running.
    running_ = true;
    resume();
    for (const RefPtr<Node>& child : retainedChildren()) {
        // An earlier sibling's onEnter() may have removed this child or already entered it, so
        // both are checked; the copied list keeps it alive meanwhile.
        if (child->parent_ == this && !child->running_) {
            child->onEnter();
        }
    }
}

void Node::onExit() {
    pause();
    running_ = false;
    for (const RefPtr<Node>& child : retainedChildren()) {
        // A child removed by an earlier callback has already left through detachChild() and must
        // not get onExit() twice.
        if (child->running_) {
            child->onExit();
        }
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::instance().eventDispatcher().removeEventListenersForTarget(this);
    for (const RefPtr<Node>& child : retainedChildren()) {
        child->cleanup();
    }
}

// --- drawing ---

void Node::visit(Renderer& renderer, const Affine& parentToWorld, uint32_t parentFlags) {
    if (!visible_) {
        return;
    }
    const Affine world = parentToWorld * nodeToParentTransform();
    // A change in an ancestor reaches the whole subtree through the flags passed down, even where
    // the local matrices are unchanged.
    uint32_t flags = parentFlags | (transformChangedSinceVisit_ ? kFlagTransformDirty : 0u);
    transformChangedSinceVisit_ = false;
    // A flattened node has no area to draw, and its children inherit the collapse. The flag is
    // already cleared, but restoring the scale sets it again.
    if (world.determinant() == 0) {
        return;
    }
    size_t split = firstChildWithNonNegativeZ();
    for (size_t i = 0; i < split && i < children_.size(); ++i) {
        children_[i]->visit(renderer, world, flags);
    }
    draw(renderer, world, flags);
    for (size_t i = split; i < children_.size(); ++i) {
        children_[i]->visit(renderer, world, flags);
    }
}

void Node::draw(Renderer&, const Affine&, uint32_t) {}

} // namespace bl
