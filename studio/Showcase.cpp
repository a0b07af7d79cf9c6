#include "studio/Showcase.h"

#include "base/Log.h"
#include "core/Director.h"
#include "core/Node.h"
#include "core/Scene.h"
#include "look/LookState.h"
#include "platform/FileUtils.h"
#include "platform/MessageBox.h"
#include "platform/NativeInterface.h"
#include "render/RenderTexture.h"
#include "sprite/Sprite.h"

#include <filesystem>
#include <string>

namespace studio {

namespace {

constexpr int kPictureFrames = 8;

constexpr const char* kWriteFailed =
    "There is some problem in downloading the Image. Please try after some time.";

// Lets the next picture be taken; to be run on the drawing thread.
std::function<void()> releaser(std::shared_ptr<bool> underway) {
    return [underway = std::move(underway)] { *underway = false; };
}

// A file name of its own for each picture until it is handed over.
std::string stagedName() {
    static int pictures = 0;
    return "snapshot-" + std::to_string(++pictures) + ".jpg";
}

// The hand hint takes part only while it is still wanted.
bl::Node* shownHand() {
    const look::LookState& s = look::state();
    return s.HandDisplay && s.Hand != nullptr ? s.Hand : nullptr;
}

void setVisible(const std::vector<bl::Node*>& nodes, bool visible) {
    for (bl::Node* node : nodes) {
        node->setVisible(visible);
    }
}

} // namespace

void Showcase::setup(const WindowMetrics& metrics, Controls controls, std::vector<bl::Node*> toolbarItems,
                     bl::Node* previewToggle) {
    metrics_ = metrics;
    controls_ = std::move(controls);
    toolbarItems_ = std::move(toolbarItems);
    previewToggle_ = previewToggle;
    // Made with the studio: a new target costs a whole picture's worth of memory to zero, which the frame
    // a save starts in should not pay.
    target();
}

void Showcase::setPreview(bool on) {
    if (on) {
        beforePreview_ = hide(false);
    } else {
        showAgain(beforePreview_, false);
        beforePreview_.clear();
    }
}

void Showcase::save() {
    takePicture(Handover::Gallery);
}

void Showcase::share() {
    takePicture(Handover::Share);
}

void Showcase::tellWriteFailed(const Underway& underway) {
    // A message may be answered on the presenter's thread.
    bl::MessageBox::show("", kWriteFailed, [release = releaser(underway)] {
        bl::Director::instance().postToMainThread(release);
    });
}

Showcase::Shown Showcase::hide(bool forPicture) {
    Shown before;
    auto hideNode = [&](bl::Node* node) {
        before.emplace_back(node, node->isVisible());
        node->setVisible(false);
    };
    if (forPicture) {
        hideNode(previewToggle_);
    }
    for (const std::vector<bl::Node*>* nodes : {&toolbarItems_, &controls_.panels}) {
        for (bl::Node* node : *nodes) {
            hideNode(node);
        }
    }
    hideNode(controls_.sidePanel);
    if (bl::Node* hand = shownHand()) {
        hand->setVisible(false);
    }
    return before;
}

void Showcase::showAgain(const Shown& before, bool sharing) {
    for (auto [node, shown] : before) {
        node->setVisible(shown);
    }
    // Some studios keep their side panel away after preview and save for some categories.
    if (!sharing && controls_.sidePanelReturns && !controls_.sidePanelReturns()) {
        controls_.sidePanel->setVisible(false);
    }
    if (bl::Node* hand = shownHand()) {
        hand->setVisible(true);
    }
}

void Showcase::holdEyesOpen() {
    for (bl::Node* eye : controls_.blinking) {
        eye->pause();
    }
    setVisible(controls_.openEyes, true);
    setVisible(controls_.closedEyes, false);
}

void Showcase::resumeBlink() {
    for (bl::Node* eye : controls_.blinking) {
        eye->resume();
    }
}

bl::RenderTexture* Showcase::target() {
    if (!target_) {
        target_ = bl::RenderTexture::create(static_cast<int>(metrics_.W), static_cast<int>(metrics_.H));
    }
    return target_.get();
}

void Showcase::takePicture(Handover handover) {
    if (!ready()) {
        return;
    }
    *underway_ = true;
    bool sharing = handover == Handover::Share;
    bl::RenderTexture* target = this->target();
    if (target == nullptr) {
        bl::logf(bl::LogLevel::Error, "No capture target for the picture");
        tellWriteFailed(underway_);
        return;
    }
    Shown before = hide(true);
    controls_.title->setVisible(true);
    if (sharing) {
        holdEyesOpen();
    }
    // Drawn as the scene stands now, a band a frame from the next frame on (each band cleared first), so
    // that the save does not stall the frame it starts in.
    target->renderOverFrames(bl::Director::instance().runningScene(), kPictureFrames,
                             bl::Color4F{0, 0, 0, 0});
    controls_.title->setVisible(false);
    showAgain(before, sharing);
    if (sharing) {
        resumeBlink();
    }
    // Each picture is written under a name of its own and takes the host's name only when it is handed
    // over, so two saves in flight each hand over their own picture. The engine keeps the target alive
    // until the callback has run; nothing of the studio is captured: it may be gone by then.
    target->saveToFile(
        stagedName(), bl::ImageFormat::Jpeg, true,
        [handover, underway = underway_](bl::RenderTexture*, bool ok, const std::string& stagedPath) {
            handOver(handover, ok, stagedPath, underway);
        });
}

void Showcase::handOver(Handover handover, bool written, const std::string& stagedPath,
                        const Underway& underway) {
    std::string fullPath = bl::FileUtils::directoryOf(stagedPath) + kPictureFile;
    std::error_code error;
    if (written) {
        std::filesystem::rename(stagedPath, fullPath, error);
    }
    if (!written || error) {
        std::string why = error ? ": " + error.message() : "";
        bl::logf(bl::LogLevel::Error, "Could not write the picture %s%s", fullPath.c_str(), why.c_str());
        std::filesystem::remove(stagedPath, error);
        tellWriteFailed(underway);
        return;
    }
    bl::log("Image finally saved…");
    bl::log("filepath : %s", fullPath.c_str());
    // The host reads the picture when it is asked; the next one takes its place only after its answer.
    if (handover == Handover::Gallery) {
        NativeInterface::SaveImageToGallery(releaser(underway));
    } else {
        NativeInterface::OpenShareActivityWithScore(0, releaser(underway));
    }
}

} // namespace studio
