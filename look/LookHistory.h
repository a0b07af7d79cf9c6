#pragma once
// The player's steps through the look, for undo and redo. A step is whatever
// the choices (items, tints and the two shimmers) became since the last one;
// the studios close a step once nothing is on its way to the doll. Like the
// look it serves, the history lives for the run and is shared by both studios.

#include "look/LookState.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace look {

/// The part of the look that choices change: not the sound, the hint or the studio's references.
struct Choices {
    std::array<int32_t, 18> items{};
    std::array<float, 17> percents{};
    std::array<uint8_t, 2> shimmers{};
    bool operator==(const Choices&) const = default;
};

/// The choices the look state holds now.
Choices capture();
/// Puts choices into the look state, leaving everything else of it alone.
void restore(const Choices& choices);
/// The value a snapshot holds for one item or tint of the look state (a pointer into state()).
int32_t valueIn(const Choices& choices, const int32_t* item);
float valueIn(const Choices& choices, const float* percent);

class History {
  public:
    /// Steps kept; older ones are forgotten.
    static constexpr size_t kCapacity = 200;

    History();

    /// Ends a step at the look as it stands, if it changed since the last; true when a step was kept.
    /// A new step drops every step undone before it.
    bool commit();
    /// Puts the look back as it was before the last step; false when there is none.
    bool undo();
    /// Puts the last undone step back; false when there is none.
    bool redo();

    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }
    /// Steps that can be undone.
    size_t size() const { return done_.size(); }
    /// Undos and redos made so far.
    uint64_t moves() const { return moves_; }

  private:
    struct Step {
        Choices before, after;
    };
    Choices settled_; // the look at the end of the last step
    std::deque<Step> done_;
    std::vector<Step> undone_;
    uint64_t moves_ = 0;
};

/// The run's history (look::reset() starts it afresh).
History& history();

} // namespace look
