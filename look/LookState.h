#pragma once
// The doll's look shared by the menus and both studios: which item is chosen in
// each category, how far each category is re-coloured, and a few flags. It
// lives in memory for the whole run; nothing of it is stored on the device.

#include "base/Ref.h"
#include "tint/HueManger.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace bl {
class Button;
class Sprite;
} // namespace bl

namespace look {

struct LookState {
    // Item selections: the item's number in its category, 0 for none.
    int32_t HairNo = 1;
    int32_t LensNo = 0;
    int32_t WhicheyeBrow = 0;
    int32_t WhichEyelash = 1;
    int32_t EyelashNo = 1;
    int32_t EyeShadowNo = 0;
    int32_t GlowNo = 0;
    int32_t LipsNo = 0; // 1..10 lipstick, 11..20 lip gloss n stored as 10 + n
    int32_t EarringNo = 0;
    int32_t NeckLaceNo = 0;
    int32_t DressNo = 0;
    int32_t TopNo = 0;
    int32_t BottomNo = 0;
    int32_t SandalNo = 0;
    int32_t SocksNo = 0;
    int32_t BraceletNo = 0;
    int32_t HandsonNo = 0;
    int32_t BgNo = 0;

    // Tint percents, whole numbers 0..100; the hue angle is percent / 100 * 360 degrees.
    float Hairpercent = 0;
    float LensPercent = 0;
    float EyebrowPercent = 0;
    float LashesPercent = 0;
    float EyeshadowPercent = 0;
    float GlowPercent = 0;
    float LipsPercent = 0;
    float EarringPercent = 0;
    float NecklacePercent = 0;
    float DressPercent = 0;
    float TopPercent = 0;
    float BottomPercent = 0;
    float SandalPercent = 0;
    float BraceletPercent = 0;
    float CrownPercent = 0; // the socks tint
    float HandonPercent = 0;
    float BgPercent = 0;

    // Flags, 0 or 1.
    uint8_t Sound_flag = 1;
    uint8_t HandDisplay = 1;
    uint8_t IsEyeGlow = 0;
    uint8_t IsCheekGlowApply = 0;

    // Non-owning references into the running studio, filled when it is built.
    bl::Sprite* Hand = nullptr;
    std::array<bl::Button*, 50> ThumbHair{};
    std::array<bl::Button*, 30> EarringThumb{};
    std::array<bl::Button*, 30> NecklaceThumb{};

    // The latest tint objects of the make-up and the dress-up studio.
    bl::RefPtr<HueManger> huemanger;
    bl::RefPtr<HueManger> huemanger1;
};

/// The process-wide look state.
LookState& state();

/// Puts every variable back to its initial value and forgets the history (tests only; the game never
/// resets the look).
void reset();

/// Every number and flag of the look state by its variable name, for the state dump.
std::vector<std::pair<std::string, double>> describeLookState();

} // namespace look
