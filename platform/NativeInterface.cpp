#include "platform/NativeInterface.h"

#include "actions/IntervalActions.h"
#include "base/Log.h"
#include "base/RecentRecord.h"
#include "core/Director.h"
#include "core/Scene.h"
#include "platform/HostServices.h"
#include "platform/MessageBox.h"
#include "platform/UserDefault.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <utility>

std::atomic<int32_t> zipFlag{0};

namespace {

// Below this the scene is squashed into a strip where nothing can be seen or touched, far below the room
// any banner takes.
constexpr float kSmallestScaleRatio = 0.25f;

// Not owned: setHost only swaps the pointer, so the installed host must outlive the requests made
// through it.
std::atomic<HostServices*> currentHost{nullptr};
std::atomic<float> currentScaleRatio{1.0f};

struct CallRecord {
    std::mutex mutex;
    bl::RecentRecord<HostCall> calls{NativeInterface::kKeptCalls};
};

// The record is built on first use, so it is ready even for a request made during static
// initialisation.
CallRecord& record() {
    static CallRecord instance;
    return instance;
}

// Records the request and returns the host that should serve it, or null.
HostServices* request(std::string method, std::vector<std::string> args = {}) {
    {
        std::lock_guard lock(record().mutex);
        record().calls.add({std::move(method), std::move(args)});
    }
    return currentHost.load();
}

// Who waits for the host's answer to a picture it was handed: one save and one share at a time.
struct Waiters {
    std::mutex mutex;
    std::function<void()> gallery;
    std::function<void()> share;
};

Waiters& waiters() {
    static Waiters instance;
    return instance;
}

void await(std::function<void()> Waiters::*slot, std::function<void()> then) {
    std::lock_guard lock(waiters().mutex);
    waiters().*slot = std::move(then);
}

// The waiter of that slot, taken out of it (empty when nobody waits).
std::function<void()> takeWaiter(std::function<void()> Waiters::*slot) {
    std::lock_guard lock(waiters().mutex);
    return std::exchange(waiters().*slot, {});
}

void runOnMainThread(std::function<void()> then) {
    if (then) {
        bl::Director::instance().postToMainThread(std::move(then));
    }
}

// answered runs on the drawing thread once the alert has been dismissed.
void showAlertOnMainThread(std::string title, std::string text, std::function<void()> answered = {}) {
    bl::Director::instance().postToMainThread(
        [title = std::move(title), text = std::move(text), answered = std::move(answered)] {
            bl::MessageBox::show(title, text, [answered] { runOnMainThread(answered); });
        });
}

// Shrinks the running scene to the ratio towards its top edge. The scene keeps its
// top edge where it is: with the anchor moved to the top centre, the position moves with it.
void scaleView(float ratio) {
    // There may be no running scene yet. The ratio is still saved below, as it is when the scene
    // already has that scale.
    bl::Scene* scene = bl::Director::instance().runningScene();
    if (scene && scene->scaleY() != ratio) {
        const bl::Size size = scene->contentSize();
        scene->setAnchorPoint({0.5f, 1.0f});
        // For a 768 by 1024 scene the anchor point lands at (384, 1024). At ratio 0.9 the height
        // becomes 921.6, so the bottom edge rises by 102.4 while the top stays put.
        scene->setPosition(size.width * 0.5f, size.height);
        // The half-second shrink starts from full height, even if an earlier ratio had already
        // scaled the scene.
        scene->setScaleY(1);
        scene->runAction(bl::ScaleTo::create(0.5f, 1, ratio));
    }
    bl::UserDefault::instance().setFloatForKey("ScaleRatio", ratio);
    bl::UserDefault::instance().flush();
}

// The float handed over as a 64-bit integer: truncated, NaN as 0, out-of-range values clamped.
int64_t truncatedScore(float score) {
    // NaN fails every comparison, so it would slip past the range test below and reach the cast.
    if (std::isnan(score)) {
        return 0;
    }
    constexpr float kLimit = 9.2233715e18f; // just below 2^63
    // Converting a float outside the int64 range is undefined behaviour, so large values and
    // infinities are settled before the cast. Values in range drop their fraction: 12.9 gives 12
    // and -12.9 gives -12.
    if (std::fabs(score) >= kLimit) {
        return score < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    }
    return int64_t(score);
}

} // namespace

void NativeInterface::setHost(HostServices* host) {
    currentHost.store(host);
}

std::string NativeInterface::getCashPath() {
    HostServices* host = request("getCashPath");
    return host ? host->cachePath() : std::string();
}

