#include "DesktopServices.h"

#include "ResourceExtractor.h"
#include "base/Log.h"
#include "platform/MessageBox.h"
#include "platform/NativeInterface.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace host {

namespace {

constexpr const char* kOpener = "xdg-open";

// Starts the system's picture opener on a file (no shell involved); 0 when there is none.
pid_t startOpener(const std::filesystem::path& file) {
    const std::string program = kOpener;
    const std::string path = file.string();
    // posix_spawnp takes pointers to non-const characters but does not change them. Both strings
    // live until the call returns, which is long enough.
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(path.c_str()), nullptr};
    pid_t child = 0;
    return posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) == 0 ? child : 0;
}

// Logs why sharing did not open the picture; what the player is told.
std::string shareProblemText(const std::string& problem, const std::filesystem::path& picture) {
    bl::logf(bl::LogLevel::Warning, "share: %s; the picture is at %s", problem.c_str(), picture.c_str());
    return "The picture could not be shown: " + problem + ".\n\nIt is saved at " + picture.string();
}

// Asks the gate's question, then opens the picture; the viewer's end is awaited away from the dialogs.
void shareBehindGate(Dialogs& dialogs, const std::filesystem::path& picture) {
    if (!dialogs.parentalGate()) {
        return;
    }
    const pid_t opener = startOpener(picture);
    if (opener == 0) {
        // Told within the share, which is over only once this is answered.
        dialogs.tell("Share", shareProblemText("there is no program to show pictures", picture));
        return;
    }
    // The viewer may stay open as long as the player likes.
    std::thread([dialogs, picture, opener]() mutable {
        int status = 0;
        if (waitpid(opener, &status, 0) != opener) {
            return;
        }
        if (const auto problem = DesktopServices::shareProblem(status)) {
            const std::string text = shareProblemText(*problem, picture);
            dialogs.run("share", [text](Dialogs& d) { d.tell("Share", text); });
        }
    }).detach();
}

// Takes the log rather than the services, so a dialog function can call it with its own shared
// pointer. A failed write is logged and otherwise ignored.
void record(AnalyticsLog& log, const std::string& event, const AnalyticsLog::Fields& fields = {}) {
    if (!log.append(event, fields)) {
        bl::logf(bl::LogLevel::Warning, "analytics: cannot write %s", log.file().c_str());
    }
}

} // namespace

// folders_ is declared first and so is ready when gallery_ and analytics_ take their paths from
// it; the parameter of nearly the same name has been moved from by then.
DesktopServices::DesktopServices(DataFolders folders, std::filesystem::path packDir, bool interactive,
                                 Dialogs::Shower shower)
    : folders_(std::move(folders)), packDir_(std::move(packDir)), gallery_(folders_.gallery),
      analytics_(std::make_shared<AnalyticsLog>(folders_.analytics)),
      dialogs_(interactive, std::move(shower)) {
    // Without a person at the window no presenter is set, so the game's messages do not go to
    // these dialogs.
    if (interactive) {
        bl::MessageBox::setPresenter(dialogs_.messagePresenter());
    }
}

DesktopServices::~DesktopServices() {
    // The presenter is set on the class, not on an object, and would otherwise stay behind after
    // dialogs_ is gone.
    bl::MessageBox::setPresenter({});
}

