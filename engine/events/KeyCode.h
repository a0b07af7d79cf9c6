#pragma once
// The keys the game reacts to.

namespace bl {

enum class KeyCode {
    Back, ///< the device's back key (the desktop host maps Escape and Backspace to it)
    Escape,
    Backspace,
    Enter,
    Left,
    Right,
    Up,
    Down,
    Other,
};

} // namespace bl
