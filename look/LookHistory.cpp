#include "look/LookHistory.h"

#include <algorithm>

namespace look {

namespace {

constexpr std::array<int32_t LookState::*, 18> kItems = {
    &LookState::HairNo,    &LookState::LensNo,      &LookState::WhicheyeBrow, &LookState::WhichEyelash,
    &LookState::EyelashNo, &LookState::EyeShadowNo, &LookState::GlowNo,       &LookState::LipsNo,
    &LookState::EarringNo, &LookState::NeckLaceNo,  &LookState::DressNo,      &LookState::TopNo,
    &LookState::BottomNo,  &LookState::SandalNo,    &LookState::SocksNo,      &LookState::BraceletNo,
    &LookState::HandsonNo, &LookState::BgNo};

constexpr std::array<float LookState::*, 17> kPercents = {
    &LookState::Hairpercent,   &LookState::LensPercent,      &LookState::EyebrowPercent,
    &LookState::LashesPercent, &LookState::EyeshadowPercent, &LookState::GlowPercent,
    &LookState::LipsPercent,   &LookState::EarringPercent,   &LookState::NecklacePercent,
    &LookState::DressPercent,  &LookState::TopPercent,       &LookState::BottomPercent,
    &LookState::SandalPercent, &LookState::BraceletPercent,  &LookState::CrownPercent,
    &LookState::HandonPercent, &LookState::BgPercent};

constexpr std::array<uint8_t LookState::*, 2> kShimmers = {&LookState::IsEyeGlow,
                                                           &LookState::IsCheekGlowApply};

Choices choicesOf(const LookState& s) {
    Choices c;
    for (size_t i = 0; i < kItems.size(); ++i) {
        c.items[i] = s.*kItems[i];
    }
    for (size_t i = 0; i < kPercents.size(); ++i) {
        c.percents[i] = s.*kPercents[i];
    }
    for (size_t i = 0; i < kShimmers.size(); ++i) {
        c.shimmers[i] = s.*kShimmers[i];
    }
    return c;
}

template <class T, size_t N> size_t fieldIndex(const std::array<T LookState::*, N>& fields, const T* field) {
    const LookState& s = state();
    return static_cast<size_t>(
        std::find_if(fields.begin(), fields.end(), [&](T LookState::*f) { return &(s.*f) == field; }) -
        fields.begin());
}

} // namespace

Choices capture() {
    return choicesOf(state());
}

void restore(const Choices& c) {
    LookState& s = state();
    for (size_t i = 0; i < kItems.size(); ++i) {
        s.*kItems[i] = c.items[i];
    }
    for (size_t i = 0; i < kPercents.size(); ++i) {
        s.*kPercents[i] = c.percents[i];
    }
    for (size_t i = 0; i < kShimmers.size(); ++i) {
        s.*kShimmers[i] = c.shimmers[i];
    }
}

int32_t valueIn(const Choices& choices, const int32_t* item) {
    size_t i = fieldIndex(kItems, item);
    return i < kItems.size() ? choices.items[i] : 0;
}

float valueIn(const Choices& choices, const float* percent) {
    size_t i = fieldIndex(kPercents, percent);
    return i < kPercents.size() ? choices.percents[i] : 0;
}

History::History() : settled_(choicesOf(LookState{})) {}

bool History::commit() {
    Choices now = capture();
    if (now == settled_) {
        return false;
    }
    done_.push_back({settled_, now});
    if (done_.size() > kCapacity) {
        done_.pop_front();
    }
    undone_.clear();
    settled_ = now;
    return true;
}

bool History::undo() {
    commit();
    if (done_.empty()) {
        return false;
    }
    undone_.push_back(done_.back());
    done_.pop_back();
    settled_ = undone_.back().before;
    restore(settled_);
    ++moves_;
    return true;
}

bool History::redo() {
    if (undone_.empty() || capture() != settled_) {
        return false;
    }
    done_.push_back(undone_.back());
    undone_.pop_back();
    settled_ = done_.back().after;
    restore(settled_);
    ++moves_;
    return true;
}

History& history() {
    static History current;
    return current;
}

} // namespace look