std::string DesktopServices::cachePath() {
    std::string path = folders_.cache.string();
    // Drops trailing slashes: "/data/cache//" becomes "/data/cache", while the root "/" stays as
    // it is.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

void DesktopServices::unzipResources(const std::string& password) {
    // Returns at once and extracts on the worker. The password is copied, since the caller's
    // string may be gone when the job runs; this stays valid because the worker is joined before
    // the other members go.
    worker_.post([this, password] {
        const ResourceExtractor extractor(packDir_ / kArchiveName, folders_.cache);
        const ExtractionResult result = extractor.extract(password, &worker_.stopping());
        if (result.ok) {
            bl::logf(bl::LogLevel::Info, "resources: %s", result.message.c_str());
        } else {
            bl::logf(bl::LogLevel::Error, "resources: extraction failed: %s", result.message.c_str());
        }
        // Once the services are being destroyed, the game is no longer told the result.
        if (!worker_.stopping()) {
            NativeInterface::nativeUnzipCallBack(result.ok);
        }
    });
}

void DesktopServices::hideMoreButton() {
    // The desktop draws no more-games button of its own: there is nothing to hide.
    bl::logf(bl::LogLevel::Info, "more games: button hidden");
}

void DesktopServices::showMoreButton(int32_t) {
    dialogs_.run("more games", [](Dialogs& dialogs) {
        if (dialogs.parentalGate()) {
            dialogs.tell("More games", "Brisolane is the only game from its makers so far.\n"
                                       "New games will be listed here when they come out.");
        }
    });
}

void DesktopServices::saveImageToLibrary() {
    // Read now, while the snapshot is this save's: the next save may take its place at once.
    std::vector<char> bytes;
    const bool read = Gallery::read(snapshot(), bytes);
    worker_.post([this, read, bytes = std::move(bytes)] {
        // The read result travels with the job, so a failed read is logged and reported to the
        // game from the worker just like a failed copy.
        const GalleryResult result =
            read ? gallery_.add(bytes) : GalleryResult{false, {}, "cannot read " + snapshot().string()};
        if (result.ok) {
            bl::logf(bl::LogLevel::Info, "gallery: picture saved as %s", result.file.c_str());
        } else {
            bl::logf(bl::LogLevel::Error, "gallery: %s", result.message.c_str());
        }
        NativeInterface::nativeImageDownloaded(result.ok);
    });
}

// An exit status of 3 gives the missing program, and 1, 2 or 4 the failed viewer. Status 0, other
// values and an end by signal give nothing, so the player sees no message.
std::optional<std::string> DesktopServices::shareProblem(int waitStatus) {
    // The opener's own failures; anything else is the viewer's end, closed by the player or not.
    if (!WIFEXITED(waitStatus)) {
        return std::nullopt;
    }
    switch (WEXITSTATUS(waitStatus)) {
    case 3:
        return std::string("there is no program to show pictures");
    case 1:
    case 2:
    case 4:
        return std::string("the picture viewer failed");
    default:
        return std::nullopt;
    }
}

void DesktopServices::openShareActivityWithScore(int64_t) {
    const std::filesystem::path picture = snapshot();
    bl::logf(bl::LogLevel::Info, "share: the picture is at %s", picture.c_str());
    const bool asked = dialogs_.run("share", [picture](Dialogs& dialogs) {
        shareBehindGate(dialogs, picture);
        NativeInterface::nativeShareFinished();
    });
    if (!asked) {
        NativeInterface::nativeShareFinished();
    }
}

void DesktopServices::initAnalytics() {
    record(*analytics_, "init");
}

void DesktopServices::setUserProperty(const std::string& name, const std::string& value) {
    record(*analytics_, "user_property", {{"name", name}, {"value", value}});
}

void DesktopServices::setCurrentScreen(const std::string& name, const std::string& screenClass) {
    record(*analytics_, "screen", {{"name", name}, {"class", screenClass}});
}

void DesktopServices::initRatingPrompt() {
    bl::logf(bl::LogLevel::Info, "rating prompt: ready");
}

void DesktopServices::showRatingPrompt(bool) {
    dialogs_.run("rating prompt", [analytics = analytics_](Dialogs& dialogs) {
        if (!dialogs.parentalGate()) {
            return;
        }
        const std::vector<std::string> stars = {"5 stars", "4 stars", "3 stars",
                                                "2 stars", "1 star",  "Not now"};
        // No default: Return must not give stars for the player; Escape is "Not now".
        const int chosen = dialogs.choose({.title = "Rate Brisolane",
                                           .text = "Do you like Brisolane? Tell us with a few stars.",
                                           .buttons = stars,
                                           .escapeButton = int(stars.size()) - 1});
        if (chosen >= 0 && chosen < 5) {
            record(*analytics, "rating", {{"stars", std::to_string(5 - chosen)}});
            dialogs.tell("Rate Brisolane", "Thank you!");
        }
    });
}

} // namespace host
