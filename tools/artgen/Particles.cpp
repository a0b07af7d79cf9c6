/*
 * Builds the text of a particle system's property list from settings kept in code. particlePlist
 * matches the requested name, fills an Emitter and hands it to write, which turns each field into
 * a key and a value in a fixed order. The one-shot sparkle effects start from the shared burst
 * preset and may widen it before writing, while the others set up their Emitter directly. No state
 * is kept between calls, so a name gives the same text each time.
 */
#include "Particles.h"

#include <array>
#include <cstdio>
#include <vector>

namespace artgen {
namespace {

using Colour = std::array<double, 4>;

// The ten fields without a default come first because the presets fill them by position, in this
// order; moving or inserting one silently shifts the values of them all. The string_views don't
// own their text, so they must point to something that outlives the Emitter, as the literals here
// do.
struct Emitter {
    std::string_view texture;
    double duration;
    int maxParticles;
    double emissionRate;
    double life, lifeVariance;
    double angle, angleVariance;
    double speed, speedVariance;
    double gravityX = 0, gravityY = 0;
    double radialAccel = 0, radialAccelVariance = 0, tangentialAccel = 0, tangentialAccelVariance = 0;
    double positionVarianceX = 0, positionVarianceY = 0;
    // Each preset below sets endSize itself, so the default of -1 doesn't reach the written text.
    double startSize = 20, startSizeVariance = 0, endSize = -1, endSizeVariance = 0;
    Colour startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0}, endColor{1, 1, 1, 0},
        endColorVariance{0, 0, 0, 0};
    double startSpin = 0, startSpinVariance = 0, endSpin = 0, endSpinVariance = 0;
    bool blendAdditive = false;
    std::string_view positionType = "free";
};

// Fixed notation with four decimals, never an exponent: 40 / 0.15 becomes 266.6667. The decimal
// mark follows the C numeric locale, which is a point unless the program changes it.
std::string real(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

// The small lambdas append to `out` by reference, so the order of the calls is the order of the
// keys. Strings go in unescaped, so a texture name or position type must not contain XML
// characters such as < or &.
std::string write(const Emitter& e) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n<dict>\n";
    const auto key = [&](std::string_view k) { out += "  <key>" + std::string(k) + "</key>"; };
    const auto num = [&](std::string_view k, double v) {
        key(k);
        out += "<real>" + real(v) + "</real>\n";
    };
    const auto colour = [&](std::string_view k, const Colour& c) {
        key(k);
        out += "<array>";
        for (double v : c) {
            out += "<real>" + real(v) + "</real>";
        }
        out += "</array>\n";
    };
    key("texture");
    out += "<string>" + std::string(e.texture) + "</string>\n";
    num("duration", e.duration);
    key("maxParticles");
    out += "<integer>" + std::to_string(e.maxParticles) + "</integer>\n";
    num("emissionRate", e.emissionRate);
    num("life", e.life);
    num("lifeVariance", e.lifeVariance);
    num("angle", e.angle);
    num("angleVariance", e.angleVariance);
    num("speed", e.speed);
    num("speedVariance", e.speedVariance);
    num("gravityX", e.gravityX);
    num("gravityY", e.gravityY);
    num("radialAccel", e.radialAccel);
    num("radialAccelVariance", e.radialAccelVariance);
    num("tangentialAccel", e.tangentialAccel);
    num("tangentialAccelVariance", e.tangentialAccelVariance);
    num("positionVarianceX", e.positionVarianceX);
    num("positionVarianceY", e.positionVarianceY);
    num("startSize", e.startSize);
    num("startSizeVariance", e.startSizeVariance);
    num("endSize", e.endSize);
    num("endSizeVariance", e.endSizeVariance);
    colour("startColor", e.startColor);
    colour("startColorVariance", e.startColorVariance);
    colour("endColor", e.endColor);
    colour("endColorVariance", e.endColorVariance);
    num("startSpin", e.startSpin);
    num("startSpinVariance", e.startSpinVariance);
    num("endSpin", e.endSpin);
    num("endSpinVariance", e.endSpinVariance);
    key("blendAdditive");
    out += e.blendAdditive ? "<true/>\n" : "<false/>\n";
    key("positionType");
    out += "<string>" + std::string(e.positionType) + "</string>\n";
    out += "</dict>\n</plist>\n";
    return out;
}

// A one-shot burst of sparkles: born within 0.15 s, each lives at most 0.6 s, so all is over by 0.75 s.
Emitter burst(int count, double speed, double size, Colour colour,
              std::string_view texture = "particle_star.png") {
    // The rate is the count divided by the duration, so the whole count is born within the burst:
    // 30 / 0.15 = 200 a second for 0.15 s gives 30. The cap equals the count as well. An angle of
    // 90 with a variance of 180 covers the full circle.
    Emitter e{texture, 0.15, count, count / 0.15, 0.45, 0.15, 90, 180, speed, speed * 0.5};
    e.startSize = size;
    e.startSizeVariance = size * 0.4;
    e.endSize = size * 0.2;
    e.startColor = colour;
    e.startColorVariance = {0.1, 0.1, 0.1, 0};
    // Same red, green and blue as at the start with alpha 0, so a sparkle fades out in its own
    // colour.
    e.endColor = {colour[0], colour[1], colour[2], 0};
    e.startSpinVariance = 180;
    e.endSpin = 180;
    e.endSpinVariance = 90;
    e.gravityY = -60;
    e.blendAdditive = true;
    e.positionVarianceX = 8;
    e.positionVarianceY = 8;
    return e;
}

} // namespace

