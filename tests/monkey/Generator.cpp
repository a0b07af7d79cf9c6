#include "Generator.h"

#include "core/Director.h"
#include "core/Scene.h"
#include "platform/NativeInterface.h"
#include "render/GLView.h"
#include "ui/ScrollView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>

namespace monkey {

namespace {

constexpr float kDesignWidth = 768;
constexpr float kDesignHeight = 1024;
// Larger sprites are the doll's layers and backdrops, not things to press.
constexpr float kLargestPressable = 0.2f * kDesignWidth * kDesignHeight;

std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

std::string at(float x, float y) {
    return number(x) + " " + number(y);
}

// The node's box in design points, clipped to the area it can be seen in; empty when it covers nothing.
bool designBox(const bl::Node* node, float pixelsToDesignX, float pixelsToDesignY, const Spot& clip,
               Spot& spot) {
    const bl::Size size = node->contentSize();
    // All four corners are converted because under a rotation or a negative scale any of them can
    // be the outermost; the result is the upright box around them.
    const std::array<bl::Vec2, 4> corners = {
        node->convertToWorldSpace({0, 0}), node->convertToWorldSpace({size.width, 0}),
        node->convertToWorldSpace({0, size.height}), node->convertToWorldSpace({size.width, size.height})};
    float left = corners[0].x, right = left, bottom = corners[0].y, top = bottom;
    for (const bl::Vec2& c : corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        bottom = std::min(bottom, c.y);
        top = std::max(top, c.y);
    }
    // For a node outside the clip the left edge ends up beyond the right one, or the bottom above
    // the top. The size test below rejects that along with boxes thinner than one design point.
    spot.left = std::max(clip.left, left * pixelsToDesignX);
    spot.right = std::min(clip.right, right * pixelsToDesignX);
    spot.bottom = std::max(clip.bottom, bottom * pixelsToDesignY);
    spot.top = std::min(clip.top, top * pixelsToDesignY);
    return spot.right - spot.left >= 1 && spot.top - spot.bottom >= 1;
}

// Serves as the outermost clip only, so just its four edges matter and its kind and weight are not
// read.
constexpr Spot kWindow{Spot::Kind::Sprite, 0, 0, kDesignWidth, kDesignHeight, 0};

// How far a vertical scroll view's content reaches past its top and bottom edges, in design points.
void hiddenContent(const bl::ScrollView& view, float pixelsToDesignY, Spot& spot) {
    if (view.direction() == bl::ScrollView::Direction::Horizontal) {
        return;
    }
    // With content 1000 high in a view of 250, a container at y = 0 hides nothing below and 1000 -
    // 250 - 0 = 750 above; at y = -750 the two are swapped.
    const float below = -view.innerContainer()->position().y;
    const float above = view.innerContainerSize().height - view.contentSize().height - below;
    // The view's own scale counts too: 750 hidden points of a view at half size are reported as
    // 375.
    const float scale = view.nodeToWorldTransform().d * pixelsToDesignY;
    // While the content is pulled past an end, one of the two is negative, and it counts as
    // nothing hidden.
    spot.hiddenAbove = std::max(0.0f, above * scale);
    spot.hiddenBelow = std::max(0.0f, below * scale);
}

// What can be pressed under node; inside a scroll view only what its clipping lets be seen.
void collect(const bl::Node* node, float toX, float toY, const Spot& clip, std::vector<Spot>& spots) {
    // A hidden node takes its whole subtree with it, whatever the children's own flags say.
    if (!node->isVisible()) {
        return;
    }
    const std::string_view type = node->typeName();
    // The weight starts at 0, which means not pressable. Layers, large sprites and unknown types
    // keep it and are not added, but their children are still visited.
    Spot spot{};
    const bool shown = designBox(node, toX, toY, clip, spot);
    if (shown) {
        const float area = (spot.right - spot.left) * (spot.top - spot.bottom);
        if (type == "Button" || type.starts_with("MenuItem")) {
            spot.kind = Spot::Kind::Button;
            spot.weight = 5;
        } else if (type == "Slider") {
            spot.kind = Spot::Kind::Slider;
            spot.weight = 1;
        } else if (type == "ScrollView") {
            spot.kind = Spot::Kind::Scroll;
            spot.weight = 1;
            // The cast is unchecked and relies on the type name alone, so no other class may
            // report itself as "ScrollView".
            hiddenContent(static_cast<const bl::ScrollView&>(*node), toY, spot);
        } else if (type == "Sprite" && area < kLargestPressable) {
            spot.kind = Spot::Kind::Sprite;
            // A named sprite is three times as likely to be pressed as an unnamed one.
            spot.weight = node->name().empty() ? 1 : 3;
        }
        if (spot.weight > 0) {
            spots.push_back(spot);
        }
    }
    // Nothing inside a scroll view that is out of sight can be seen either. Other nodes are still
    // descended into when their own box is empty or outside the window, because children may lie
    // beyond their parent's box.
    if (type == "ScrollView" && !shown) {
        return;
    }
    // The box handed down has already been cut by the outer clip, so nested scroll views narrow it
    // further. A cell from 500 to 600 in a view ending at 550 is offered as 500 to 550.
    const Spot& inner = type == "ScrollView" ? spot : clip;
    for (const bl::Node* child : node->children()) {
        collect(child, toX, toY, inner, spots);
    }
}

// A named node anywhere in the running scene, shown or not.
const bl::Node* findNamed(const bl::Node* node, const std::string& name) {
    // Searches depth first and parents before children, so the first of several nodes with the
    // same name wins.
    if (node->name() == name) {
        return node;
    }
    for (const bl::Node* child : node->children()) {
        if (const bl::Node* found = findNamed(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// The screen is told by the type of the scene's first child. Without a scene or a child the name
// is empty and matches none of the screens that next treats specially.
std::string screenName() {
    bl::Scene* scene = bl::Director::instance().runningScene();
    return scene && !scene->children().empty() ? scene->children().front()->typeName() : "";
}

} // namespace

std::vector<Spot> spotsOnScreen() {
    std::vector<Spot> spots;
    bl::Scene* scene = bl::Director::instance().runningScene();
    bl::GLView* view = bl::GLView::current();
    // An empty list is a valid answer: the callers then aim anywhere in the window.
    if (scene == nullptr || view == nullptr) {
        return spots;
    }
    const bl::Size pixels = view->frameSize();
    // World coordinates are taken as frame pixels and each axis is scaled on its own. On a 192 x
    // 256 surface both factors are 4, so the pixel (48, 64) becomes the design point (192, 256).
    collect(scene, kDesignWidth / pixels.width, kDesignHeight / pixels.height, kWindow, spots);
    return spots;
}

// Chooses evenly among the spots of one kind, regardless of weight. The pointer leads into the
// caller's vector and lasts only as long as that does; null means there is no such spot.
const Spot* Generator::pick(const std::vector<Spot>& spots, Spot::Kind kind) {
    std::vector<const Spot*> some;
    for (const Spot& s : spots) {
        if (s.kind == kind) {
            some.push_back(&s);
        }
    }
    return some.empty() ? nullptr : some[static_cast<size_t>(between(0, int(some.size()) - 1))];
}

const Spot* Generator::pickAny(const std::vector<Spot>& spots) {
    float total = 0;
    for (const Spot& s : spots) {
        total += s.weight;
    }
    if (spots.empty() || total <= 0) {
        return nullptr;
    }
    // Walks the weights until the draw is used up. With weights 5, 1 and 3 a draw of 5.5 leaves
    // 0.5 after the first spot and -0.5 after the second, so the second is chosen.
    float left = within(0, total);
    for (const Spot& s : spots) {
        left -= s.weight;
        if (left <= 0) {
            return &s;
        }
    }
    // Rounding in the sums can leave a tiny rest after the last spot, which then counts as a hit
    // on it.
    return &spots.back();
}

std::string Generator::pointIn(const Spot& spot) {
    const float w = spot.right - spot.left, h = spot.top - spot.bottom;
    // Keeps a tenth of the size away from each edge: a box from 200 to 300 is hit between 210 and
    // 290.
    return at(spot.left + w * within(0.1f, 0.9f), spot.bottom + h * within(0.1f, 0.9f));
}

std::string Generator::anywhere() {
    return at(within(0, kDesignWidth), within(0, kDesignHeight));
}

void Generator::tap(Lines& lines, int frame, const std::vector<Spot>& spots) {
    const Spot* spot = pickAny(spots);
    lines.push_back({frame, "tap " + (spot ? pointIn(*spot) : anywhere())});
}

void Generator::burst(Lines& lines, int frame, const std::vector<Spot>& spots) {
    // Up to three taps inside 0.1 s, on one thing or on several.
    const Spot* first = pickAny(spots);
    const int taps = between(2, 3);
    for (int i = 0; i < taps; ++i) {
        const Spot* spot = chance(0.6) ? first : pickAny(spots);
        // A tap takes its own frame and one more, so starting the taps two frames apart keeps them
        // from overlapping.
        lines.push_back({frame + 2 * i, "tap " + (spot ? pointIn(*spot) : anywhere())});
    }
}

void Generator::drag(Lines& lines, int frame, const std::vector<Spot>& spots) {
    const Spot* spot = pickAny(spots);
    const std::string from = spot ? pointIn(*spot) : anywhere();
    const int frames = between(2, 60);
    // The script wants seconds, so 2 frames become 0.033333; extraFrames in Events.cpp turns that
    // back into 2.
    lines.push_back({frame, "drag " + from + " " + anywhere() + " " + std::to_string(frames / 60.0)});
}

void Generator::fling(Lines& lines, int frame, const Spot& scroll) {
    // Mostly towards what the view hides (a finger moving down brings up what lies above), sometimes
    // past an end, where the content pulls back.
    const float x = within(scroll.left, scroll.right);
    const float y = within(scroll.bottom, scroll.top);
    // A quarter of the view's height is added on both sides, so even an end with nothing hidden is
    // pulled at sometimes. It also keeps the divisor above zero, since a collected view is at
    // least one point high.
    const float pastAnEnd = 0.25f * (scroll.top - scroll.bottom);
    // With 750 hidden above, none below and a view 250 high, this is (750 + 62.5) / (750 + 125),
    // about 0.93. With nothing hidden either way it is 0.5.
    const double down =
        (scroll.hiddenAbove + pastAnEnd) / (scroll.hiddenAbove + scroll.hiddenBelow + 2 * pastAnEnd);
    // Moving down means a smaller y. The clamp keeps the finger in the window, so a stroke that
    // starts near an edge may be shorter than 100.
    const float to = std::clamp(y + (chance(down) ? -1 : 1) * within(100, 700), 0.0f, kDesignHeight);
    const int frames = chance(0.6) ? between(2, 6) : between(10, 45);
    lines.push_back({frame, "drag " + at(x, y) + " " + at(x, to) + " " + std::to_string(frames / 60.0)});
}

void Generator::slide(Lines& lines, int frame, const Spot& slider) {
    // The longer side tells which way the slider runs. Both ends of the drag lie on its middle
    // line, and each call of along draws a new point.
    const bool upright = slider.top - slider.bottom > slider.right - slider.left;
    auto along = [&] {
        return upright ? at((slider.left + slider.right) / 2, within(slider.bottom, slider.top))
                       : at(within(slider.left, slider.right), (slider.bottom + slider.top) / 2);
    };
    const int frames = between(3, 60);
    lines.push_back({frame, "drag " + along() + " " + along() + " " + std::to_string(frames / 60.0)});
}

void Generator::rub(Lines& lines, int frame, const std::vector<Spot>& spots) {
    // Take a tool (mostly from the bottom panel), then rub it to and fro over a part of the face.
    std::vector<Spot> tools;
    std::copy_if(spots.begin(), spots.end(), std::back_inserter(tools),
                 [](const Spot& s) { return s.top < 300 && s.kind == Spot::Kind::Sprite; });
    const Spot* tool = !tools.empty() && chance(0.8)
                           ? &tools[static_cast<size_t>(between(0, int(tools.size()) - 1))]
                           : pickAny(spots);
    const Spot face = facePart();
    const std::string start = tool ? pointIn(*tool) : anywhere();
    lines.push_back({frame, "down " + start});
    float x = 0, y = 0;
    std::sscanf(start.c_str(), "%f %f", &x, &y);
    const int frames = between(30, 180);
    float toX = within(face.left, face.right), toY = within(face.bottom, face.top);
    for (int i = 1; i <= frames; ++i) {
        const float dx = toX - x, dy = toY - y, d = std::hypot(dx, dy);
        const float step = 25;
        if (d <= step) {
            x = toX;
            y = toY;
            toX = within(face.left, face.right);
            toY = within(face.bottom, face.top);
        } else {
            x += dx / d * step;
            y += dy / d * step;
        }
        lines.push_back({frame + i, "move " + at(x, y)});
    }
    lines.push_back({frame + frames + 1, "up " + at(x, y)});
}

bool Generator::namedSpot(const std::string& name, bool shownOnly, Spot& spot) {
    bl::Scene* scene = bl::Director::instance().runningScene();
    bl::GLView* view = bl::GLView::current();
    const bl::Node* node = scene && view ? findNamed(scene, name) : nullptr;
    if (node == nullptr || (shownOnly && (!node->isVisible() || !node->parent()->isVisible()))) {
        return false;
    }
    const bl::Size pixels = view->frameSize();
    Spot box{};
    if (!designBox(node, kDesignWidth / pixels.width, kDesignHeight / pixels.height, kWindow, box)) {
        return false;
    }
    spot = box;
    return true;
}

Spot Generator::facePart() {
    // A guide region of the face (they are never drawn, only their boxes count).
    static const char* const kGuides[] = {"eyeGuideSprite", "cheekGuideSprite", "lipsGuideSprite"};
    Spot face{Spot::Kind::Sprite, 200, 450, 568, 900, 1};
    namedSpot(kGuides[between(0, 2)], false, face);
    return face;
}

void Generator::tapToApply(Lines& lines, int frame, const std::vector<Spot>& spots) {
    // Tap a tool of the bottom panel, then, a moment later, a part of the face.
    std::vector<Spot> tools;
    std::copy_if(spots.begin(), spots.end(), std::back_inserter(tools),
                 [](const Spot& s) { return s.top < 300 && s.kind == Spot::Kind::Sprite; });
    const Spot face = facePart();
    const std::string tool =
        tools.empty() ? anywhere() : pointIn(tools[static_cast<size_t>(between(0, int(tools.size()) - 1))]);
    lines.push_back({frame, "tap " + tool});
    lines.push_back({frame + between(2, 40), "tap " + pointIn(face)});
}

void Generator::choiceButton(Lines& lines, int frame, const std::vector<Spot>& spots) {
    // Undo, redo or the surprise, now and then right after a thumbnail while its choice is on its way.
    static const char* const kItems[] = {"undoItem", "undoItem", "redoItem", "surpriseItem"};
    Spot item{};
    if (!namedSpot(kItems[between(0, 3)], true, item)) {
        tap(lines, frame, spots);
        return;
    }
    const Spot* thumb = chance(0.3) ? pick(spots, Spot::Kind::Button) : nullptr;
    if (thumb != nullptr) {
        lines.push_back({frame, "tap " + pointIn(*thumb)});
        frame += between(2, 20);
    }
    const int taps = chance(0.2) ? between(2, 4) : 1;
    for (int i = 0; i < taps; ++i) {
        lines.push_back({frame + 2 * i, "tap " + pointIn(item)});
    }
}

void Generator::unpaired(Lines& lines, int frame) {
    static const char* const kPhases[] = {"down ", "move ", "up "};
    // Sends one phase of a touch without its partners, such as a move with no finger down.
    lines.push_back({frame, kPhases[between(0, 2)] + anywhere()});
}

void Generator::countRequests() {
    const uint64_t total = NativeInterface::callCount();
    const std::vector<HostCall> calls = NativeInterface::callLog();
    const uint64_t first = total - calls.size(); // the oldest request the log still keeps
    for (uint64_t i = std::max(requestsSeen_, first); i < total; ++i) {
        const std::string& method = calls[i - first].method;
        extractions_ += method == "unzipResources" ? 1 : 0;
        saves_ += method == "saveImageToLibrary" ? 1 : 0;
    }
    requestsSeen_ = total;
}

void Generator::hostAnswer(Lines& lines, int frame, const std::string& screen) {
    countRequests();
    // Mostly what the host owes, now and then a callback nobody asked for.
    if (extractions_ > answeredExtractions_ || (screen == "testSplash" && chance(0.5))) {
        answeredExtractions_ = extractions_;
        lines.push_back({frame, chance(0.85) ? "host unzip ok" : "host unzip fail"});
    } else if (saves_ > answeredSaves_ || chance(0.3)) {
        answeredSaves_ = saves_;
        lines.push_back({frame, chance(0.7) ? "host image ok" : "host image fail"});
    } else if (chance(0.5)) {
        lines.push_back({frame, chance(0.5) ? "host unzip ok" : "host unzip fail"});
    } else {
        lines.push_back(
            {frame, "host scale " + (chance(0.5) ? std::string("1") : number(within(0.6f, 1.0f)))});
    }
}

void Generator::leaveAndReturn(Lines& lines, int frame) {
    // The game's clock stands still in the background; callbacks may still arrive.
    lines.push_back({frame, "app background"});
    if (chance(0.3)) {
        lines.push_back({frame, chance(0.5) ? "host image ok" : "host unzip ok"});
    }
    lines.push_back({frame, "app foreground"});
}

Event Generator::next(int frame) {
    const int gapRoll = between(0, 99);
    const int gap = gapRoll < 55   ? between(1, 4)
                    : gapRoll < 85 ? between(5, 30)
                    : gapRoll < 97 ? between(31, 90)
                                   : between(91, 240);
    const int start = frame + gap;
    const std::vector<Spot> spots = spotsOnScreen();
    const std::string screen = screenName();
    const Spot* slider = pick(spots, Spot::Kind::Slider);
    const Spot* scroll = pick(spots, Spot::Kind::Scroll);

    struct Choice {
        double weight;
        std::function<void(Lines&)> make;
    };
    const bool splash = screen == "testSplash";
    const bool studio = screen == "MakeUpView" || screen == "DressupView";
    const Choice choices[] = {
        {40, [&](Lines& l) { tap(l, start, spots); }},
        {5,
         [&](Lines& l) {
             l.push_back({start, "tap " + anywhere()});
         }},
        {8, [&](Lines& l) { burst(l, start, spots); }},
        {5, [&](Lines& l) { drag(l, start, spots); }},
        {scroll ? 6.0 : 0.0, [&](Lines& l) { fling(l, start, *scroll); }},
        {slider ? 8.0 : 0.0, [&](Lines& l) { slide(l, start, *slider); }},
        {screen == "MakeUpView" ? 10.0 : 0.0, [&](Lines& l) { rub(l, start, spots); }},
        {screen == "MakeUpView" ? 5.0 : 0.0, [&](Lines& l) { tapToApply(l, start, spots); }},
        {studio ? 6.0 : 0.0, [&](Lines& l) { choiceButton(l, start, spots); }},
        {3, [&](Lines& l) { unpaired(l, start); }},
        {2,
         [&](Lines& l) {
             l.push_back({start, "key back"});
         }},
        {splash ? 40.0 : 4.0, [&](Lines& l) { hostAnswer(l, start, screen); }},
        {1, [&](Lines& l) { leaveAndReturn(l, start); }},
    };
    double total = 0;
    for (const Choice& c : choices) {
        total += c.weight;
    }
    double left = std::uniform_real_distribution<double>(0, total)(random_);
    Event event;
    for (const Choice& c : choices) {
        left -= c.weight;
        if (c.weight > 0 && left <= 0) {
            c.make(event.lines);
            break;
        }
    }
    if (event.lines.empty()) {
        tap(event.lines, start, spots);
    }
    return event;
}

} // namespace monkey
