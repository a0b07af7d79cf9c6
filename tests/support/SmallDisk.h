#pragma once
// A small tmpfs mounted over a folder for one test: a disk that fills up, or
// one made read-only. Mounting needs root on a machine that allows it; when it
// cannot, why() says so (the test skips or falls back on another way).

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/mount.h>
#include <vector>

class SmallDisk {
  public:
    SmallDisk(const std::filesystem::path& folder, size_t bytes) : folder_(folder) {
        std::filesystem::create_directories(folder);
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0) {
            mounted_ = true;
        } else {
            why_ = "cannot mount a small tmpfs here (" + std::string(std::strerror(errno)) + ")";
        }
    }
    ~SmallDisk() {
        if (mounted_) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }

    /// Writes a filler file until the disk has no room left.
    void fill() const {
        std::ofstream filler(folder_ / ".filler", std::ios::binary);
        const std::vector<char> block(4096, 'f');
        while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
        }
    }

    /// Makes the whole disk read-only; false when the system refuses.
    bool makeReadOnly() const {
        return ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                       nullptr) == 0;
    }

  private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    std::string why_;
};
