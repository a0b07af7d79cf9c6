#pragma once
// The three buttons both studios carry in their top left corner: undo and
// redo of the player's steps through the look (the run's history, shared by
// both studios) and a surprise look. A press while a choice is still on its
// way to the doll waits for it to land; the history closes a step each frame
// nothing is on its way. Undo and redo dim when there is nothing to take back
// or put back.

#include "app/WindowMetrics.h"
#include "look/LookHistory.h"

#include <functional>

namespace bl {
class Menu;
class MenuItemImage;
class Node;
class Ref;
} // namespace bl

class TouchLayout;

namespace studio {

/// What the buttons ask of their studio.
struct ChoiceHooks {
    /// True while a choice is on its way or a touch still works on the look (a drag of the slider, a rub).
    std::function<bool()> busy;
    /// Redraws the doll from the look state, with sparkles where it changed since `before`.
    std::function<void(const look::Choices& before)> showLook;
    /// Writes a random look for the studio's categories into the look state.
    std::function<void()> surprise;
};

class ChoiceButtons {
  public:
    /// Opacity of undo or redo with nothing to do.
    static constexpr uint8_t kDim = 110;

    /// Builds the three items in their menu on the studio layer and starts closing steps.
    void build(bl::Node* studio, const WindowMetrics& metrics, ChoiceHooks hooks);
    /// Lays out the touch areas of the three items.
    void addTouchAreas(TouchLayout& layout) const;
    /// The menu holding them: hidden with the studio's panels for preview and pictures.
    bl::Node* menu() const;

    /// Takes back the last step.
    void undoCallback(bl::Ref* sender);
    /// Puts back the last step taken back.
    void redoCallback(bl::Ref* sender);
    /// A random new look for the studio's categories, as one step.
    void surpriseCallback(bl::Ref* sender);

  private:
    enum class Press : uint8_t { None, Undo, Redo, Surprise };

    void press(Press press);
    void settle();
    void run(Press press);
    void dim();

    ChoiceHooks hooks_;
    Press waiting_ = Press::None;
    bl::Menu* menu_ = nullptr;
    bl::MenuItemImage* undoItem_ = nullptr;
    bl::MenuItemImage* redoItem_ = nullptr;
    bl::MenuItemImage* surpriseItem_ = nullptr;
};

/// A whole number from first to last, both included, from the game's random source.
int randomNumber(int first, int last);
/// A tint percent the hue slider can set: a whole number 0 to 100.
float randomPercent();

} // namespace studio
