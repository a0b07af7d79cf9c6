#include "WebServices.h"

#include "base/Log.h"
#include "platform/NativeInterface.h"

#include <emscripten.h>
#include <optional>

namespace host {

namespace {

// The page's side of the services (page.js): each returns at once, dialogs stay open on the page. A
// gated picture the page took is answered with brisolane_share_finished once the share is over.
EM_JS(int, web_offer_picture, (const char* path, const char* name, int gated), {
    return Module.page ? Module.page.offerPicture(UTF8ToString(path), UTF8ToString(name), !!gated) : 0;
});
EM_JS(int, web_prefers_reduced_motion, (),
      { return window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0; });
EM_JS(void, web_more_games, (), {
    if (Module.page) {
        Module.page.moreGames();
    }
});
EM_JS(void, web_rating_prompt, (), {
    if (Module.page) {
        Module.page.ratingPrompt();
    }
});

// A screen of the game is built (its name as analytics get it): the page fetches the studios' art once
// the main menu is up.
EM_JS(void, web_screen_built, (const char* name), {
    if (Module.page && Module.page.screenBuilt) {
        Module.page.screenBuilt(UTF8ToString(name));
    }
});

// The number of the last picture saved on this browser, kept by the page across visits (0 for none).
EM_JS(int, web_last_picture, (), {
    try {
        return parseInt(localStorage.getItem('brisolane.lastPicture'), 10) || 0;
    } catch (e) {
        return 0;
    }
});
EM_JS(void, web_keep_last_picture, (int number), {
    try {
        localStorage.setItem('brisolane.lastPicture', String(number));
    } catch (e) {
        console.warn('gallery: the picture number cannot be kept for the next visit');
    }
});

} // namespace

WebServices::WebServices(DataFolders folders)
    : folders_(std::move(folders)), gallery_(folders_.gallery), analytics_(folders_.analytics) {
    gallery_.numberPast(web_last_picture());
}

void WebServices::pictureHandedOver(const std::filesystem::path& picture) {
    // The page holds the picture now; its number goes on from here on the next visit too.
    if (const std::optional<int> number = Gallery::numberOf(picture.filename().string())) {
        gallery_.numberPast(*number);
        web_keep_last_picture(*number);
    }
    std::error_code error;
    std::filesystem::remove(picture, error);
}

std::string WebServices::cachePath() {
    return folders_.cache.string();
}

void WebServices::unzipResources(const std::string&) {
    extractionAsked_ = true;
    if (resources_ != Resources::Arriving) {
        answerExtraction();
    } else {
        bl::logf(bl::LogLevel::Info, "resources: waiting for the page to bring the art in");
    }
}

void WebServices::resourcesArrived(bool ok) {
    resources_ = ok ? Resources::InPlace : Resources::Failed;
    if (extractionAsked_) {
        answerExtraction();
    }
}

void WebServices::answerExtraction() {
    extractionAsked_ = false;
    const std::filesystem::path resources = folders_.cache / "Resources";
    std::error_code error;
    const bool ok = resources_ == Resources::InPlace && std::filesystem::is_directory(resources, error) &&
                    !std::filesystem::is_empty(resources, error);
    if (ok) {
        bl::logf(bl::LogLevel::Info, "resources: in place in %s", resources.c_str());
    } else {
        bl::logf(bl::LogLevel::Error, "resources: the page could not bring the art into %s",
                 resources.c_str());
    }
    NativeInterface::nativeUnzipCallBack(ok);
}

void WebServices::hideMoreButton() {
    // The page draws no more-games button of its own: there is nothing to hide.
    bl::logf(bl::LogLevel::Info, "more games: button hidden");
}

void WebServices::showMoreButton(int32_t) {
    web_more_games();
}

void WebServices::saveImageToLibrary() {
    const GalleryResult result = gallery_.add(snapshot());
    bool ok = result.ok;
    if (ok) {
        ok = web_offer_picture(result.file.c_str(), result.file.filename().c_str(), false) != 0;
        if (ok) {
            pictureHandedOver(result.file);
        }
        bl::logf(ok ? bl::LogLevel::Info : bl::LogLevel::Error, "gallery: picture %s %s", result.file.c_str(),
                 ok ? "handed to the page" : "not taken by the page");
    } else {
        bl::logf(bl::LogLevel::Error, "gallery: %s", result.message.c_str());
    }
    NativeInterface::nativeImageDownloaded(ok);
}

void WebServices::openShareActivityWithScore(int64_t) {
    const std::filesystem::path picture = snapshot();
    bl::logf(bl::LogLevel::Info, "share: the picture is at %s", picture.c_str());
    if (!web_offer_picture(picture.c_str(), "Brisolane.jpg", true)) {
        bl::logf(bl::LogLevel::Warning, "share: the page cannot share");
        NativeInterface::nativeShareFinished();
    }
}

void WebServices::initAnalytics() {
    record("init");
}

void WebServices::setUserProperty(const std::string& name, const std::string& value) {
    record("user_property", {{"name", name}, {"value", value}});
}

void WebServices::setCurrentScreen(const std::string& name, const std::string& screenClass) {
    record("screen", {{"name", name}, {"class", screenClass}});
    web_screen_built(name.c_str());
}

void WebServices::initRatingPrompt() {
    bl::logf(bl::LogLevel::Info, "rating prompt: ready");
}

void WebServices::showRatingPrompt(bool) {
    web_rating_prompt();
}

bool WebServices::prefersReducedMotion() {
    return web_prefers_reduced_motion() != 0;
}

void WebServices::rated(int stars) {
    // Values outside 1 to 5, such as 0 or 6, are dropped without a log entry.
    if (stars >= 1 && stars <= 5) {
        record("rating", {{"stars", std::to_string(stars)}});
    }
}

void WebServices::record(const std::string& event, const AnalyticsLog::Fields& fields) {
    // A failed write costs only this event and a warning; callers are not told.
    if (!analytics_.append(event, fields)) {
        bl::logf(bl::LogLevel::Warning, "analytics: cannot write %s", analytics_.file().c_str());
    }
}

} // namespace host
