#include "core/Director.h"

#include "actions/ActionManager.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "core/Scene.h"
#include "core/Scheduler.h"
#include "events/EventDispatcher.h"

#include <algorithm>

namespace bl {

namespace {
// Fade phases that fall this short of their end still count as reaching it (fixed-step sums).
constexpr double kTimeTolerance = 1e-4;
} // namespace

Director& Director::instance() {
    // Never destroyed: nodes released during static destruction still find it.
    static Director* director = new Director;
    return *director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()), actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {}

// --- scenes ---

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        logf(LogLevel::Warning, "runWithScene: no scene");
        return;
    }
    if (running_ || pending_ || fade_) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    running_ = scene;
    scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        logf(LogLevel::Warning, "replaceScene: no scene");
        return;
    }
    if (!running_ && !pending_ && !fade_) {
        runWithScene(scene);
        return;
    }
    if (scene == running_) {
        logf(LogLevel::Warning, "replaceScene: the scene is already running");
        return;
    }
    cancelFade();
    // Retained before the earlier request is released, so asking twice for the same scene does not
    // drop its last reference.
    scene->retain();
    if (pending_) {
        pending_->release();
    }
    pending_ = scene;
}

void Director::replaceSceneWithFade(Scene* scene, float duration, Color3B color) {
    if (!scene) {
        logf(LogLevel::Warning, "replaceSceneWithFade: no scene");
        return;
    }
    // Without a positive duration or an old scene there is nothing to fade, so this becomes a
    // plain replacement. It also keeps fadeOverlayAlpha from dividing by zero.
    if (duration <= 0 || (!running_ && !pending_ && !fade_) || scene == running_) {
        replaceScene(scene);
        return;
    }
    cancelFade();
    if (pending_) {
        pending_->release();
        pending_ = nullptr;
    }
    scene->retain();
    fade_ = Fade{scene, time_, exactSeconds(duration), color, false};
    // Input stays off until advanceFade finishes the fade or cancelFade drops it; both switch it
    // on again.
    eventDispatcher_->setEnabled(false);
}

void Director::applyPendingScene() {
    if (pending_) {
        Scene* next = pending_;
        // Cleared before the swap, so a replaceScene call from onExit or onEnter is kept as a new
        // request for the next call.
        pending_ = nullptr;
        swapTo(next);
    }
}

// Takes over the caller's reference to `scene`. running_ changes first, so runningScene() already
// gives the new scene while the old one exits.
void Director::swapTo(Scene* scene) {
    Scene* old = running_;
    running_ = scene;
    if (old) {
        old->onExit();
        old->cleanup();
        old->release();
    }
    scene->onEnter();
}

void Director::advanceFade() {
    if (!fade_) {
        return;
    }
    double elapsed = time_ - fade_->start;
    // At 60 steps per second the sum for a half of 0.5 s can land just under 0.5; the tolerance
    // saves waiting one more frame.
    if (!fade_->swapped && elapsed >= fade_->duration / 2 - kTimeTolerance) {
        Scene* next = fade_->next;
        // The reference now belongs to running_; left here, a cancelFade from a scene callback
        // would release it a second time.
        fade_->next = nullptr;
        fade_->swapped = true;
        swapTo(next);
    }
    // Tested again because the callbacks in swapTo may have cancelled the fade. After a long frame
    // the swap and the end can both happen in one call.
    if (fade_ && fade_->swapped && elapsed >= fade_->duration - kTimeTolerance) {
        fade_.reset();
        eventDispatcher_->setEnabled(true);
    }
}

void Director::cancelFade() {
    if (!fade_) {
        return;
    }
    Scene* next = fade_->next;
    fade_.reset();
    eventDispatcher_->setEnabled(true);
    if (next) {
        next->release();
    }
}

float Director::fadeOverlayAlpha() const {
    if (!fade_) {
        return 0;
    }
    double half = fade_->duration / 2;
    double elapsed = time_ - fade_->start;
    // With a duration of 2 s, half is 1: at 0.5 s alpha is 0.5 on the way up, and at 1.25 s it is
    // 0.75 on the way down.
    double alpha = fade_->swapped ? 1 - (elapsed - half) / half : elapsed / half;
    return static_cast<float>(std::clamp(alpha, 0.0, 1.0));
}

