#pragma once
// The web page's services. The page fetches the art and writes it under the cache folder itself, so
// extraction is waiting for the menus' art to be in place. A save puts the picture into the page's
// gallery folder under its next number and hands it to the page (the share sheet with the file where
// the browser has one, else a download); share does the same behind the parental gate. More games and
// the rating prompt are page dialogs; analytics go to a log in the page's own files.

#include "AnalyticsLog.h"
#include "DataFolders.h"
#include "Gallery.h"
#include "platform/HostServices.h"

#include <filesystem>

namespace host {

class WebServices : public HostServices {
  public:
    /// Name of the snapshot the game writes into its writable folder.
    static constexpr const char* kSnapshotName = "my_image.jpg";

    explicit WebServices(DataFolders folders);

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
    /// The page's prefers-reduced-motion, asked afresh each time.
    bool prefersReducedMotion() override;

    /// The player gave the game that many stars in the page's rating dialog.
    void rated(int stars);
    /// The page has put the menus' art in place (or could not fetch it): an extraction asked for is
    /// answered now, one asked for later at once.
    void resourcesArrived(bool ok);

  private:
    std::filesystem::path snapshot() const { return folders_.writable / kSnapshotName; }
    void record(const std::string& event, const AnalyticsLog::Fields& fields = {});
    /// A gallery picture the page has read: its number is kept for later visits, its file goes.
    void pictureHandedOver(const std::filesystem::path& picture);
    void answerExtraction();

    enum class Resources { Arriving, InPlace, Failed };

    DataFolders folders_;
    Gallery gallery_;
    AnalyticsLog analytics_;
    Resources resources_ = Resources::Arriving;
    bool extractionAsked_ = false;
};

} // namespace host
