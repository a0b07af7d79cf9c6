#pragma once
// A node of the scene graph: a transform (position, anchor, size, scale,
// rotation, skew), opacity that can cascade to its children, visibility and a
// z order among its siblings. A parent owns (retains) its children; actions,
// schedules and touch listeners of a node live while it is in a running scene.

#include "base/Math.h"
#include "base/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bl {

class Action;
class Renderer;
class Scene;
class Touch;

class Node : public Ref {
  public:
    /// Flag passed down by visit(): the node's world transform changed since its last visit.
    static constexpr uint32_t kFlagTransformDirty = 1u;
    /// Tag of a node that was given none.
    static constexpr int kInvalidTag = -1;

    /// A new plain node, autoreleased.
    static Node* create();
    ~Node() override;

    /// Second construction step; subclasses call the parent's init first. False means the node is unusable.
    virtual bool init();
    /// Class name shown in state dumps.
    virtual const char* typeName() const { return "Node"; }

    // --- tree ---

    /// Adds a child at a local z order; equal z orders draw in the order they were added.
    void addChild(Node* child, int localZ = 0);
    /// Adds a child with a z order and a tag.
    void addChild(Node* child, int localZ, int tag);
    /// Adds a child with a z order and a name.
    void addChild(Node* child, int localZ, const std::string& name);
    /// Removes a child; with cleanup its subtree's actions, schedules and listeners are dropped.
    virtual void removeChild(Node* child, bool cleanup = true);
    /// Removes this node from its parent with cleanup.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    /// Removes this node from its parent, cleaning it up or not.
    void removeFromParentAndCleanup(bool cleanup);
    /// Removes every child with cleanup.
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    /// Removes every child, cleaning them up or not.
    void removeAllChildrenWithCleanup(bool cleanup);
    /// Gives a child a new z order; it then counts as the last added among equal z orders.
    void reorderChild(Node* child, int localZ);
    /// Children in drawing order: sorted by z order, equal z orders in order of adding.
    const std::vector<Node*>& children() const { return children_; }
    /// Number of children.
    size_t childCount() const { return children_.size(); }
    /// First child with this tag, or null.
    Node* childByTag(int tag) const;
    /// First child with this name, or null.
    Node* childByName(const std::string& name) const;
    /// The parent, or null.
    Node* parent() const { return parent_; }
    /// The scene at the root of this node's tree, or null.
    Scene* scene() const;
    /// Calls fn for this node and every visible descendant in the order visit() draws them
    /// (invisible subtrees are skipped; zero-scale nodes are included).
    void forEachInDrawOrder(const std::function<void(Node*)>& fn);

    // --- transform ---

