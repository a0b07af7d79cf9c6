#pragma once
// The game's only way to the outside world: requests to the host application
// and to the analytics and rating services, and the callbacks through which the
// host answers. The callbacks are safe from any thread; what they change on
// screen is handed to the drawing thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class HostServices;

/// Set to 1 by a successful extraction; the splash reads it and sets it back to 0.
extern std::atomic<int32_t> zipFlag;

/// One request the game made of its host, arguments as text.
struct HostCall {
    std::string method;
    std::vector<std::string> args;
    bool operator==(const HostCall&) const = default;
};

class NativeInterface {
  public:
    /// Installs the host that receives the requests (null: none, every request does nothing).
    static void setHost(HostServices* host);

    // --- game to host ---

    /// The host's cache folder without a trailing separator; "" without a host.
    static std::string getCashPath();
    /// Asks the host to extract the resource archive with its password.
    static void unzipResources(const std::string& password);
    /// Asks the host to hide its more-games button.
    static void hideMoreButton();
    /// Asks the host to show its more-games list.
    static void ShowMoreAppsList();
    /// Asks the host to copy the snapshot into the gallery; answered runs on the drawing thread once the
    /// host's answer has been shown and dismissed (at once without a host).
    static void SaveImageToGallery(std::function<void()> answered = {});
    /// Asks the host to share the snapshot, the score going over as a whole number; finished runs on the
    /// drawing thread once the host says its share is over (at once without a host).
    static void OpenShareActivityWithScore(float score, std::function<void()> finished = {});
    /// Reports a screen to analytics, as both its name and its class.
    static void GASetScreen(const std::string& name);
    /// Starts analytics.
    static void initAnalytics();
    /// Sets an analytics user property.
    static void setUserProperty(const std::string& name, const std::string& value);
    /// Starts the rating prompt service.
    static void initRatingPrompt();
    /// Shows the rating prompt.
    static void showRatingPrompt(bool forced);
    /// True when the host asks for calmer motion; a question of its settings, not a call the log keeps.
    static bool prefersReducedMotion();

    // --- host to game (any thread) ---

    /// The extraction's outcome: success raises zipFlag, failure shows an alert.
    static void nativeUnzipCallBack(bool ok);
    /// The gallery copy's outcome, shown as an alert.
    static void nativeImageDownloaded(bool ok);
    /// The host's share is over: its question for grown-ups answered, its share sheet closed or never opened.
    static void nativeShareFinished();
    /// The host's view scale: the running scene shrinks to it towards its top edge; a ratio outside
    /// [0.25, 1] (too small to leave a usable screen, or not a shrink) is refused and changes nothing.
    static void getScaleRatio(float ratio);
    /// The last view scale the host reported (1 until then).
    static float scaleRatio();

    // --- record ---

    /// Requests a long run keeps: the last ones, the older ones only counted.
    static constexpr size_t kKeptCalls = 1000;

    /// The last requests made (up to kKeptCalls), oldest first; the password shows as "<hidden>".
    static std::vector<HostCall> callLog();
    /// How many requests were made so far, those no longer kept included.
    static uint64_t callCount();
    /// Forgets the recorded requests (tests).
    static void clearCallLog();
};
