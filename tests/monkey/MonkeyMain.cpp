// monkey: plays the whole game in this process with seeded random events and
// checks its rules after every frame. A broken rule prints the seed and the
// event, and a shrunk script that reproduces it is written in the game's own
// script language (`monkey --replay FILE`, or `brisolane --headless --script`).
// A watchdog reports a run that stops advancing, with the main thread's stack.

#include "../game/GameHarness.h"
#include "GameSession.h"
#include "Generator.h"
#include "Player.h"
#include "Shrink.h"
#include "app/HostEntry.h"
#include "base/Log.h"
#include "platform/NativeInterface.h"
#include "render/RenderTexture.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <filesystem>
#include <fstream>
#include <pthread.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

extern "C" {
// The sanitizers' own reports, when the program is built with one.
void __sanitizer_print_stack_trace() __attribute__((weak));
// Weak symbols are null in a build without a sanitizer, so each use compares them with nullptr
// first.
void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));
}

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kUsage =
    "usage: monkey [--help] [--keep-going] [--seed N] [--seeds K] [--events N] [--size WxH] [--out DIR]\n"
    "              [--shrink-seconds S] [--hang-seconds S] [--draw-every N] [--replay FILE]\n"
    "              [--assets DIR]\n"
    "  Plays K seeds from N (default 1, 1) of N events each (default 2000) and checks the game's\n"
    "  rules after every frame. A broken rule writes a shrunk script reproducing it into DIR\n"
    "  (default monkey-failures). --replay plays such a script and checks the rules again.\n"
    "  --keep-going plays every event of a seed, reporting the first breach of each rule.\n"
    "  One frame in N is drawn (default 8); the surface is WxH pixels (default 192x256).\n"
    "  A frame that takes S s of the main thread's CPU time (default 60), or 10 S s of waiting,\n"
    "  is reported as a hang with the main thread's stack.\n"
    "  The game's art and pack folders are read from DIR (default: this build's).\n"
    "  Exit status: 0 when every rule held, 1 when one broke, 2 for bad options, 3 when the game\n"
    "  cannot start (or a hang was reported).\n";

// Most of these defaults are repeated in the text of kUsage, and the two must be changed together.
struct Options {
    uint32_t seed = 1;
    uint32_t seeds = 1;
    size_t events = 2000;
    int width = 192, height = 256;
    std::filesystem::path out = "monkey-failures";
    int shrinkSeconds = 120;
    int hangSeconds = 60;
    int drawEvery = 8;
    std::string replay;
    // Where the art and pack folders are (a build's own by default).
    std::filesystem::path assets = BRISOLANE_BINARY_DIR;
    bool help = false;
    bool keepGoing = false;
};

bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Null when the option is the last argument. An option that needs a value is then refused
        // instead of reading past the end.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto number = [&](auto& into) {
            if (value == nullptr) {
                return false;
            }
            into = static_cast<std::remove_reference_t<decltype(into)>>(std::stoull(value));
            // Skips the value, so that the loop does not take it for the next option.
            ++i;
            return true;
        };
        bool ok = true;
        if (arg == "--help") {
            o.help = true;
        } else if (arg == "--keep-going") {
            o.keepGoing = true;
        } else if (arg == "--seed") {
            ok = number(o.seed);
        } else if (arg == "--seeds") {
            ok = number(o.seeds);
        } else if (arg == "--events") {
            ok = number(o.events);
        } else if (arg == "--shrink-seconds") {
            ok = number(o.shrinkSeconds);
        } else if (arg == "--draw-every") {
            // Zero is refused because the option means one frame in N.
            ok = number(o.drawEvery) && o.drawEvery >= 1;
        } else if (arg == "--hang-seconds") {
            ok = number(o.hangSeconds);
        } else if (arg == "--size" && value != nullptr) {
            ok = std::sscanf(value, "%dx%d", &o.width, &o.height) == 2 && o.width > 0 && o.height > 0;
            ++i;
        } else if (arg == "--out" && value != nullptr) {
            o.out = value;
            ++i;
        } else if (arg == "--replay" && value != nullptr) {
            o.replay = value;
            ++i;
        } else if (arg == "--assets" && value != nullptr) {
            o.assets = value;
            ++i;
        } else {
            ok = false;
        }
        if (!ok) {
            return false;
        }
    }
    return true;
}

