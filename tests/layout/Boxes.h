#pragma once
// What a player can tap on the running screen and what must stay in view, as on-screen boxes (window
// pixels, origin bottom left): the screen's controls, and the doll a studio works on.

#include "Tour.h"
#include "render/Texture2D.h"
#include "sprite/Sprite.h"
#include "sprite/SpriteFrame.h"
#include "ui/Button.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/ScrollView.h"
#include "ui/Slider.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace tour {

/// A named on-screen box.
struct Box {
    std::string name;
    bl::Rect rect;    ///< where a tap counts
    bl::Rect picture; ///< what it draws (the same for nodes that are not sprites)
};

/// The window box of a node-space rectangle of the node.
inline bl::Rect worldBox(const bl::Node* node, const bl::Rect& local) {
    const std::array<bl::Vec2, 4> corners = {node->convertToWorldSpace({local.minX(), local.minY()}),
                                             node->convertToWorldSpace({local.maxX(), local.minY()}),
                                             node->convertToWorldSpace({local.minX(), local.maxY()}),
                                             node->convertToWorldSpace({local.maxX(), local.maxY()})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (bl::Vec2 c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

/// The window box of a node's content rectangle (what its hit test uses).
inline bl::Rect contentBox(const bl::Node* node) {
    return worldBox(node, {0, 0, node->contentSize().width, node->contentSize().height});
}

/// The window box of a node's content rectangle at rest: turned by the quarter turns it is laid out
/// with (the slider stands upright), without the sway of an idle animation.
inline bl::Rect restingBox(const bl::Node* node) {
    const bl::Size size = node->contentSize();
    float w = size.width * std::abs(node->scaleX()), h = size.height * std::abs(node->scaleY());
    bl::Vec2 anchor = node->anchorPoint();
    const long quarters = std::lround(node->rotation() / 90);
    if (quarters % 2 != 0) {
        std::swap(w, h);
        anchor = {anchor.y, 1 - anchor.x};
    }
    const bl::Vec2 at = node->position();
    return worldBox(node->parent(), {at.x - anchor.x * w, at.y - anchor.y * h, w, h});
}

/// The window box of the pixels a sprite draws (its picture without the transparent edges).
inline bl::Rect pictureBox(const bl::Sprite* sprite) {
    const bl::Size size = sprite->contentSize();
    if (const bl::SpriteFrame* frame = sprite->spriteFrame();
        frame != nullptr && sprite->textureFile().empty()) {
        const bl::Vec2 at = frame->trimOffset();
        const bl::Rect r = frame->rect();
        return worldBox(sprite, {at.x, size.height - at.y - r.size.height, r.size.width, r.size.height});
    }
    const bl::Rect c = sprite->texture()->contentRect();
    return worldBox(sprite, {c.minX(), size.height - c.maxY(), c.size.width, c.size.height});
}

/// True when the node and every ancestor is visible, none at scale 0 and none moved off to wait.
inline bool shown(const bl::Node* node) {
    for (const bl::Node* n = node; n != nullptr; n = n->parent()) {
        if (!n->isVisible() || n->scaleX() == 0 || n->scaleY() == 0) {
            return false;
        }
        // Tool and category pages wait far to the side; only the one at the origin is on screen.
        if (n != node && n->position().x != 0 && n->name().find("Page") != std::string::npos) {
            return false;
        }
    }
    return true;
}

/// The intersection of two boxes (empty when they are apart).
inline bl::Rect overlap(const bl::Rect& a, const bl::Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), x1 = std::min(a.maxX(), b.maxX());
    const float y0 = std::max(a.minY(), b.minY()), y1 = std::min(a.maxY(), b.maxY());
    return x1 > x0 && y1 > y0 ? bl::Rect(x0, y0, x1 - x0, y1 - y0) : bl::Rect();
}

/// Names of the plain sprites the screens hit-test themselves, by screen.
inline bool isTappedSprite(const std::string& screen, const std::string& name) {
    static const std::vector<std::string> shell = {"playButton", "rateButton",    "musicButton",
                                                   "moreButton", "dressupButton", "makeupButton",
                                                   "homeButton"};
    if (screen == "MainScreen" || screen == "LevelScreen") {
        return std::find(shell.begin(), shell.end(), name) != shell.end();
    }
    if (name == "pageNextArrow" || name == "pagePrevArrow" || name.starts_with("categoryButtons")) {
        return true;
    }
    if (screen == "MakeUpView") {
        for (const makeup::ToolButton& b : makeup::toolButtons()) {
            if (name == b.memberName) {
                return true;
            }
        }
    }
    return false;
}

inline void collectControls(const std::string& screen, const bl::Node* node, const bl::Rect& clip,
                            std::vector<Box>& out) {
    bl::Rect inside = clip;
    if (node->parent() != nullptr && shown(node)) {
        bl::Rect box = restingBox(node);
        bool control = false;
        if (const auto* item = dynamic_cast<const bl::MenuItem*>(node)) {
            // A toggle's pictures are items of their own inside it.
            control = item->isEnabled() && item->opacity() > 0 &&
                      dynamic_cast<const bl::MenuItem*>(node->parent()) == nullptr;
        } else if (dynamic_cast<const bl::ScrollView*>(node) != nullptr) {
            inside = overlap(clip, contentBox(node)); // the list's thumbnails are its controls
        } else if (dynamic_cast<const bl::Menu*>(node) != nullptr) {
            // its items are the controls
        } else if (const auto* widget = dynamic_cast<const bl::Widget*>(node)) {
            control = widget->isEnabled();
            box = overlap(box, clip); // a thumbnail is touchable only where its list shows it
        } else {
            control =
                dynamic_cast<const bl::Sprite*>(node) != nullptr && isTappedSprite(screen, node->name());
        }
        // The next arrow of the last tool page is put far to the right, out of play.
        bool parked = box.minX() > 2 * bl::Director::instance().winSize().width;
        if (control && !parked && box.size.width > 0 && box.size.height > 0) {
            const auto* sprite = dynamic_cast<const bl::Sprite*>(node);
            out.push_back({node->name().empty() ? node->typeName() : node->name(), box,
                           sprite != nullptr ? overlap(pictureBox(sprite), box) : box});
        }
    }
    for (const bl::Node* child : node->children()) {
        collectControls(screen, child, inside, out);
    }
}

/// Every control the running screen shows, with the box a tap on it must hit.
inline std::vector<Box> controls(const std::string& screen) {
    std::vector<Box> out;
    collectControls(screen, bl::Director::instance().runningScene(), {-1e6f, -1e6f, 2e6f, 2e6f}, out);
    return out;
}

/// The panels that hold a studio's controls, which must also keep off the doll.
inline std::vector<Box> panels() {
    std::vector<Box> out;
    for (const char* name : {"sidePanelSprite", "bottomPanelSprite"}) {
        if (const auto* sprite = dynamic_cast<const bl::Sprite*>(find(name));
            sprite != nullptr && shown(sprite)) {
            out.push_back({name, pictureBox(sprite), pictureBox(sprite)});
        }
    }
    return out;
}

/// What no control may cover: the make-up face (brows to lips, cheek to cheek), the dress-up doll's
/// body from head to toe, or the main menu's doll down to her knees (the menu's corner buttons stand
/// at her feet by design). Empty elsewhere.
inline std::vector<Box> subject(const std::string& screen) {
    if (screen == "MainScreen") {
        const auto* doll = static_cast<const bl::Sprite*>(find("bodySprite"));
        const bl::Rect all = pictureBox(doll);
        const float knees = all.minY() + all.size.height / 4;
        return {{"bodySprite", all, {all.minX(), knees, all.size.width, all.maxY() - knees}}};
    }
    std::vector<std::string> layers;
    if (screen == "MakeUpView") {
        layers = {"eyebrowBaseSprite", "eyesSprite", "lipsBaseSprite", "cheekGlowSprite"};
    } else if (screen == "DressupView") {
        layers = {"bodySprite"};
    }
    std::vector<Box> out;
    for (const std::string& name : layers) {
        if (const auto* sprite = dynamic_cast<const bl::Sprite*>(find(name))) {
            out.push_back({name, pictureBox(sprite), pictureBox(sprite)});
        }
    }
    return out;
}

} // namespace tour