// The name must match exactly, including the extension.
std::string particlePlist(std::string_view name) {
    if (name == "bg_sparkle.plist") {
        // Twinkles all over the screen, forever.
        Emitter e{"particle_star.png", -1, 40, 14, 2.6, 1.0, 90, 20, 12, 8};
        // Half of a 768 by 1024 screen to each side, so an emitter in the middle covers all of it.
        // At 14 births a second and a mean life of 2.6 s about 36 are alive, just under the cap of
        // 40.
        e.positionVarianceX = 384;
        e.positionVarianceY = 512;
        e.startSize = 26;
        e.startSizeVariance = 14;
        e.endSize = 6;
        e.startColor = {1, 1, 1, 0.9};
        e.startColorVariance = {0, 0.1, 0.1, 0.1};
        e.endColor = {1, 0.9, 1, 0};
        e.startSpinVariance = 180;
        e.endSpin = 90;
        e.endSpinVariance = 90;
        e.blendAdditive = true;
        return write(e);
    }
    if (name == "bg.plist") {
        // Soft hearts and bubbles drifting up, forever.
        Emitter e{"particle_heart.png", -1, 24, 5, 5.0, 1.5, 90, 15, 40, 15};
        // Five births a second times a mean life of 5 s is 25, so the cap of 24 is what holds the
        // number down.
        e.positionVarianceX = 384;
        e.positionVarianceY = 480;
        e.startSize = 22;
        e.startSizeVariance = 10;
        e.endSize = 30;
        e.startColor = {1, 0.75, 0.88, 0.55};
        e.startColorVariance = {0, 0.15, 0.1, 0.15};
        e.endColor = {1, 0.85, 0.95, 0};
        e.startSpinVariance = 20;
        e.endSpinVariance = 40;
        return write(e);
    }
    if (name == "option_screen.plist") {
        // Glitter circling a studio button, forever.
        Emitter e{"particle_star.png", -1, 30, 12, 1.8, 0.6, 90, 180, 50, 20};
        e.positionVarianceX = 120;
        e.positionVarianceY = 60;
        e.tangentialAccel = 30;
        e.startSize = 22;
        e.startSizeVariance = 10;
        e.endSize = 4;
        e.startColor = {1, 0.95, 0.6, 1};
        e.startColorVariance = {0, 0.05, 0.3, 0};
        e.endColor = {1, 0.7, 0.9, 0};
        e.startSpinVariance = 180;
        e.endSpin = 270;
        e.blendAdditive = true;
        return write(e);
    }
    if (name == "RightSel.plist") {
        return write(burst(40, 220, 34, {1, 0.85, 0.4, 1}));
    }
    if (name == "Sparkling.plist") {
        return write(burst(30, 140, 30, {1, 0.9, 0.6, 1}));
    }
    if (name == "SparklingDress.plist") {
        Emitter e = burst(44, 200, 34, {1, 0.7, 0.9, 1});
        // Replaces the 8 by 8 spread set by burst, so the sparkles start over a larger area
        // instead of at one point.
        e.positionVarianceX = 60;
        e.positionVarianceY = 90;
        return write(e);
    }
    if (name == "SparklingBg.plist") {
        Emitter e = burst(60, 260, 40, {0.8, 0.9, 1, 1});
        e.positionVarianceX = 200;
        e.positionVarianceY = 260;
        return write(e);
    }
    if (name == "MoveParticle.plist") {
        // The trail of a flying choice: emits for the half second of the flight, particles stay where born.
        Emitter e{"particle_dot.png", 0.5, 60, 110, 0.35, 0.1, 90, 180, 20, 10};
        // Half a second at 110 a second makes 55 particles, so the cap of 60 isn't reached.
        e.startSize = 30;
        e.startSizeVariance = 8;
        e.endSize = 6;
        e.startColor = {1, 0.8, 0.95, 1};
        e.startColorVariance = {0, 0.1, 0.05, 0};
        e.endColor = {1, 1, 0.7, 0};
        e.blendAdditive = true;
        e.positionType = "free";
        return write(e);
    }
    return {};
}

} // namespace artgen