// What the watchdog and the sanitizers' last words need to know about the run.
struct Progress {
    // Atomic because the main thread updates these three while the watchdog may be reading them
    // for a report.
    std::atomic<uint32_t> seed{0};
    std::atomic<size_t> event{0};
    std::atomic<int> frame{0};
    // Borrowed from the seed loop in main. Null outside the playing of a seed, as during a replay
    // or while shrinking, and writeRunSoFar then writes nothing.
    const std::vector<monkey::Event>* events = nullptr;
    std::string size;
    std::filesystem::path out;
    pthread_t mainThread{};
};
// Global because the sanitizer's death callback receives no arguments.
Progress progress;

std::string header(uint32_t seed, const std::string& size, const std::string& what) {
    // scriptText puts "# " before each of these lines, and seedOf later searches for "# seed ".
    // The seed must therefore stay at the start of a line of its own.
    return "monkey: " + what + "\nseed " + std::to_string(seed) + "\nsize " + size +
           "\nreplay: monkey --replay FILE --size " + size + "\n  or: brisolane --headless --seed " +
           std::to_string(seed) + " --size " + size + " --script FILE";
}

std::filesystem::path writeScript(const std::filesystem::path& out, const std::string& name,
                                  const std::vector<monkey::Event>& events, const std::string& head) {
    std::error_code error;
    std::filesystem::create_directories(out, error);
    const std::filesystem::path file = out / name;
    std::ofstream(file) << monkey::scriptText(events, head);
    return file;
}

// The events up to the one running now, as a script, for a report that ends the process.
void writeRunSoFar(const char* why) {
    if (progress.events == nullptr) {
        return;
    }
    // The running event is included, so index 4 gives events 0 to 4. The minimum covers the start
    // of a new seed, when the index may still be the old seed's while the list is empty.
    const size_t upTo = std::min(progress.event.load() + 1, progress.events->size());
    std::vector<monkey::Event> events(progress.events->begin(), progress.events->begin() + long(upTo));
    const auto file =
        writeScript(progress.out, "monkey-seed-" + std::to_string(progress.seed) + "-" + why + ".script",
                    events, header(progress.seed, progress.size, why));
    std::fprintf(stderr, "monkey: seed %u event %zu (frame %d): %s; the events so far are in %s\n",
                 progress.seed.load(), progress.event.load(), progress.frame.load(), why, file.c_str());
}

void onSanitizerDeath() {
    writeRunSoFar("sanitizer report");
}

// Runs as the SIGUSR1 handler. watch sends the signal to the main thread itself, so the stack
// printed is that of the thread that hangs.
void printStackAndAbort(int) {
    std::fprintf(stderr, "monkey: the main thread's stack:\n");
    if (__sanitizer_print_stack_trace != nullptr) {
        __sanitizer_print_stack_trace();
    } else {
        void* frames[64];
        backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
    }
    // Ends the process without running destructors or exit handlers, which could wait on the very
    // thing that is stuck.
    std::_Exit(3);
}

// Seconds of CPU time the main thread has used: a busy machine slows it down, but does not make it spin.
double mainThreadSeconds() {
    clockid_t clock{};
    timespec used{};
    // An unreadable clock counts as 0 seconds. If it stays unreadable, no spinning is ever seen
    // and only the limit on waiting ends a hang.
    if (pthread_getcpuclockid(progress.mainThread, &clock) != 0 || clock_gettime(clock, &used) != 0) {
        return 0;
    }
    return double(used.tv_sec) + used.tv_nsec / 1e9;
}

