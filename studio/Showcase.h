#pragma once
// Preview, save and share of a studio: preview hides the controls until it is
// switched off; save and share draw the doll with the title, without the
// controls, into "my_image.jpg" and hand it to the host's gallery or share.
// Controls come back as they were, so the page on screen and the panel shown
// still belong together. One picture at a time: from the press until the
// host's message or share is answered, further saves and shares are refused.

#include "app/WindowMetrics.h"
#include "base/Ref.h"
#include "render/RenderTexture.h"
#include "studio/Controls.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bl {
class Node;
} // namespace bl

namespace studio {

/// Name of the picture in the writable folder; the host reads it from there.
inline constexpr const char* kPictureFile = "my_image.jpg";

class Showcase {
  public:
    /// The studio's controls, the toolbar items that preview hides, and the preview toggle,
    /// which only pictures hide.
    void setup(const WindowMetrics& metrics, Controls controls, std::vector<bl::Node*> toolbarItems,
               bl::Node* previewToggle);

    /// Hides the controls (on) or shows them again (off).
    void setPreview(bool on);
    /// Draws the picture and, once its file is written, hands it to the gallery.
    void save();
    /// Draws the picture with the eyes held open and, once its file is written, starts sharing.
    void share();
    /// False while a picture is on its way: drawn, written, with the host, or its message or gate up.
    bool ready() const { return !*underway_; }

  private:
    enum class Handover { Gallery, Share };

    /// The nodes hidden, each with whether it was shown before.
    using Shown = std::vector<std::pair<bl::Node*, bool>>;

    /// The target pictures are drawn into, made when first needed; null (logged) without one.
    bl::RenderTexture* target();
    void takePicture(Handover handover);
    using Underway = std::shared_ptr<bool>;
    static void handOver(Handover handover, bool written, const std::string& stagedPath,
                         const Underway& underway);
    /// The refusal of further pictures ends with the message it shows being answered.
    static void tellWriteFailed(const Underway& underway);
    Shown hide(bool forPicture);
    void showAgain(const Shown& before, bool sharing);
    void holdEyesOpen();
    void resumeBlink();

    WindowMetrics metrics_;
    Controls controls_;
    std::vector<bl::Node*> toolbarItems_;
    bl::Node* previewToggle_ = nullptr;
    Shown beforePreview_;
    bl::RefPtr<bl::RenderTexture> target_;
    // Shared with the callbacks of a picture on its way, which may run after the studio is gone.
    Underway underway_ = std::make_shared<bool>(false);
};

} // namespace studio
