#pragma once
// A timed automation script: one command a line, each at a time from the start
// of the run ("2.5") or after the previous line ("+0.5"); '#' starts a comment.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class CommandKind {
    Down,
    Move,
    Up,
    Tap,
    Drag,
    BackKey,
    HostUnzip,
    HostImage,
    HostScale,
    AppBackground,
    AppForeground,
    WaitScene,
    Shot,
    Dump,
    Quit
};

struct ScriptCommand {
    int line = 0;          ///< line number in the script, from 1
    bool relative = false; ///< the time counts from the previous line
    double time = 0;       ///< seconds
    CommandKind kind = CommandKind::Quit;
    std::vector<float> numbers; ///< design coordinates, then the drag's seconds; the scale ratio
    bool ok = false;            ///< host unzip/image: ok or fail
    std::string text;           ///< scene name of a wait; path of a shot or dump
    double timeout = 30;        ///< seconds of script time a wait may take
};

class Script {
  public:
    /// Parses a whole script; on a bad line returns nothing and sets error to "line N: why".
    static std::optional<Script> parse(std::string_view text, std::string& error);
    /// Reads and parses a script file.
    static std::optional<Script> load(const std::filesystem::path& file, std::string& error);

    const std::vector<ScriptCommand>& commands() const { return commands_; }

  private:
    std::vector<ScriptCommand> commands_;
};

} // namespace host
