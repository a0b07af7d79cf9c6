#pragma once
// A push button with normal, pressed and disabled pictures. It clicks when a
// touch that began on it ends on it; its hit area is its touch rectangle in
// world space, so at scale 0 it can be neither seen nor pressed. Inside a scroll
// view a drag beyond a few pixels scrolls the view and cancels the click.

#include "ui/StatePictures.h"
#include "ui/Widget.h"

#include <functional>
#include <string>

namespace bl {

class Button : public Widget {
  public:
    using ClickCallback = std::function<void(Ref* sender)>;

    /// A button from picture files; an empty pressed or disabled file shows the normal picture then.
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");
    const char* typeName() const override { return "Button"; }

    /// Replaces the pictures; the content size becomes the normal picture's size.
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    /// Sets the function called with the button as sender when it is clicked.
    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }
    /// True while a touch holds the button down.
    bool isHighlighted() const { return highlighted_; }
    /// Marks the button as the one key navigation points at (shown with the pressed picture).
    void setFocused(bool focused);
    bool isFocused() const { return focused_; }
    /// Clicks the button as a finished touch would, when it is enabled.
    void click();

    void cancelPress() override;
    void onExit() override;
    /// A button that is enabled takes taps.
    bool takesTaps() const override { return isEnabled(); }

  protected:
    Button() = default;
    bool touchBegan(Touch& touch) override;
    void touchMoved(Touch& touch) override;
    void touchEnded(Touch& touch) override;
    void touchCancelled(Touch& touch) override;
    void enabledChanged() override { showPicture(); }

  private:
    void showPicture();
    void setHighlighted(bool highlighted);
    void endPress(Vec2 world, bool released);

    StatePictures pictures_;
    ClickCallback clickCallback_;
    RefPtr<ScrollView> scrollView_; // enclosing scroll view following the current touch
    Vec2 lastWorld_;
    bool tracking_ = false;
    bool highlighted_ = false;
    bool focused_ = false;
};

} // namespace bl
