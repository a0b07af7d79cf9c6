#include "Gallery.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace host {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPrefix = "Brisolane-";
constexpr const char* kSuffix = ".jpg";
constexpr int kMaxTries = 100000;

GalleryResult failure(const std::string& message) {
    return {false, {}, message};
}

// Four digits are a minimum, not a limit: 42 gives 0042 and 12345 stays as it is.
std::string numberedName(int number) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%04d%s", kPrefix, number, kSuffix);
    return name;
}

bool readFile(const fs::path& path, std::vector<char>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Checks only the size and the two-byte start marker FF D8; the rest of the picture is not
// examined.
bool looksLikeJpeg(const std::vector<char>& bytes) {
    return bytes.size() > 4 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8;
}

bool writeAll(int fd, const std::vector<char>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the data, so the loop goes on from what is done and
        // repeats a call interrupted by a signal.
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return false;
        }
        done += size_t(written);
    }
    // Waits for the data to reach the disk, so that a late write error still counts as a failed
    // save.
    return ::fsync(fd) == 0;
}

} // namespace

std::optional<int> Gallery::numberOf(std::string_view name) {
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) {
        return std::nullopt;
    }
    const std::string_view digits =
        name.substr(std::strlen(kPrefix), name.size() - std::strlen(kPrefix) - std::strlen(kSuffix));
    // from_chars alone would accept a minus sign and stop quietly at the first other character,
    // reading 12x as 12.
    const bool onlyDigits =
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    int number = 0;
    if (digits.empty() || !onlyDigits ||
        std::from_chars(digits.data(), digits.data() + digits.size(), number).ec != std::errc()) {
        return std::nullopt;
    }
    return number;
}

std::optional<int> Gallery::nextNumber() const {
    int highest = past_;
    std::error_code error;
    for (const auto& item : fs::directory_iterator(folder_, error)) {
        highest = std::max(highest, numberOf(item.path().filename().string()).value_or(0));
    }
    if (highest == INT_MAX) {
        return std::nullopt;
    }
    return highest + 1;
}

bool Gallery::read(const fs::path& picture, std::vector<char>& bytes) {
    return readFile(picture, bytes);
}

GalleryResult Gallery::add(const fs::path& picture) const {
    std::vector<char> bytes;
    if (!readFile(picture, bytes)) {
        return failure("cannot read " + picture.string());
    }
    if (!looksLikeJpeg(bytes)) {
        return failure(picture.string() + " is not a JPEG picture");
    }
    return add(bytes);
}

GalleryResult Gallery::add(const std::vector<char>& bytes) const {
    if (!looksLikeJpeg(bytes)) {
        return failure("the picture is not a JPEG picture");
    }
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error) {
        return failure("cannot create " + folder_.string() + ": " + error.message());
    }
    // O_EXCL makes a name taken meanwhile (another save, another program) move on to the next number.
    // Numbers stop at the largest int: a name past it would wrap round to a negative one.
    const std::optional<int> first = nextNumber();
    // The sum is made in 64 bits so it cannot overflow near the largest int. With no first number
    // the range is 0 to 0, and the loop is skipped straight to the final failure.
    const int64_t end = first ? std::min(int64_t(*first) + kMaxTries, int64_t(INT_MAX) + 1) : 0;
    for (int64_t number = first.value_or(0); number < end; ++number) {
        const fs::path file = folder_ / numberedName(int(number));
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) {
            continue;
        }
        if (fd < 0) {
            return failure("cannot create " + file.string() + ": " + std::strerror(errno));
        }
        const bool written = writeAll(fd, bytes);
        // Kept at once, because close() may overwrite errno before the message is made.
        const int writeError = errno;
        const bool closed = ::close(fd) == 0;
        const int closeError = errno;
        // The incomplete file is removed, so a failed save leaves no broken picture behind.
        if (!written || !closed) {
            ::unlink(file.c_str());
            return failure("cannot write " + file.string() + ": " +
                           std::strerror(written ? closeError : writeError));
        }
        return {true, file, "saved " + file.string()};
    }
    return failure("no free file name in " + folder_.string());
}

} // namespace host
