#pragma once
// The toolbar both studios carry in their top right corner: a settings button
// that fans out home, music, save, share and preview to its left and folds
// them back behind it. Home leaves for the mode selection, music switches all
// sound off or on; preview, save and share go to the showcase.

#include "app/WindowMetrics.h"
#include "base/Math.h"
#include "studio/Controls.h"
#include "studio/Showcase.h"

#include <array>

namespace bl {
class MenuItem;
class MenuItemImage;
class MenuItemToggle;
class Node;
class Ref;
} // namespace bl

class TouchLayout;

namespace studio {

class Toolbar {
  public:
    /// Builds the six items and their two menus on the studio layer, closed.
    void build(bl::Node* studio, const WindowMetrics& metrics);
    /// Lays out the touch areas of the settings item and of the five items where they fan out to.
    void addTouchAreas(TouchLayout& layout) const;
    /// Hands the studio's controls to preview, save and share.
    void setControls(Controls controls);

    /// Opens the toolbar when closed, closes it when open.
    void menuSettingsCallback(bl::Ref* sender);
    /// Leaves the studio for the mode selection screen.
    void menuChooseOptionCallback(bl::Ref* sender);
    /// Switches all sound off or on.
    void menuMusicCallback(bl::Ref* sender);
    /// Enters or leaves preview, by the toggle's new index.
    void menuPreviewCallback(bl::Ref* sender);
    /// Saves the picture to the gallery.
    void menuSaveCallback(bl::Ref* sender);
    /// Shares the picture.
    void menuShareCallback(bl::Ref* sender);

    /// True while the five items are fanned out (or fanning out).
    bool settingsOpen() const { return settingsOpen_; }
    /// Where the settings item stands and the closed items rest.
    bl::Vec2 toolbarHomePos() const { return toolbarHomePos_; }

  private:
    /// The five items that fan out, in the order they move.
    std::array<bl::MenuItem*, 5> fanItems() const;

    WindowMetrics metrics_;
    Showcase showcase_;
    bool settingsOpen_ = false;
    bl::Vec2 toolbarHomePos_;
    std::array<bl::Vec2, 5> openPositions_{}; // in the order of fanItems()

    bl::MenuItemImage* settingsItem_ = nullptr;
    bl::MenuItemImage* homeItem_ = nullptr;
    bl::MenuItemToggle* musicToggle_ = nullptr;
    bl::MenuItemImage* saveItem_ = nullptr;
    bl::MenuItemImage* shareItem_ = nullptr;
    bl::MenuItemToggle* previewToggle_ = nullptr;
};

} // namespace studio
