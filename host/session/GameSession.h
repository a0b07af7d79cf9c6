#pragma once
// One run of the game inside a host: the engine's services set up for the
// host's folders, the application made by the game's entry, its view (a
// window or headless) and launch, then frames, input and the automation
// interface's script commands.

#include "DataFolders.h"
#include "ScriptRunner.h"
#include "base/Math.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace bl {
class GLView;
}

namespace host {

struct SessionConfig {
    bl::Size size{768, 1024};
    bool headless = false;
    bool fixedStep = false;
    std::optional<uint32_t> seed;
    DataFolders folders;
    /// The pack: the session takes its 2x set (packDir/2x) where the surface wants sharp art.
    std::filesystem::path packDir;
    /// Pixels per design point of the art, for a host that placed its art set itself (packDir is then
    /// kept as it is); unset, the session chooses the set from packDir by the surface.
    std::optional<float> artScale;
};

class GameSession : public ScriptTarget {
  public:
    /// A session of that configuration, with its art set chosen (config().packDir is the set's).
    explicit GameSession(SessionConfig config);
    ~GameSession() override;
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Prepares the engine, makes the application through entry, opens its view and launches it;
    /// false (with a log line) when the game cannot start.
    bool start(const std::function<void()>& entry);
    /// Why start() failed, for the player; empty until then.
    const std::string& startFailure() const { return startFailure_; }

    /// Runs one frame of the game (drawn, not yet shown).
    void step();
    /// Shows the frame drawn by step().
    void present();

    /// A touch at a window pixel (origin bottom left).
    void touchAtPixel(TouchPhase phase, bl::Vec2 pixel);
    /// The app leaves the screen / comes back.
    void enterBackground();
    void enterForeground();

    /// True while the app is out of the screen.
    bool inBackground() const { return inBackground_; }
    /// True once the game asked to end.
    bool gameEnded() const;
    /// The drawing surface.
    bl::GLView* view() const;
    const SessionConfig& config() const { return config_; }

    // The automation interface's commands.
    void touch(TouchPhase phase, float designX, float designY) override;
    void backKey() override;
    void hostUnzip(bool ok) override;
    void hostImage(bool ok) override;
    void hostScale(float ratio) override;
    void appBackground() override { enterBackground(); }
    void appForeground() override { enterForeground(); }
    std::string runningScreen() override;
    bool shot(const std::string& path, std::string& error) override;
    bool dump(const std::string& path, std::string& error) override;

  private:
    bool prepareFolders();
    bool failStart(std::string why);

    SessionConfig config_;
    bool started_ = false;
    bool inBackground_ = false;
    std::string startFailure_;
};

} // namespace host