// Reports a run whose frames stop coming, then ends the process from the main thread's own stack: no
// frame while the main thread spins for hangSeconds of CPU time, or waits for ten times as long.
void watch(const monkey::Player& player, int hangSeconds, const std::atomic<bool>& done) {
    uint64_t last = player.progress().load();
    auto since = Clock::now();
    double cpuSince = mainThreadSeconds();
    while (!done) {
        // The pause also bounds how long main waits in join after setting done, about 200 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const uint64_t now = player.progress().load();
        // Any new frame restarts both measurements, so a slow run that still advances is not
        // reported however long it takes in all.
        if (now != last) {
            last = now;
            since = Clock::now();
            cpuSince = mainThreadSeconds();
            continue;
        }
        // With the default of 60, a hang is 60 s of the main thread's CPU time or 600 s on the
        // wall clock without a frame.
        const bool spinning = mainThreadSeconds() - cpuSince > hangSeconds;
        const bool waiting = Clock::now() - since > std::chrono::seconds(10 * hangSeconds);
        if (spinning || waiting) {
            std::fprintf(stderr, "monkey: hang: no frame for %d s of %s\n",
                         spinning ? hangSeconds : 10 * hangSeconds,
                         spinning ? "the main thread's CPU time" : "waiting");
            // The script is written first, because the signal on the next line makes the main
            // thread end the process.
            writeRunSoFar("hang");
            pthread_kill(progress.mainThread, SIGUSR1);
            // Gives the main thread time to print its stack. If it has not ended the process after
            // 30 s, the watchdog does so with the same status.
            std::this_thread::sleep_for(std::chrono::seconds(30));
            std::_Exit(3);
        }
    }
}

std::optional<uint32_t> seedOf(const std::string& text) {
    const size_t at = text.find("# seed ");
    if (at == std::string::npos) {
        return std::nullopt;
    }
    // 7 is the length of "# seed ". The number ends at the first character that is not a digit,
    // here the end of the line.
    return static_cast<uint32_t>(std::stoul(text.substr(at + 7)));
}

int replay(monkey::Player& player, const Options& options) {
    std::ifstream in(options.replay);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<monkey::Event> events;
    std::string error;
    if (!in || !monkey::readScript(text.str(), events, error)) {
        std::fprintf(stderr, "monkey: cannot replay %s: %s\n", options.replay.c_str(),
                     in ? error.c_str() : "cannot read it");
        return 2;
    }
    // The seed in the script's header goes before the one from the command line, since the events
    // were made for that seed.
    const uint32_t seed = seedOf(text.str()).value_or(options.seed);
    size_t at = 0;
    // The return value is the exit status: 1 for a broken rule, 0 when all held, and 2 above for a
    // script that cannot be read or parsed.
    if (auto broken = player.playAll(events, seed, at)) {
        // The state as the breach left it, beside the script.
        const std::string dump = options.replay + ".dump.json";
        std::string why;
        const bool dumped = player.dump(dump, why);
        // Names the dump file if it was written, otherwise the reason why it was not.
        std::printf("monkey: replay of %s: event %zu (frame %d): %s: %s; the state is in %s\n",
                    options.replay.c_str(), at, player.frame(), broken->rule.c_str(), broken->detail.c_str(),
                    dumped ? dump.c_str() : why.c_str());
        return 1;
    }
    std::printf("monkey: replay of %s: %zu events, every rule held\n", options.replay.c_str(), events.size());
    return 0;
}

