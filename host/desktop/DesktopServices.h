#pragma once
// The desktop host's services, for real and all on this machine: the cache
// folder, extraction of the pack's resource archive on a worker thread, the
// gallery, sharing through the system's picture opener, more games and the
// rating prompt as native dialogs, and a local analytics log.

#include "AnalyticsLog.h"
#include "DataFolders.h"
#include "Dialogs.h"
#include "Gallery.h"
#include "WorkerThread.h"
#include "platform/HostServices.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace host {

class DesktopServices : public HostServices {
  public:
    /// Name of the resource archive in the pack folder.
    static constexpr const char* kArchiveName = "Resources.zip";
    /// Name of the snapshot the game writes into its writable folder.
    static constexpr const char* kSnapshotName = "my_image.jpg";

    /// interactive: a person is at the window, so dialogs (the game's messages among them) and the picture
    /// opener may show; shower: what shows a dialog (the system's message box when empty).
    DesktopServices(DataFolders folders, std::filesystem::path packDir, bool interactive,
                    Dialogs::Shower shower = {});
    ~DesktopServices() override;
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    /// What the player is told when the picture opener ended with this wait status; nothing when it showed
    /// the picture (a viewer the player closed included).
    static std::optional<std::string> shareProblem(int waitStatus);

    std::string cachePath() override;
    void unzipResources(const std::string& password) override;
    void hideMoreButton() override;
    void showMoreButton(int32_t which) override;
    void saveImageToLibrary() override;
    void openShareActivityWithScore(int64_t score) override;
    void initAnalytics() override;
    void setUserProperty(const std::string& name, const std::string& value) override;
    void setCurrentScreen(const std::string& name, const std::string& screenClass) override;
    void initRatingPrompt() override;
    void showRatingPrompt(bool forced) override;
    bool prefersReducedMotion() override { return reducedMotion_; }
    /// Asks the game for calmer motion (--reduced-motion).
    void setReducedMotion(bool reduced) { reducedMotion_ = reduced; }

    /// Waits until the extractions and gallery copies asked for so far are done (fixed-step runs, tests).
    void waitUntilIdle() { worker_.waitUntilIdle(); }

  private:
    std::filesystem::path snapshot() const { return folders_.writable / kSnapshotName; }

    DataFolders folders_;
    std::filesystem::path packDir_;
    bool reducedMotion_ = false;
    Gallery gallery_;
    std::shared_ptr<AnalyticsLog> analytics_; // shared with dialog threads that may outlive this
    Dialogs dialogs_;
    WorkerThread worker_; // last: stopped and joined before the rest goes
};

} // namespace host
