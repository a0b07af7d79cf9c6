/*
 * Formats printf-style messages, echoes them to stderr and keeps the latest in memory. Both
 * logging functions go through write(), which formats the text and then stores it under the mutex
 * that guards the lines and the echo switch.
 */
#include "base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>

namespace bl {

namespace {

struct LogStore {
    std::mutex mutex;
    std::deque<std::string> lines;
    bool echo = true;
};

LogStore& store() {
    static LogStore* instance = new LogStore; // never destroyed: threads may log during exit
    return *instance;
}

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

std::string format(const char* fmt, va_list args) {
    va_list copy;
    // vsnprintf uses up the argument list it is given, so the measuring pass works on a copy and
    // args stays fresh for the second pass.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    // An empty message or a formatting error gives an empty string, which write() still keeps as a
    // line.
    if (length <= 0) {
        return {};
    }
    std::string text(static_cast<size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, fmt, args);
    // Trailing newlines go because write() adds its own on stderr and kept lines have none.
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

void write(LogLevel level, const char* fmt, va_list args) {
    // Formatted before the lock is taken, so other threads wait only for the output and the
    // storing.
    std::string text = format(fmt, args);
    LogStore& s = store();
    std::lock_guard lock(s.mutex);
    if (s.echo) {
        std::fprintf(stderr, "[%s] %s\n", levelName(level), text.c_str());
    }
    s.lines.push_back(std::move(text));
    // Each call adds one line, so dropping one is enough to hold the limit.
    if (s.lines.size() > Log::kMaxKeptLines) {
        s.lines.pop_front();
    }
}

} // namespace

void logf(LogLevel level, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    write(level, fmt, args);
    va_end(args);
}

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    write(LogLevel::Debug, fmt, args);
    va_end(args);
}

std::vector<std::string> Log::lines() {
    LogStore& s = store();
    std::lock_guard lock(s.mutex);
    return {s.lines.begin(), s.lines.end()};
}

void Log::clear() {
    LogStore& s = store();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}

void Log::setEcho(bool on) {
    LogStore& s = store();
    std::lock_guard lock(s.mutex);
    s.echo = on;
}

} // namespace bl
