#pragma once
// The pictures a pressable widget shows by state: normal, pressed (held down)
// and disabled. They are children of the widget, centred in it, and one of
// them shows at a time.

#include <string>

namespace bl {

class Node;
class Sprite;

/// Shows one of a widget's state pictures (any may be null) and hides the others: the disabled picture
/// while disabled, else the pressed one while pressed, else the normal one.
void showStatePicture(Sprite* normal, Sprite* pressed, Sprite* disabled, bool enabled, bool isPressed);

class StatePictures {
  public:
    /// Replaces the pictures in `owner` with new ones from files and gives the owner the normal picture's
    /// size; an empty pressed or disabled file gives no picture, so the normal one shows in that state.
    void load(Node& owner, const std::string& normal, const std::string& pressed,
              const std::string& disabled);
    /// Shows the disabled picture while disabled, else the pressed one while pressed, else the normal one.
    void show(bool enabled, bool pressed);

  private:
    Sprite* normal_ = nullptr;
    Sprite* pressed_ = nullptr;
    Sprite* disabled_ = nullptr;
};

} // namespace bl