// Shrinks a failing run and writes its script; the script's path.
std::filesystem::path reportFailure(monkey::Player& player, const Options& options, uint32_t seed,
                                    std::vector<monkey::Event> events, size_t at,
                                    const monkey::Broken& broken, const std::string& name) {
    const std::string size = std::to_string(options.width) + "x" + std::to_string(options.height);
    // Events after the breach cannot have caused it. The list is this function's own copy, so the
    // caller's stays whole for the next breach of the same seed.
    events.resize(at + 1);
    auto stillFails = [&](const std::vector<monkey::Event>& candidate) {
        size_t where = 0;
        auto again = player.playAll(candidate, seed, where, &broken.rule);
        // A candidate counts only if it breaks the same rule. Otherwise shrinking could drift to a
        // different failure than the one being reported.
        return again && again->rule == broken.rule;
    };
    std::string what = broken.rule + ": " + broken.detail + " (seed " + std::to_string(seed) + ", event " +
                       std::to_string(at) + ")";
    // The uncut list is tried before shrinking. If even that does not fail again, no shorter list
    // could be judged, so it is written whole and marked as not reproduced.
    if (!stillFails(events)) {
        std::printf("monkey: seed %u: the failure did not come again on replay; the events are kept whole\n",
                    seed);
        return writeScript(options.out, name, events, header(seed, size, what + ", not reproduced"));
    }
    const auto started = Clock::now();
    const size_t before = events.size();
    events = monkey::shrink(std::move(events), stillFails, std::chrono::seconds(options.shrinkSeconds));
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::printf("monkey: seed %u: shrunk from %zu to %zu events in %.1f s\n", seed, before, events.size(),
                seconds);
    return writeScript(options.out, name, events, header(seed, size, what));
}

