#pragma once
// Plays events on the game in this process through the game's own script
// runner, frame by frame on the fixed-step clock, and checks the rules after
// every frame. A restart gives a fresh game at its first screen, so one
// process can play many seeds and replay event lists while shrinking them.

#include "Events.h"
#include "GameSession.h"
#include "Rules.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace monkey {

class Player : public host::ScriptTarget {
  public:
    /// drawEvery: one frame in that many is drawn (the others only run the game), 1 for all.
    Player(host::GameSession& session, Limits limits, int drawEvery)
        : session_(session), rules_(limits), drawEvery_(drawEvery) {}

    /// A fresh game: every engine and game state back to the start, the splash running, the seed set.
    void restart(uint32_t seed);
    /// Runs the event's lines and the frames they span; the first rule broken on the way that is not
    /// ignored.
    std::optional<Broken> play(const Event& event);
    /// Restarts and plays the events in order; the first rule broken and the index of its event. With
    /// only, every other rule is ignored.
    std::optional<Broken> playAll(const std::vector<Event>& events, uint32_t seed, size_t& brokenAt,
                                  const std::string* only = nullptr);
    /// Rules whose breaches play() no longer reports (one already reported, when the run goes on).
    std::set<std::string>& ignored() { return ignored_; }

    /// Frames of game time since the restart.
    int frame() const;
    /// True once the game asked to end; the run cannot go on.
    bool ended() const;
    /// Frames run since the process started; a watchdog sees the run advance by it.
    const std::atomic<uint64_t>& progress() const { return progress_; }

    // The script commands, passed on to the session; host callbacks that show a message say so first.
    void touch(host::TouchPhase phase, float x, float y) override { session_.touch(phase, x, y); }
    void backKey() override { session_.backKey(); }
    void hostUnzip(bool ok) override;
    void hostImage(bool ok) override;
    void hostScale(float ratio) override { session_.hostScale(ratio); }
    void appBackground() override { session_.appBackground(); }
    void appForeground() override { session_.appForeground(); }
    std::string runningScreen() override { return session_.runningScreen(); }
    bool shot(const std::string& path, std::string& error) override { return session_.shot(path, error); }
    bool dump(const std::string& path, std::string& error) override { return session_.dump(path, error); }

  private:
    void step();

    host::GameSession& session_;
    Rules rules_;
    int drawEvery_;
    std::set<std::string> ignored_;
    const std::string* only_ = nullptr;
    std::atomic<uint64_t> progress_{0};
};

} // namespace monkey
