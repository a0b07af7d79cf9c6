#pragma once
// The monkey's player: from a seed, the next event for what is on screen now.
// Taps go mostly to what the running scene shows (buttons, menu items and
// small sprites, read from the scene tree); the rest are bursts, drags and
// flings, rubbing strokes over the face, a tool tapped and then the face,
// undo, redo and the surprise look, slider drags, unpaired touches, the
// back key, host callbacks (with failures), leaving and coming back, and
// changes of the view scale.

#include "Events.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace monkey {

/// A rectangle of the 768 x 1024 design space that something on screen covers.
struct Spot {
    enum class Kind { Button, Sprite, Slider, Scroll } kind;
    float left, bottom, right, top;
    float weight;
    // A scroll view's content past its top and bottom edges, in design points.
    float hiddenAbove = 0, hiddenBelow = 0;
};

/// What the running scene shows, in design points.
std::vector<Spot> spotsOnScreen();

class Generator {
  public:
    explicit Generator(uint32_t seed) : random_(seed) {}

    /// The next event, its first line at a frame after `frame`.
    Event next(int frame);

  private:
    using Lines = std::vector<Line>;

    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    float within(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }

    const Spot* pick(const std::vector<Spot>& spots, Spot::Kind kind);
    const Spot* pickAny(const std::vector<Spot>& spots);
    std::string pointIn(const Spot& spot);
    std::string anywhere();

    void tap(Lines& lines, int frame, const std::vector<Spot>& spots);
    void burst(Lines& lines, int frame, const std::vector<Spot>& spots);
    void drag(Lines& lines, int frame, const std::vector<Spot>& spots);
    void fling(Lines& lines, int frame, const Spot& scroll);
    void slide(Lines& lines, int frame, const Spot& slider);
    void rub(Lines& lines, int frame, const std::vector<Spot>& spots);
    void tapToApply(Lines& lines, int frame, const std::vector<Spot>& spots);
    void choiceButton(Lines& lines, int frame, const std::vector<Spot>& spots);
    // The design box of a named node of the running scene (only when it is shown, if asked).
    static bool namedSpot(const std::string& name, bool shownOnly, Spot& spot);
    Spot facePart();
    void unpaired(Lines& lines, int frame);
    void hostAnswer(Lines& lines, int frame, const std::string& screen);
    void leaveAndReturn(Lines& lines, int frame);
    // Counts the requests made since the last look: the host's call log keeps only the last ones.
    void countRequests();

    std::mt19937 random_;
    uint64_t requestsSeen_ = 0;
    uint64_t extractions_ = 0;
    uint64_t saves_ = 0;
    uint64_t answeredExtractions_ = 0;
    uint64_t answeredSaves_ = 0;
};

} // namespace monkey
