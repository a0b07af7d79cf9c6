#pragma once
// The thumbnail columns of a studio's side panel: one button per item number,
// published in the look state where other screens look them up.

#include "base/Math.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bl {
class Button;
class Node;
class Ref;
} // namespace bl

namespace studio {

/// Where a column's thumbnails are published in the look state besides the studio's own lists.
enum class ThumbGlobal : uint8_t { None, Hair, Earring, Necklace };

/// One column of thumbnails, numbered first..last.
struct ThumbColumn {
    const char* pattern; // printf pattern of the item number
    int first;           // 0 when the column starts with the choice of none
    int last;
    int tagBase;           // a thumbnail's tag is tagBase + its number
    const char* arrayName; // thumbnails are named arrayName[index]
    ThumbGlobal global;
};

/// "array[index]", the name of one of a studio's numbered nodes.
std::string indexedName(const char* array, size_t index);

/// The picture name a printf pattern gives for one number.
std::string pictureName(const char* pattern, int n);
/// The picture name a printf pattern gives for two numbers.
std::string pictureName(const char* pattern, int a, int b);

/// Adds the column's thumbnails to scroll, hidden (scale 0), the first at start and each next step higher,
/// each calling onClick; appends them to list.
void addThumbColumn(const ThumbColumn& column, bl::Node* scroll, bl::Vec2 start, float step,
                    const std::function<void(bl::Ref*)>& onClick, std::vector<bl::Button*>& list);

/// Clears the look state's entries for global that point at one of ours, leaving another studio's alone.
void forgetThumbColumn(ThumbGlobal global, const std::vector<bl::Button*>& ours);

} // namespace studio
