/*
 * Resolves file names to full paths, reads whole files and replaces files atomically. Lookups by
 * name go through fullPathForFilename, so existence checks and reads agree on which file a name
 * means. Folder settings are held by the single instance and take effect at the next lookup, since
 * no result is cached. Atomic writing is static and takes a full path, so it uses none of those
 * settings.
 */
#include "platform/FileUtils.h"

#include "base/Log.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace bl {

namespace {

// An empty folder stays empty; adding a slash would turn "not set" into the root folder.
std::string withTrailingSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

// Symbolic links are followed, and a folder does not count as a file.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Variables that are set but empty are treated as missing. With only HOME=/home/u set, the result
// is /home/u/.local/share/brisolane/.
std::string defaultWritableFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        return withTrailingSlash(data) + "brisolane/";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return withTrailingSlash(home) + ".local/share/brisolane/";
    }
    return withTrailingSlash(std::filesystem::temp_directory_path().string()) + "brisolane/";
}

std::mutex& hookMutex() {
    static std::mutex m;
    return m;
}

std::function<void(const std::string&)>& beforeRenameHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

// A write may accept only part of the data: if 4 of 10 bytes go out, the loop continues with the
// other 6. An interrupted call is repeated; on other errors errno is left for the caller.
bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable.
void syncDirectory(const std::string& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: by now the new content is in place, so a failure here is not reported.
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

FileUtils& FileUtils::instance() {
    static FileUtils files;
    return files;
}

FileUtils::FileUtils() : writableFolder_(defaultWritableFolder()) {}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_ = paths;
}

void FileUtils::setPackagedAssetsPath(const std::string& dir) {
    packagedAssetsPath_ = withTrailingSlash(dir);
}

// Relative names get the first regular file in search order, so a file in an earlier folder hides
// one of the same name later on. Absolute names skip the search.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) {
        return {};
    }
    if (name.front() == '/') {
        return isRegularFile(name) ? name : std::string();
    }
    for (const std::string& dir : searchPaths_) {
        // An empty entry (a host without a cache folder) names no folder at all.
        if (dir.empty()) {
            continue;
        }
        std::string candidate = withTrailingSlash(dir) + name;
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    if (!packagedAssetsPath_.empty() && isRegularFile(packagedAssetsPath_ + name)) {
        return packagedAssetsPath_ + name;
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::optional<std::vector<uint8_t>> FileUtils::readData(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // An empty file gives an empty vector, which callers can tell apart from the nullopt of a
    // failed read.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        return std::nullopt;
    }
    return bytes;
}

std::string FileUtils::writableFolder() const {
    std::error_code ec;
    std::filesystem::create_directories(writableFolder_, ec);
    if (ec) {
        logf(LogLevel::Error, "cannot create the writable folder %s: %s", writableFolder_.c_str(),
             ec.message().c_str());
    }
    // The path is returned even when the folder could not be created; a later write there then
    // reports its own failure.
    return writableFolder_;
}

void FileUtils::setWritableFolder(const std::string& dir) {
    writableFolder_ = withTrailingSlash(dir);
}

bool FileUtils::writeFileAtomically(const std::string& fullPath, const void* data, size_t size) {
    static std::atomic<unsigned> counter{0};
    // The process id and counter keep simultaneous writers apart. Staying in the target's folder
    // keeps the rename within one directory.
    std::string temp = fullPath + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        logf(LogLevel::Error, "cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    // Content must reach the disk before the rename; otherwise a crash could leave the final name
    // pointing at incomplete data.
    bool ok = writeAll(fd, static_cast<const uint8_t*>(data), size) && ::fsync(fd) == 0;
    int savedErrno = errno;
    // Close comes first in the condition so that it runs even after a failed write.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        logf(LogLevel::Error, "cannot write %s: %s", fullPath.c_str(), std::strerror(savedErrno));
        ::unlink(temp.c_str());
        return false;
    }
    {
        // The lock is held while the hook runs, so a hook must not set another hook or write a
        // file through this function.
        std::lock_guard lock(hookMutex());
        if (beforeRenameHook()) {
            beforeRenameHook()(temp);
        }
    }
    if (::rename(temp.c_str(), fullPath.c_str()) != 0) {
        logf(LogLevel::Error, "cannot move %s into place: %s", fullPath.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    syncDirectory(directoryOf(fullPath));
    return true;
}

void FileUtils::setBeforeRenameHook(std::function<void(const std::string&)> hook) {
    std::lock_guard lock(hookMutex());
    beforeRenameHook() = std::move(hook);
}

// "fx/fire.plist" gives "fx/", and "fire.plist" gives an empty string.
std::string FileUtils::directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace bl
