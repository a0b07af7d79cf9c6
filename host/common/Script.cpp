#include "Script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

namespace host {

namespace {

std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

// Accepts a word only when all of it is one finite number: 1.5 passes, while 1.5x, inf and an
// empty word are refused.
std::optional<double> parseNumber(std::string_view word) {
    double number = 0;
#ifdef __cpp_lib_to_chars
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(number)) {
        return std::nullopt;
    }
#else
    // The browser build's C++ library reads only integers with from_chars.
    const std::string text(word);
    char* end = nullptr;
    number = std::strtod(text.c_str(), &end);
    // strtod skips leading white space by itself, so that is refused here to match from_chars.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) ||
        end != text.c_str() + text.size() || !std::isfinite(number)) {
        return std::nullopt;
    }
#endif
    return number;
}

// Coordinates, durations and ratios are floats: a number past their range would become infinite.
std::optional<float> parseFloat(std::string_view word) {
    const std::optional<double> number = parseNumber(word);
    // 1e39 is a finite double but lies past the float maximum of about 3.4e38, so it is refused.
    if (!number || std::fabs(*number) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return float(*number);
}

struct Syntax {
    const char* name;
    CommandKind kind;
    size_t numbers; ///< numeric arguments after the name
};

// ScriptRunner reads the numbers by index without checking how many there are, so it relies on
// these counts. The five of a drag are the start x and y, the end x and y, and the seconds.
constexpr Syntax kSyntax[] = {
    {"down", CommandKind::Down, 2}, {"move", CommandKind::Move, 2}, {"up", CommandKind::Up, 2},
    {"tap", CommandKind::Tap, 2},   {"drag", CommandKind::Drag, 5},
};

// Parses the words after the time into cmd; returns why they are wrong, or "".
std::string parseCommand(const std::vector<std::string_view>& words, std::string_view rest,
                         ScriptCommand& cmd) {
    const std::string_view name = words[0];
    for (const Syntax& syntax : kSyntax) {
        if (name != syntax.name) {
            continue;
        }
        // words also holds the name, so a drag needs six words.
        if (words.size() != syntax.numbers + 1) {
            return std::string(name) + " takes " + std::to_string(syntax.numbers) + " numbers";
        }
        cmd.kind = syntax.kind;
        for (size_t i = 1; i < words.size(); ++i) {
            const auto number = parseFloat(words[i]);
            if (!number) {
                return "not a number: " + std::string(words[i]);
            }
            cmd.numbers.push_back(*number);
        }
        // The fifth number exists because the count was checked above. Zero is allowed: such a
        // drag ends in the frame after it starts.
        if (cmd.kind == CommandKind::Drag && cmd.numbers[4] < 0) {
            return "a drag cannot take negative time";
        }
        return "";
    }
    if (name == "key") {
        if (words.size() != 2 || words[1] != "back") {
            return "the only key is: key back";
        }
        cmd.kind = CommandKind::BackKey;
        return "";
    }
    if (name == "host") {
        if (words.size() != 3) {
            return "host takes a callback and its value";
        }
        if (words[1] == "scale") {
            const auto ratio = parseFloat(words[2]);
            if (!ratio) {
                return "not a number: " + std::string(words[2]);
            }
            cmd.kind = CommandKind::HostScale;
            cmd.numbers.push_back(*ratio);
            return "";
        }
        if (words[1] != "unzip" && words[1] != "image") {
            return "unknown host callback: " + std::string(words[1]);
        }
        if (words[2] != "ok" && words[2] != "fail") {
            return "host " + std::string(words[1]) + " takes ok or fail";
        }
        cmd.kind = words[1] == "unzip" ? CommandKind::HostUnzip : CommandKind::HostImage;
        cmd.ok = words[2] == "ok";
        return "";
    }
    if (name == "app") {
        if (words.size() != 2 || (words[1] != "background" && words[1] != "foreground")) {
            return "usage: app background|foreground";
        }
        cmd.kind = words[1] == "background" ? CommandKind::AppBackground : CommandKind::AppForeground;
        return "";
    }
    if (name == "wait") {
        // The scene name is a single word. wait scene Menu 10 gives the text Menu and a timeout of
        // 10; without the last word the default in ScriptCommand stays.
        if (words.size() < 3 || words.size() > 4 || words[1] != "scene") {
            return "usage: wait scene NAME [S]";
        }
        cmd.kind = CommandKind::WaitScene;
        cmd.text = words[2];
        if (words.size() == 4) {
            const auto timeout = parseNumber(words[3]);
            if (!timeout || *timeout <= 0) {
                return "a wait needs a positive number of seconds";
            }
            cmd.timeout = *timeout;
        }
        return "";
    }
    if (name == "shot" || name == "dump") {
        // The path is the rest of the line, so it may hold spaces.
        std::string_view path = rest.substr(name.size());
        while (!path.empty() && (path.front() == ' ' || path.front() == '\t')) {
            path.remove_prefix(1);
        }
        if (path.empty()) {
            return std::string(name) + " needs a path";
        }
        cmd.kind = name == "shot" ? CommandKind::Shot : CommandKind::Dump;
        cmd.text = path;
        return "";
    }
    if (name == "quit") {
        if (words.size() != 1) {
            return "quit takes nothing";
        }
        cmd.kind = CommandKind::Quit;
        return "";
    }
    return "unknown command: " + std::string(name);
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    return text;
}

} // namespace

std::optional<Script> Script::parse(std::string_view text, std::string& error) {
    Script script;
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before empty lines are skipped, so messages give the line's real place in the
        // file.
        ++lineNumber;
        // The comment is cut before anything else, so a path cannot hold a # sign. Trimming then
        // drops the blanks before it and the carriage return of a Windows line end. What is left
        // starts with a word, so words[0] exists.
        line = trimmed(line.substr(0, line.find('#')));
        if (line.empty()) {
            continue;
        }
        const std::vector<std::string_view> words = splitWords(line);
        ScriptCommand cmd;
        cmd.line = lineNumber;
        std::string_view time = words[0];
        cmd.relative = time.front() == '+';
        if (cmd.relative) {
            time.remove_prefix(1);
        }
        // A lone + leaves an empty word here, which parseNumber() refuses.
        const auto seconds = parseNumber(time);
        if (!seconds || *seconds < 0) {
            error = "line " + std::to_string(lineNumber) + ": a line starts with a time, like 2.5 or +0.5";
            return std::nullopt;
        }
        cmd.time = *seconds;
        if (words.size() < 2) {
            error = "line " + std::to_string(lineNumber) + ": a command must follow the time";
            return std::nullopt;
        }
        // The words are views into line, so the pointer difference is the offset of the command
        // name. shot and dump need this unsplit text to keep the spaces inside a path.
        const std::string_view rest = line.substr(words[1].data() - line.data());
        const std::string why = parseCommand({words.begin() + 1, words.end()}, rest, cmd);
        if (!why.empty()) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        }
        script.commands_.push_back(std::move(cmd));
    }
    return script;
}

std::optional<Script> Script::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    // A folder opens like a file and reads as nothing: it would pass for an empty script.
    std::error_code status;
    if (!in || std::filesystem::is_directory(file, status)) {
        error = "cannot read " + file.string() + (in ? ": it is a folder" : "");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto script = parse(text.str(), error);
    if (!script) {
        error = file.string() + ": " + error;
    }
    return script;
}

} // namespace host