    /// Sets the point of the parent's space where the anchor lies.
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    Vec2 position() const { return position_; }
    /// Sets the anchor as a fraction of the content size ((0,0) bottom left, (1,1) top right).
    void setAnchorPoint(Vec2 anchor);
    Vec2 anchorPoint() const { return anchor_; }
    /// The anchor in the node's own points.
    Vec2 anchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    /// Sets the size of the node's untransformed rectangle.
    virtual void setContentSize(Size size);
    Size contentSize() const { return size_; }
    /// Sets both scale factors.
    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX) { setScale(scaleX, scaleY_); }
    void setScaleY(float scaleY) { setScale(scaleX_, scaleY); }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    /// The x scale (meaningful as "the" scale when both are equal).
    float scale() const { return scaleX_; }
    /// Sets the rotation in degrees, clockwise.
    void setRotation(float degrees);
    float rotation() const { return rotation_; }
    /// Sets the horizontal skew in degrees.
    void setSkewX(float degrees);
    /// Sets the vertical skew in degrees.
    void setSkewY(float degrees);
    float skewX() const { return skewX_; }
    float skewY() const { return skewY_; }

    /// Node space to parent space: anchor offset, scale, skew, rotation, position (cached).
    const Affine& nodeToParentTransform() const;
    /// Parent space to node space (cached).
    const Affine& parentToNodeTransform() const;
    /// Node space to world (window) space.
    Affine nodeToWorldTransform() const;
    /// World space to node space.
    Affine worldToNodeTransform() const;
    /// A world point in node space.
    Vec2 convertToNodeSpace(Vec2 world) const;
    /// A node point in world space.
    Vec2 convertToWorldSpace(Vec2 local) const;
    /// A world point in node space, relative to the anchor.
    Vec2 convertToNodeSpaceAR(Vec2 world) const { return convertToNodeSpace(world) - anchorPointInPoints(); }
    /// A point relative to the anchor in world space.
    Vec2 convertToWorldSpaceAR(Vec2 local) const {
        return convertToWorldSpace(local + anchorPointInPoints());
    }
    /// A touch's location in node space.
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    /// A touch's location in node space, relative to the anchor.
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    /// The content rectangle in the parent's space (axis-aligned box around it).
    Rect boundingBox() const;

    // --- touch area ---

    /// Grows the area a tap counts on beyond the node's picture, by margins in the node's own points.
    void setTouchMargins(const Margins& margins) { touchMargins_ = margins; }
    const Margins& touchMargins() const { return touchMargins_; }
    /// The area a tap counts on, in the node's own space: its hit rectangle grown by the touch margins.
    Rect touchRect() const { return grownBy(hitRect(), touchMargins_); }
    /// The touch rectangle in the parent's space (axis-aligned box around it), like boundingBox().
    Rect touchBox() const { return nodeToParentTransform().applyToRect(touchRect()); }
    /// Sets the touch margins so that the touch box covers this rectangle of the parent's space at the
    /// node's transform now (exactly for turns by right angles); a side never reaches inside the picture.
    void setTouchBox(const Rect& box);
    /// Makes the node a control that a tap acts on while the condition holds (its page is shown, ...).
    void setTapCondition(std::function<bool()> condition) { tapCondition_ = std::move(condition); }
    /// True when the node is a control that takes a tap now, whether or not it is shown.
    virtual bool takesTaps() const { return tapCondition_ && tapCondition_(); }

    // --- appearance ---

    /// Sets the node's own opacity; children see it when cascading is on.
    void setOpacity(uint8_t opacity);
    uint8_t opacity() const { return opacity_; }
    /// The opacity drawn: own opacity times the cascaded opacity of the parents.
    uint8_t displayedOpacity() const { return displayedOpacity_; }
    /// Whether this node passes its displayed opacity on to its children (off by default).
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    /// Shows or hides the node and its subtree.
    void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    /// Sets the z order among siblings (lower draws first).
    void setLocalZOrder(int localZ);
    int localZOrder() const { return localZ_; }
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& name() const { return name_; }

    // --- actions ---

    /// Starts an action on this node (paused until the node runs); returns it.
    Action* runAction(Action* action);
    /// Stops and drops every action of this node.
    void stopAllActions();
    /// Stops and drops one action.
    void stopAction(Action* action);
    /// Stops and drops the first action with this tag.
    void stopActionByTag(int tag);
    /// The first running action with this tag, or null.
    Action* actionByTag(int tag) const;
    /// Number of actions this node runs (paused ones included).
    size_t numberOfRunningActions() const;

    // --- scheduling ---

    /// Pauses this node's actions, schedules and touch listeners.
    void pause();
    /// Resumes this node's actions, schedules and touch listeners.
    void resume();
    /// Calls update(dt) on every frame from the next one on.
    void scheduleUpdate();
    /// Like scheduleUpdate(); lower priorities are updated first.
    void scheduleUpdateWithPriority(int priority);
    /// Stops the per-frame update.
    void unscheduleUpdate();
    /// The per-frame update; dt is the game time since the previous one.
    virtual void update(float dt);
    /// Calls fn once, delay seconds from now. Scheduling a key that is pending replaces the pending
    /// call and restarts its delay.
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    /// Calls fn every interval seconds (0: every frame) until unscheduled. Scheduling a key that is
    /// pending replaces it and restarts its interval.
    void schedule(std::function<void(float)> fn, float interval, const std::string& key);
    /// Drops a pending call of this node.
    void unschedule(const std::string& key);
    /// Drops every pending call and the per-frame update of this node.
    void unscheduleAllCallbacks();
    /// True while a call with this key is pending.
    bool isScheduled(const std::string& key) const;

    // --- life cycle ---

    /// Called when the node becomes part of the running scene; resumes its actions and schedules.
    virtual void onEnter();
    /// Called when the node leaves the running scene; pauses its actions and schedules.
    virtual void onExit();
    /// Drops the actions, schedules and listeners of this node and its subtree.
    virtual void cleanup();
    /// True while the node is part of the running scene.
    bool isRunning() const { return running_; }

    // --- drawing ---

    /// Draws the subtree: skips invisible or zero-scale nodes, draws children with z < 0, then itself,
    /// then the other children.
    virtual void visit(Renderer& renderer, const Affine& parentToWorld, uint32_t parentFlags);
    /// Emits this node's own drawing; plain nodes draw nothing.
    virtual void draw(Renderer& renderer, const Affine& nodeToWorld, uint32_t flags);

  protected:
    Node();
    /// The rectangle a tap hits before the touch margins, in the node's own space: the content rectangle.
    virtual Rect hitRect() const { return {0, 0, size_.width, size_.height}; }
    /// Puts a child into the list; the addChild overloads all end here, so a container that
    /// redirects its children (a scroll view) overrides this one function.
    virtual void insertChild(Node* child, int localZ, int tag, const std::string& name);
    /// Receives the cascaded opacity of the parent and recomputes the displayed opacity.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    /// The opacity this node passes to a child.
    uint8_t opacityForChildren() const { return cascadeOpacity_ ? displayedOpacity_ : 255; }
    /// Anchors the node at its bottom left and gives it the window's size (scenes, layers, menus).
    void fillWindow();

  private:
    void placeSorted(Node* child);
    void detachChild(Node* child, bool cleanup);
    void markTransformDirty();
    size_t firstChildWithNonNegativeZ() const;
    /// A retained copy of the children: walking it stays safe when a callback adds or removes children.
    std::vector<RefPtr<Node>> retainedChildren() const { return {children_.begin(), children_.end()}; }

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    uint64_t orderOfArrival_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    float skewX_ = 0, skewY_ = 0;
    mutable Affine toParent_;
    mutable Affine fromParent_;
    mutable bool toParentDirty_ = true;
    mutable bool fromParentDirty_ = true;
    bool transformChangedSinceVisit_ = true;

    uint8_t opacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    bool cascadeOpacity_ = false;
    bool visible_ = true;
    int localZ_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;
    bool running_ = false;
    Margins touchMargins_;
    std::function<bool()> tapCondition_;
};

} // namespace bl
