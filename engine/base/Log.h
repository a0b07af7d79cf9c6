#pragma once
// The debug log: printf-style lines with a level, written to stderr and kept
// in memory so that a state dump can show what happened. Safe to call from
// any thread.

#include <string>
#include <vector>

namespace bl {

enum class LogLevel { Debug, Info, Warning, Error };

/// Writes one line at the given level.
void logf(LogLevel level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
/// Writes one line at the Debug level.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

class Log {
  public:
    /// Most lines kept in memory; the oldest are dropped beyond it so a long run cannot grow without end.
    static constexpr size_t kMaxKeptLines = 100000;

    /// A copy of the lines kept so far, oldest first, without level or newline.
    static std::vector<std::string> lines();
    /// Forgets the kept lines.
    static void clear();
    /// Whether each line is also written to stderr (on by default).
    static void setEcho(bool on);
};

} // namespace bl
