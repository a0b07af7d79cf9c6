#include "Gallery.h"

#include <algorithm>
#include <cerrno>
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

bool looksLikeJpeg(const std::vector<char>& bytes) {
    return bytes.size() > 4 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8;
}

bool writeAll(int fd, const std::vector<char>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return false;
        }
        done += size_t(written);
    }
    return ::fsync(fd) == 0;
}

} // namespace

int Gallery::nextNumber() const {
    int highest = 0;
    std::error_code error;
    for (const auto& item : fs::directory_iterator(folder_, error)) {
        const std::string name = item.path().filename().string();
        if (name.starts_with(kPrefix) && name.ends_with(kSuffix)) {
            highest = std::max(highest, std::atoi(name.c_str() + std::strlen(kPrefix)));
        }
    }
    return highest + 1;
}

GalleryResult Gallery::add(const fs::path& picture) const {
    std::vector<char> bytes;
    if (!readFile(picture, bytes)) {
        return failure("cannot read " + picture.string());
    }
    if (!looksLikeJpeg(bytes)) {
        return failure(picture.string() + " is not a JPEG picture");
    }
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error) {
        return failure("cannot create " + folder_.string() + ": " + error.message());
    }
    // O_EXCL makes a name taken meanwhile (another save, another program) move on to the next number.
    for (int number = nextNumber(), tries = 0; tries < kMaxTries; ++number, ++tries) {
        const fs::path file = folder_ / numberedName(number);
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) {
            continue;
        }
        if (fd < 0) {
            return failure("cannot create " + file.string() + ": " + std::strerror(errno));
        }
        const bool written = writeAll(fd, bytes);
        const int writeError = errno;
        const bool closed = ::close(fd) == 0;
        const int closeError = errno;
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