void NativeInterface::unzipResources(const std::string& password) {
    // The record can be read through callLog, so a fixed text goes into it in place of the
    // password. The host receives the real one.
    if (HostServices* host = request("unzipResources", {"<hidden>"})) {
        host->unzipResources(password);
    }
}

void NativeInterface::hideMoreButton() {
    if (HostServices* host = request("hideMoreButton")) {
        host->hideMoreButton();
    }
}

void NativeInterface::ShowMoreAppsList() {
    if (HostServices* host = request("showMoreButton", {"0"})) {
        host->showMoreButton(0);
    }
}

void NativeInterface::SaveImageToGallery(std::function<void()> answered) {
    HostServices* host = request("saveImageToLibrary");
    if (!host) {
        runOnMainThread(std::move(answered));
        return;
    }
    // Waiting before the host is asked: a host may answer before the request returns.
    await(&Waiters::gallery, std::move(answered));
    host->saveImageToLibrary();
}

void NativeInterface::OpenShareActivityWithScore(float score, std::function<void()> finished) {
    const int64_t whole = truncatedScore(score);
    HostServices* host = request("OpenShareActivityWithScore", {std::to_string(whole)});
    if (!host) {
        runOnMainThread(std::move(finished));
        return;
    }
    await(&Waiters::share, std::move(finished));
    host->openShareActivityWithScore(whole);
}

void NativeInterface::GASetScreen(const std::string& name) {
    if (HostServices* host = request("setCurrentScreen", {name, name})) {
        host->setCurrentScreen(name, name);
    }
}

void NativeInterface::initAnalytics() {
    if (HostServices* host = request("initAnalytics")) {
        host->initAnalytics();
    }
}

void NativeInterface::setUserProperty(const std::string& name, const std::string& value) {
    if (HostServices* host = request("setUserProperty", {name, value})) {
        host->setUserProperty(name, value);
    }
}

void NativeInterface::initRatingPrompt() {
    if (HostServices* host = request("initRatingPrompt")) {
        host->initRatingPrompt();
    }
}

void NativeInterface::showRatingPrompt(bool forced) {
    if (HostServices* host = request("showRatingPrompt", {forced ? "true" : "false"})) {
        host->showRatingPrompt(forced);
    }
}

bool NativeInterface::prefersReducedMotion() {
    HostServices* host = currentHost.load();
    return host != nullptr && host->prefersReducedMotion();
}

void NativeInterface::nativeUnzipCallBack(bool ok) {
    bl::log("nativeUnzipCallBack %s", ok ? "true" : "false");
    if (ok) {
        // Success shows nothing itself: the flag is atomic because the callback's thread sets it
        // while the game reads it elsewhere. A failure leaves the flag as it was.
        zipFlag.store(1);
        return;
    }
    showAlertOnMainThread("", "There is some problem in downloading the Image. Please restart game");
}

void NativeInterface::nativeImageDownloaded(bool ok) {
    bl::log("nativeImageDownloaded %s", ok ? "true" : "false");
    std::function<void()> answered = takeWaiter(&Waiters::gallery);
    if (ok) {
        showAlertOnMainThread("Image Downloaded...", "Image has been downloaded to Gallery...",
                              std::move(answered));
        return;
    }
    showAlertOnMainThread("", "There is some problem in downloading the Image. Please try after some time.",
                          std::move(answered));
}

void NativeInterface::nativeShareFinished() {
    bl::log("nativeShareFinished");
    runOnMainThread(takeWaiter(&Waiters::share));
}

void NativeInterface::getScaleRatio(float ratio) {
    // A view scale shrinks the scene a little; anything else would flip it, hide it or blow it up.
    if (!(std::isfinite(ratio) && ratio >= kSmallestScaleRatio && ratio <= 1)) {
        bl::logf(bl::LogLevel::Warning, "%g View Scale refused: not in [%g, 1]", ratio, kSmallestScaleRatio);
        return;
    }
    currentScaleRatio.store(ratio);
    bl::log("%f View Scale", ratio);
    bl::Director::instance().postToMainThread([ratio] { scaleView(ratio); });
}

float NativeInterface::scaleRatio() {
    return currentScaleRatio.load();
}

std::vector<HostCall> NativeInterface::callLog() {
    std::lock_guard lock(record().mutex);
    return record().calls.last();
}

uint64_t NativeInterface::callCount() {
    std::lock_guard lock(record().mutex);
    return record().calls.total();
}

void NativeInterface::clearCallLog() {
    std::lock_guard lock(record().mutex);
    record().calls.clear();
}
