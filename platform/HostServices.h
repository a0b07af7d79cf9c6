#pragma once
// What the game asks of the application that hosts it. The running host (the
// desktop program, or the Java host through JNI) installs one implementation
// with NativeInterface::setHost; without one every request does nothing.

#include <cstdint>
#include <string>

class HostServices {
  public:
    virtual ~HostServices() = default;

    /// The host's cache folder without a trailing separator, "" when it has none.
    virtual std::string cachePath() = 0;
    /// Extracts the resource archive into <cache>/Resources; the answer comes through nativeUnzipCallBack.
    virtual void unzipResources(const std::string& password) = 0;
    /// Hides the host's more-games button.
    virtual void hideMoreButton() = 0;
    /// Shows the more-games list.
    virtual void showMoreButton(int32_t which) = 0;
    /// Copies the snapshot "my_image.jpg" of the writable folder into the gallery; the answer comes
    /// through nativeImageDownloaded. The snapshot is read before this returns: the next save may
    /// replace it right after.
    virtual void saveImageToLibrary() = 0;
    /// Offers the snapshot for sharing; the host calls nativeShareFinished once that is over (its
    /// question for grown-ups answered, its share sheet closed or never opened), whatever the outcome.
    virtual void openShareActivityWithScore(int64_t score) = 0;

    /// Starts the analytics service.
    virtual void initAnalytics() = 0;
    /// Sets an analytics user property.
    virtual void setUserProperty(const std::string& name, const std::string& value) = 0;
    /// Reports the screen being shown.
    virtual void setCurrentScreen(const std::string& name, const std::string& screenClass) = 0;
    /// Starts the rating prompt service.
    virtual void initRatingPrompt() = 0;
    /// Shows the rating prompt; forced shows it even if the service would rather wait.
    virtual void showRatingPrompt(bool forced) = 0;
    /// True when the system asks for calmer motion (no host asks by default).
    virtual bool prefersReducedMotion() { return false; }
};
