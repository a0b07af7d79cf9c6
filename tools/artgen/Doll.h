#pragma once
// Where the doll sits. The head (face, make-up, hair, earrings, necklaces) is drawn once, in "head
// space": the design space of the make-up close-up (768 x 1024, y up). The dress-up studio shows the
// same head scaled down onto the full-length body, so a style or colour is the same in both studios.

#include <cairo.h>

namespace artgen {

// The two frames the doll is drawn in.
enum class Studio { Makeup, Dressup };

namespace head {
// The make-up studio's landing points, in head space.
inline constexpr double kCenterX = 412;
inline constexpr double kEarLeftX = 291, kEarRightX = 537, kEarY = 571; // earrings
inline constexpr double kEyeLeftX = 357, kEyeRightX = 467, kEyeY = 622;
inline constexpr double kMouthX = 412, kMouthY = 516;
inline constexpr double kCheekLeftX = 340, kCheekRightX = 484, kCheekY = 548;
inline constexpr double kChinY = 460;
inline constexpr double kNeckY = 375; // where a necklace sits on the neck
} // namespace head

// Head space onto the dress-up body: the make-up ear points land on the dress-up ear points
// (355.5, 785.5) and (449, 785.5).
inline constexpr double kDressupHeadScale = (449.0 - 355.5) / (head::kEarRightX - head::kEarLeftX);
inline constexpr double kDressupHeadX = 355.5 - head::kEarLeftX * kDressupHeadScale;
inline constexpr double kDressupHeadY = 785.5 - head::kEarY * kDressupHeadScale;

// Sets up cr (already in design space) so that head-space drawing lands in the studio's frame.
inline void enterHeadSpace(cairo_t* cr, Studio studio) {
    if (studio == Studio::Dressup) {
        cairo_translate(cr, kDressupHeadX, kDressupHeadY);
        cairo_scale(cr, kDressupHeadScale, kDressupHeadScale);
    }
}

// Dress-up body landmarks (design space of the dress-up frame).
namespace body {
inline constexpr double kWristLeftX = 302, kWristLeftY = 542;   // the hand on the left of the picture
inline constexpr double kWristRightX = 509, kWristRightY = 660; // the waving hand
inline constexpr double kFeetX = 375, kFeetY = 197.5;

// The feet stand clear above the category buttons along the bottom: the shins are drawn shorter than
// laid out (knee at 352, ankle at 236), and the feet with their shoes are raised by kFeetLift.
inline constexpr double kKneeY = 352, kAnkleY = 236, kFeetLift = 24;
// A y of the legs as laid out, where it is drawn.
inline constexpr double shinY(double y) {
    if (y >= kKneeY) {
        return y;
    }
    if (y <= kAnkleY) {
        return y + kFeetLift;
    }
    return kKneeY - (kKneeY - y) * (kKneeY - kAnkleY - kFeetLift) / (kKneeY - kAnkleY);
}
} // namespace body

} // namespace artgen