// --- frame loop ---

void Director::mainLoop() {
    if (!animating_) {
        runMainThreadQueue();
        return;
    }
    applyPendingScene(); // asked for between frames: takes effect at the time it was asked for
    lastDelta_ = nextDelta();
    time_ += lastDelta_;
    ++frameCount_;
    scheduler_->setTime(time_);
    actionManager_->setTime(time_);

    runMainThreadQueue();
    eventDispatcher_->deliverQueued(running_);
    applyPendingScene();

    if (timerHold_ && !timerHold_()) {
        timerHold_ = nullptr;
    }
    scheduler_->setTimersHeld(bool(timerHold_));
    scheduler_->update(time_);
    applyPendingScene();

    actionManager_->update(time_);
    advanceFade();
    applyPendingScene();

    drainPool();

    drawFrame();
}

void Director::drawFrame() {
    if (frameDrawer_ && running_) {
        frameDrawer_(running_, fadeOverlayAlpha(), fade_ ? fade_->color : Color3B{0, 0, 0});
    }
}

double Director::nextDelta() {
    if (clockMode_ == ClockMode::FixedStep) {
        return animationInterval_;
    }
    auto now = std::chrono::steady_clock::now();
    // The first real-time frame has no earlier timestamp and takes the nominal interval. Later
    // ones are measured and capped, so a 2 s stall advances the game by 0.1 s.
    double dt = animationInterval_;
    if (lastFrameStart_) {
        dt = std::chrono::duration<double>(now - *lastFrameStart_).count();
        dt = std::clamp(dt, 0.0, kMaxFrameTime);
    }
    lastFrameStart_ = now;
    return dt;
}

void Director::setClockMode(ClockMode mode) {
    clockMode_ = mode;
    // Forgets the old timestamp, so time spent in the other mode is not counted as one frame.
    lastFrameStart_.reset();
}

void Director::setAnimationInterval(double seconds) {
    // Written as a negation so that NaN is refused as well.
    if (!(seconds > 0)) {
        logf(LogLevel::Warning, "setAnimationInterval: %f is not a positive interval", seconds);
        return;
    }
    animationInterval_ = seconds;
}

void Director::stopAnimation() {
    animating_ = false;
}

void Director::startAnimation() {
    if (animating_) {
        return;
    }
    animating_ = true;
    lastFrameStart_.reset(); // the stopped time does not become a dt
}

void Director::setWinSize(Size size) {
    if (!(size.width > 0 && size.height > 0)) {
        logf(LogLevel::Warning, "setWinSize: %gx%g is not a window size", size.width, size.height);
        return;
    }
    winSize_ = size;
}

void Director::setContentScaleFactor(float scale) {
    if (!(scale > 0)) {
        logf(LogLevel::Warning, "setContentScaleFactor: %g is not a scale", scale);
        return;
    }
    contentScale_ = scale;
}

// --- services ---

void Director::postToMainThread(std::function<void()> task) {
    std::lock_guard lock(queueMutex_);
    mainThreadQueue_.push_back(std::move(task));
}

void Director::runMainThreadQueue() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(queueMutex_);
        // Tasks run outside the lock, so they may post more without a deadlock; those wait for the
        // next run of the queue.
        tasks.swap(mainThreadQueue_);
    }
    for (auto& task : tasks) {
        task();
    }
}

void Director::drainPool() {
    AutoreleasePool& pool = AutoreleasePool::instance();
    // Releasing an object can autorelease others into the pool, so this repeats until nothing is
    // left.
    while (pool.size() > 0) {
        pool.drain();
    }
}

void Director::reset() {
    cancelFade();
    if (pending_) {
        pending_->release();
        pending_ = nullptr;
    }
    if (Scene* old = running_) {
        running_ = nullptr;
        old->onExit();
        old->cleanup();
        old->release();
    }
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(queueMutex_);
        tasks.swap(mainThreadQueue_);
    }
    tasks.clear();
    eventDispatcher_->reset();
    scheduler_->reset();
    timerHold_ = nullptr;
    actionManager_->reset();
    drainPool();
    frameCount_ = 0;
    time_ = 0;
    lastDelta_ = 0;
    animating_ = true;
    ended_ = false;
    lastFrameStart_.reset();
}

} // namespace bl