// The run's data folders under a fresh name (a name left by a killed run is never met again, though
// process ids come round), removed when the run ends.
class RunFolder {
  public:
    RunFolder() {
        std::error_code error;
        const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
        std::string pattern = (temporary / "brisolane-monkey-XXXXXX").string();
        // mkdtemp fills in the X characters in place and creates the folder under that name. On
        // failure path_ stays empty, which main checks and the destructor skips.
        if (!error && mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~RunFolder() {
        std::error_code error;
        if (!path_.empty()) {
            // The form with an error code is used because an exception must not leave a
            // destructor.
            std::filesystem::remove_all(path_, error);
        }
    }
    // A copy would remove the same folder a second time, or while the other object still uses it.
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (options.help) {
        // Help that was asked for goes to the standard output with status 0; after bad options the
        // same text goes to the error stream with status 2.
        std::fputs(kUsage, stdout);
        return 0;
    }
    // The game's pictures come from the art folder, as if the host had extracted them into its cache.
    const std::filesystem::path art = options.assets / "art";
    if (!std::filesystem::is_directory(art)) {
        std::fprintf(stderr, "monkey: no art at %s (build the art_pack target)\n", art.c_str());
        return 3;
    }
    // Declared before the session, so it is destroyed after it and the folder outlives whatever
    // the session still does there.
    const RunFolder run;
    if (run.path().empty()) {
        std::fprintf(stderr, "monkey: cannot make the run's folder in the temporary folder (TMPDIR): %s\n",
                     std::strerror(errno));
        return 3;
    }
    const std::filesystem::path& root = run.path();
    host::SessionConfig config;
    config.size = {float(options.width), float(options.height)};
    config.headless = true;
    config.fixedStep = true;
    config.seed = options.seed;
    config.folders = host::DataFolders::under(root);
    config.packDir = (options.assets / "pack").string();
    std::filesystem::create_directories(config.folders.cache);
    // The link's target is made absolute because a relative one would be resolved from the cache
    // folder, not from the current one. The cache folder has to exist before the link can be made
    // in it.
    std::filesystem::create_symlink(std::filesystem::absolute(art), config.folders.cache / "Resources");
    shelltest::QuietHost services;
    services.cache = config.folders.cache.string();
    // Set before the session is made, so the game has a host to call from its start. The object is
    // a local of main and is unregistered again before it goes.
    NativeInterface::setHost(&services);
    bl::Log::setEcho(false);
    // Mesa's software renderer would start a thread a core; parallel runs share the machine.
    setenv("LP_NUM_THREADS", "1", 0);
    // A signal to end the run ends it; SDL would turn it into a quit event nobody reads.
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);

    int status = 0;
    {
        // Lives in its own block, so that it is destroyed before the host is taken away at the end
        // of main.
        host::GameSession session(config);
        if (!session.start(brisolaneHostEntry)) {
            std::fprintf(stderr, "monkey: the game did not start\n");
            return 3;
        }
        monkey::Player player(session, monkey::Limits{}, options.drawEvery);
        // These fields and the signal handler must be in place before the watchdog starts, because
        // it reads the clock of this thread at once. Without a handler SIGUSR1 would end the
        // process with no stack printed.
        progress.mainThread = pthread_self();
        progress.size = std::to_string(options.width) + "x" + std::to_string(options.height);
        progress.out = options.out;
        std::signal(SIGUSR1, printStackAndAbort);
        if (__sanitizer_set_death_callback != nullptr) {
            __sanitizer_set_death_callback(onSanitizerDeath);
        }
        std::atomic<bool> done{false};
        // Passed by reference, so player and done must outlive the thread; the join below sees to
        // that.
        std::thread watchdog(watch, std::cref(player), options.hangSeconds, std::cref(done));

        if (!options.replay.empty()) {
            status = replay(player, options);
        } else {
            const auto started = Clock::now();
            size_t played = 0, failures = 0;
            uint64_t frames = 0;
            // --seed 5 --seeds 3 plays the seeds 5, 6 and 7.
            for (uint32_t seed = options.seed; seed < options.seed + options.seeds; ++seed) {
                std::vector<monkey::Event> events;
                // Room for all events is taken up front, so push_back never moves them while the
                // watchdog may be copying the list for a report.
                events.reserve(options.events);
                progress.seed = seed;
                progress.events = &events;
                player.restart(seed);
                monkey::Generator generator(seed);
                const uint64_t framesBefore = player.progress();
                // A rule broken in the previous seed must be reported again if it breaks in this
                // one.
                player.ignored().clear();
                std::vector<std::pair<size_t, monkey::Broken>> found;
                for (size_t i = 0; i < options.events && !player.ended(); ++i) {
                    // Events cannot be made in advance: each one depends on what the screen shows
                    // after the one before has been played.
                    events.push_back(generator.next(player.frame()));
                    progress.event = i;
                    progress.frame = player.frame();
                    ++played;
                    if (auto broken = player.play(events.back())) {
                        std::printf("monkey: seed %u event %zu (frame %d): %s: %s\n", seed, i, player.frame(),
                                    broken->rule.c_str(), broken->detail.c_str());
                        std::fflush(stdout);
                        found.emplace_back(i, *broken);
                        // From here on this rule is passed over, so --keep-going reports its first
                        // breach and goes on to look for others.
                        player.ignored().insert(broken->rule);
                        if (!options.keepGoing) {
                            break;
                        }
                    }
                }
                // The replays below play other lists than this one, so a report that ends the
                // process must no longer write it out.
                progress.events = nullptr;
                // Breaches are shrunk only after the seed has been played, because shrinking
                // replays events through the same player and would upset a run still going on. For
                // seed 7 the files are monkey-seed-7.script, then monkey-seed-7-2.script and so
                // on.
                for (size_t k = 0; k < found.size(); ++k) {
                    const std::string name = "monkey-seed-" + std::to_string(seed) +
                                             (k == 0 ? std::string() : "-" + std::to_string(k + 1)) +
                                             ".script";
                    const auto file =
                        reportFailure(player, options, seed, events, found[k].first, found[k].second, name);
                    std::printf("monkey: seed %u: reproduce with %s\n", seed, file.c_str());
                    ++failures;
                }
                progress.events = nullptr;
                frames += player.progress() - framesBefore;
                std::fflush(stdout);
            }
            const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
            std::printf(
                "monkey summary: seeds %u events %zu frames %llu seconds %.1f events/s %.0f failures %zu\n",
                options.seeds, played, static_cast<unsigned long long>(frames), seconds,
                seconds > 0 ? played / seconds : 0.0, failures);
            status = failures == 0 ? 0 : 1;
        }
        // Must come before the join, because the watchdog leaves its loop only when it sees this
        // flag.
        done = true;
        watchdog.join();
        // A save still in flight lets go of its render texture before the session ends.
        bl::RenderTexture::waitForSaves();
        session.step();
    }
    // The services object is about to be destroyed, so the interface must not keep pointing at it.
    NativeInterface::setHost(nullptr);
    return status;
}
