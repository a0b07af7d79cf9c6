#pragma once
// The director runs the frame loop: it owns the game clock, the scheduler, the
// action manager and the event dispatcher, runs and replaces the scene (with
// an optional colour fade), and hands each frame to the installed drawer.

#include "base/Math.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace bl {

class ActionManager;
class EventDispatcher;
class Scene;
class Scheduler;

class Director {
  public:
    enum class ClockMode {
        RealTime,  ///< dt is the time that passed since the last frame (capped at kMaxFrameTime)
        FixedStep, ///< every frame advances exactly the animation interval
    };
    using FrameDrawer = std::function<void(Scene* running, float fadeOverlayAlpha, Color3B fadeColor)>;

    /// Longest dt a real-time frame is given, so a stall does not jump the game.
    static constexpr double kMaxFrameTime = 0.1;
    /// Default window size (portrait design size).
    static constexpr Size kDefaultWinSize{768, 1024};

    /// The one director.
    static Director& instance();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // --- scenes ---

    /// Runs the first scene at once (enters it now); with a scene already running it replaces it.
    void runWithScene(Scene* scene);
    /// Replaces the running scene (there is no stack); the swap happens at the end of the current frame
    /// step (asked for between frames: at the start of the next frame), so the caller's code finishes on
    /// the old scene. The old scene exits and is cleaned up: its pending calls and actions are dropped.
    void replaceScene(Scene* scene);
    /// Replaces the running scene through a colour fade: over the first half the overlay goes from clear
    /// to full colour over the old scene, then the scenes swap, then it clears over the new one. Input is
    /// blocked for the whole fade (touches in progress are cancelled).
    void replaceSceneWithFade(Scene* scene, float duration, Color3B color = {0, 0, 0});
    /// The scene being run (the old one during the first half of a fade), or null.
    Scene* runningScene() const { return running_; }
    /// True while a fade runs.
    bool isFading() const { return fade_.has_value(); }

    // --- frame loop ---

    /// Runs one frame. The order inside a frame is fixed:
    ///  0. the clock advances (not while stopped: then only the main-thread queue runs);
    ///  1. the main-thread queue, then queued input (touches and keys; dropped during a fade);
    ///  2. the scheduler: per-frame updates, then timers in order of their due time;
    ///  3. the actions of every running node, then the scene fade;
    ///  4. the autorelease pool is drained;
    ///  5. drawing: the frame drawer gets the running scene and the fade overlay.
    /// A scene replacement asked for in steps 1 to 3 takes effect as soon as that step ends.
    void mainLoop();
    /// Hands the running scene and the fade overlay to the frame drawer (step 5 of a frame); between
    /// frames it draws the last frame's picture again, as a view that shows its frames scaled needs.
    void drawFrame();
    /// Chooses how dt is measured.
    void setClockMode(ClockMode mode);
    ClockMode clockMode() const { return clockMode_; }
    /// Sets the frame interval in seconds (the fixed step, and the pacing a host aims at).
    void setAnimationInterval(double seconds);
    double animationInterval() const { return animationInterval_; }
    /// Stops the frame loop: time freezes, nothing is updated or drawn; pending delays and actions wait.
    void stopAnimation();
    /// Starts the frame loop again where it stopped.
    void startAnimation();
    bool isAnimating() const { return animating_; }
    /// Number of frames run (stopped frames do not count).
    uint64_t frameCount() const { return frameCount_; }
    /// Game time in seconds: the sum of the dt of every frame run.
    double time() const { return time_; }
    /// The dt of the last frame.
    double frameTime() const { return lastDelta_; }

    // --- window ---

    /// Window size in pixels; scenes and layers created afterwards take it as their size.
    Size winSize() const { return winSize_; }
    void setWinSize(Size size);
    /// Pixels per design point of the pictures loaded from files (the art set the host chose: 1 or 2).
    /// Window sizes, positions and touches stay in pixels; a picture of scale k is drawn at 1/k of its
    /// pixel size. Set it before pictures load: cached ones keep the scale they were loaded with.
    void setContentScaleFactor(float scale);
    float contentScaleFactor() const { return contentScale_; }

    // --- services ---

    Scheduler& scheduler() { return *scheduler_; }
    ActionManager& actionManager() { return *actionManager_; }
    EventDispatcher& eventDispatcher() { return *eventDispatcher_; }
    /// Queues a task for the main thread (safe from any thread); run at the start of the next frame.
    void postToMainThread(std::function<void()> task);
    /// While hold() answers true the scheduler's timers count on without firing (a screen's next step
    /// waits for files on their way); asked at step 2 of each frame and forgotten once it answers false.
    void holdTimersWhile(std::function<bool()> hold) { timerHold_ = std::move(hold); }
    /// Installs the function that draws a frame (the render area provides it).
    void setFrameDrawer(FrameDrawer drawer) { frameDrawer_ = std::move(drawer); }
    /// Whether the host should show frame statistics.
    bool isDisplayStatsEnabled() const { return displayStats_; }
    void setDisplayStats(bool enabled) { displayStats_ = enabled; }

    /// Asks the host to end the game (any thread).
    void end() { ended_ = true; }
    bool hasEnded() const { return ended_; }
    /// For tests and shutdown: exits and drops the scenes, listeners, timers, actions and queued tasks,
    /// drains the autorelease pool, and sets frame count and time back to 0 (the clock mode, interval,
    /// window size and frame drawer stay).
    void reset();

  private:
    struct Fade {
        Scene* next; // retained until swapped in
        double start;
        double duration;
        Color3B color;
        bool swapped;
    };

    Director();
    ~Director() = default;
    double nextDelta();
    void runMainThreadQueue();
    void applyPendingScene();
    void swapTo(Scene* scene);
    void advanceFade();
    void cancelFade();
    float fadeOverlayAlpha() const;
    void drainPool();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;

    Scene* running_ = nullptr; // retained
    Scene* pending_ = nullptr; // retained, swapped in at the end of the current step
    std::optional<Fade> fade_;

    ClockMode clockMode_ = ClockMode::RealTime;
    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    std::optional<std::chrono::steady_clock::time_point> lastFrameStart_;
    uint64_t frameCount_ = 0;
    double time_ = 0;
    double lastDelta_ = 0;
    Size winSize_ = kDefaultWinSize;
    float contentScale_ = 1;

    std::mutex queueMutex_;
    std::vector<std::function<void()>> mainThreadQueue_;
    FrameDrawer frameDrawer_;
    std::function<bool()> timerHold_;
    bool displayStats_ = false;
    std::atomic<bool> ended_ = false;
};

} // namespace bl
