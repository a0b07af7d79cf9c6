#include "ui/Widget.h"

#include "core/Director.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerTouchOneByOne.h"
#include "events/Touch.h"
#include "ui/ScrollView.h"

namespace bl {

Widget::~Widget() {
    // The listener's lambdas hold a bare this, so it must not outlive the widget.
    stopListening();
}

void Widget::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    // The listener stays registered while disabled; a subclass has to check isEnabled itself, as
    // Slider does in touchBegan.
    enabled_ = enabled;
    enabledChanged();
}

bool Widget::isShownInTree(const Node& node) {
    for (const Node* n = &node; n; n = n->parent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

ScrollView* Widget::enclosingScrollView(const Node& node) {
    // Starts at the parent, so a scroll view never finds itself and the loop in hitsShownNode
    // moves outwards.
    for (Node* n = node.parent(); n; n = n->parent()) {
        if (auto* view = dynamic_cast<ScrollView*>(n)) {
            return view;
        }
    }
    return nullptr;
}

bool Widget::hitsShownNode(const Node& node, Vec2 world) {
    if (!isShownInTree(node)) {
        return false;
    }
    Affine toWorld = node.nodeToWorldTransform();
    if (toWorld.determinant() == 0) {
        return false; // flattened to nothing (scale 0): it cannot be seen, so it cannot be touched
    }
    if (!node.touchRect().containsPoint(toWorld.inverse().apply(world))) {
        return false;
    }
    for (const ScrollView* view = enclosingScrollView(node); view; view = enclosingScrollView(*view)) {
        Size clip = view->contentSize();
        if (!Rect(0, 0, clip.width, clip.height).containsPoint(view->convertToNodeSpace(world))) {
            return false; // scrolled out of the view's clipping rectangle
        }
    }
    return true;
}

void Widget::onEnter() {
    Node::onEnter();
    listen();
}

void Widget::onExit() {
    stopListening();
    Node::onExit();
}

void Widget::listen() {
    if (listener_) {
        return;
    }
    listener_ = EventListenerTouchOneByOne::create();
    // A touch claimed by touchBegan goes no further, so widgets beneath do not react to it too.
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event*) { return touchBegan(*touch); };
    listener_->onTouchMoved = [this](Touch* touch, Event*) { touchMoved(*touch); };
    listener_->onTouchEnded = [this](Touch* touch, Event*) { touchEnded(*touch); };
    listener_->onTouchCancelled = [this](Touch* touch, Event*) { touchCancelled(*touch); };
    Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void Widget::stopListening() {
    if (!listener_) {
        return;
    }
    Director::instance().eventDispatcher().removeEventListener(listener_.get());
    listener_ = nullptr;
}

} // namespace bl
