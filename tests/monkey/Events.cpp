/*
 * Turns events into script text and back, and works out how many frames an event occupies.
 * scriptText writes each line at the time timeOf gives and marks the first line of each event;
 * readScript regroups the lines by that mark and turns the times back into the same frame numbers.
 * The mark and the time formula are therefore shared by both directions and must change together.
 */
#include "Events.h"

#include "Script.h"

#include <cmath>
#include <cstdio>

namespace monkey {

namespace {

constexpr double kFrameSeconds = 1.0 / 60;

// Frames a command holds the script for after its own frame.
int extraFrames(const std::string& command) {
    if (command.starts_with("tap ")) {
        return 1;
    }
    if (command.starts_with("drag ")) {
        const double seconds = std::stod(command.substr(command.rfind(' ') + 1));
        // The small subtraction absorbs the rounding of the printed seconds: 10 frames are written
        // as 0.166667, which gives 10.00002 and would otherwise round up to 11.
        return static_cast<int>(std::ceil(seconds * 60 - 1e-3));
    }
    return 0;
}

} // namespace

int endFrame(const Event& event) {
    int end = 0;
    for (const Line& line : event.lines) {
        // A tap at frame 10 ends at 12. The maximum is needed because an early drag can outlast
        // later lines.
        end = std::max(end, line.frame + extraFrames(line.command) + 1);
    }
    return end;
}

std::string timeOf(int frame) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", (frame - 0.5) * kFrameSeconds);
    return text;
}

std::string scriptText(const std::vector<Event>& events, const std::string& header) {
    std::string text;
    size_t start = 0;
    while (start <= header.size() && !header.empty()) {
        const size_t end = header.find('\n', start);
        text += "# " + header.substr(start, end - start) + "\n";
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    for (size_t i = 0; i < events.size(); ++i) {
        for (size_t j = 0; j < events[i].lines.size(); ++j) {
            const Line& line = events[i].lines[j];
            text += timeOf(line.frame) + " " + line.command;
            // An event without lines leaves no mark, so it disappears when the script is read
            // back.
            text += j == 0 ? "   # event " + std::to_string(i) + "\n" : "\n";
        }
    }
    return text;
}

bool readScript(const std::string& text, std::vector<Event>& events, std::string& error) {
    events.clear();
    size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Looked for before the comment is cut off, since the mark is part of the comment.
        const bool opensEvent = line.find("# event") != std::string::npos;
        line = line.substr(0, line.find('#'));
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        // Each line must be a command of the game's scripts.
        std::string why;
        const auto parsed = host::Script::parse(line, why);
        if (!parsed || parsed->commands().size() != 1 || parsed->commands()[0].relative) {
            error = "line " + std::to_string(lineNumber) + ": " + (why.empty() ? "not a timed command" : why);
            return false;
        }
        const size_t space = line.find(' ');
        // Undoes timeOf: frame 10 is written as 0.1583, and 0.1583 x 60 + 0.5 = 9.998 rounds to
        // 10.
        const int frame = static_cast<int>(std::lround(parsed->commands()[0].time * 60 + 0.5));
        // A script without marks becomes one single event.
        if (opensEvent || events.empty()) {
            events.emplace_back();
        }
        events.back().lines.push_back({frame, line.substr(space + 1)});
    }
    return true;
}

} // namespace monkey
