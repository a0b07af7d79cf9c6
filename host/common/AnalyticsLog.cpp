/*
 * Builds one JSON object per event and appends it as a line to the log file, one thread at a time.
 */
#include "AnalyticsLog.h"

#include "JsonWriter.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>

namespace host {

bool AnalyticsLog::append(const std::string& event, const Fields& fields) {
    using namespace std::chrono;
    const double now = duration<double>(system_clock::now().time_since_epoch()).count();
    JsonWriter line;
    line.beginObject().member("time", now).member("event", event);
    for (const auto& [name, value] : fields) {
        line.member(name, value);
    }
    line.endObject();
    const std::string text = line.text() + "\n";

    std::lock_guard lock(mutex_);
    std::error_code ignored;
    // An error here needs no handling of its own: without the folder, the open below fails and
    // reports it.
    std::filesystem::create_directories(file_.parent_path(), ignored);
    const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    // One write of the whole line keeps lines whole even if another process appends too.
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    // close() stands first so that the descriptor is released even after a failed or short write.
    return ::close(fd) == 0 && written;
}

} // namespace host
