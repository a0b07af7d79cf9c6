/*
 * Builds columns of thumbnail buttons and records each button in the caller's list and, for some
 * columns, in an array of the look state as well. The caller's list is also the key to the
 * clean-up: forgetThumbColumn clears just the entries found in it, so it has to run while that
 * list is still filled.
 */
#include "studio/Thumbnails.h"

#include "look/LookState.h"
#include "ui/Button.h"

#include <algorithm>
#include <cstdio>

namespace studio {

namespace {

// The number indexes the array directly, so a column's range has to fit the array its global
// selects.
void publish(ThumbGlobal global, size_t number, bl::Button* thumb) {
    look::LookState& s = look::state();
    switch (global) {
    case ThumbGlobal::Hair:
        s.ThumbHair[number] = thumb;
        break;
    case ThumbGlobal::Earring:
        s.EarringThumb[number] = thumb;
        break;
    case ThumbGlobal::Necklace:
        s.NecklaceThumb[number] = thumb;
        break;
    case ThumbGlobal::None:
        break;
    }
}

} // namespace

std::string indexedName(const char* array, size_t index) {
    return std::string(array) + "[" + std::to_string(index) + "]";
}

// The pattern must take exactly one int; a result longer than 127 characters is cut to fit the
// buffer.
std::string pictureName(const char* pattern, int n) {
    char name[128];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

std::string pictureName(const char* pattern, int a, int b) {
    char name[128];
    std::snprintf(name, sizeof name, pattern, a, b);
    return name;
}

void addThumbColumn(const ThumbColumn& column, bl::Node* scroll, bl::Vec2 start, float step,
                    const std::function<void(bl::Ref*)>& onClick, std::vector<bl::Button*>& list) {
    float y = start.y;
    for (int n = column.first; n <= column.last; ++n) {
        std::string picture = pictureName(column.pattern, n);
        bl::Button* thumb = bl::Button::create(picture, picture, picture);
        // Appended before the name is made, so list.size() - 1 below is this button's own index:
        // the first button of an empty list gets 0, even if its item number is 1.
        list.push_back(thumb);
        size_t number = static_cast<size_t>(n);
        publish(column.global, number, thumb);
        // The look state's arrays are indexed by the item number, the studio's own by order.
        thumb->setName(
            indexedName(column.arrayName, column.global == ThumbGlobal::None ? list.size() - 1 : number));
        thumb->setPosition({start.x, y});
        thumb->addClickEventListener(onClick);
        thumb->setTag(column.tagBase + n);
        thumb->setScale(0);
        scroll->addChild(thumb, 100);
        y += step;
    }
}

void forgetThumbColumn(ThumbGlobal global, const std::vector<bl::Button*>& ours) {
    // Generic so that one body serves all three arrays. Entries are taken by reference, because
    // the array's own pointer has to become null.
    auto forget = [&ours](auto& published) {
        for (bl::Button*& entry : published) {
            if (std::find(ours.begin(), ours.end(), entry) != ours.end()) {
                entry = nullptr;
            }
        }
    };
    look::LookState& s = look::state();
    switch (global) {
    case ThumbGlobal::Hair:
        forget(s.ThumbHair);
        break;
    case ThumbGlobal::Earring:
        forget(s.EarringThumb);
        break;
    case ThumbGlobal::Necklace:
        forget(s.NecklaceThumb);
        break;
    case ThumbGlobal::None:
        break;
    }
}

} // namespace studio
