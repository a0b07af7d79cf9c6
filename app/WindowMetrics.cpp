#include "app/WindowMetrics.h"

#include <algorithm>

WindowMetrics WindowMetrics::forSize(bl::Size window) {
    WindowMetrics m;
    m.W = window.width;
    m.H = window.height;
    m.fx = m.W / 768.0f;
    m.fy = m.H * 0.0009765625f;
    m.fm = (m.fx + m.fy) / 2;
    m.fs = std::min(m.fx, m.fy);
    return m;
}

bl::Vec2 WindowMetrics::point(double designX, double designY) const {
    return {x(designX), y(designY)};
}

float WindowMetrics::x(double designX) const {
    return static_cast<float>(designX * fx);
}

float WindowMetrics::y(double designY) const {
    return static_cast<float>(designY * fy);
}
