#pragma once
// What the monkey does, as lines of the game's own script language: an event
// is one action of the player or the host (a tap, a burst of taps, a stroke,
// a host callback...), each of its lines due at a frame of game time.

#include <string>
#include <vector>

namespace monkey {

/// One script command (without its time), due at a frame counted from the start of the run.
struct Line {
    int frame = 0;
    std::string command;
};

struct Event {
    std::vector<Line> lines;
};

/// The first frame after the event's last line has run (a tap or a drag spans frames).
int endFrame(const Event& event);

/// The script time of a frame: half a frame early, so sums of 1/60 s never miss it.
std::string timeOf(int frame);

/// The events as a script: the header as comments, then every line at its time.
std::string scriptText(const std::vector<Event>& events, const std::string& header);

/// Reads the events of a script written by scriptText (one event a line group); false with why.
bool readScript(const std::string& text, std::vector<Event>& events, std::string& error);

} // namespace monkey
