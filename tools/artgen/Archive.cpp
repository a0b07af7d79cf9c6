/*
 * Writes an encrypted zip through libzip from entries held in memory, and supplies the password
 * kept in a settings file, making one when there is none. A libzip failure while entries are added
 * or written throws after the open archive has been discarded.
 */
#include "Archive.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <stdexcept>
#include <zip.h>

namespace artgen {

namespace {

constexpr const char* kKey = "archive_password=";
constexpr size_t kPasswordLength = 32;

bool isAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// These formats are compressed already, so deflating them again would cost time for next to no
// gain.
bool compressible(const std::string& name) {
    const auto ends = [&](const char* ext) {
        const std::string e(ext);
        return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
    };
    return !(ends(".png") || ends(".jpg") || ends(".mp3"));
}

} // namespace

void writeEncryptedZip(const std::filesystem::path& path, const std::vector<ArchiveEntry>& entries,
                       const std::string& password) {
    // Checked before the old archive is removed, so it survives when libzip cannot encrypt.
    if (!zip_encryption_method_supported(ZIP_EM_AES_256, 1)) {
        throw std::runtime_error("libzip has no AES-256 encryption");
    }
    // Needed because ZIP_EXCL makes zip_open() refuse an existing file.
    std::filesystem::remove(path);
    int error = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_EXCL, &error);
    if (!za) {
        throw std::runtime_error("cannot create " + path.string());
    }
    const auto fail = [&](const std::string& what) {
        // The message is taken first, as zip_discard() frees the archive it comes from.
        const std::string message = what + ": " + zip_strerror(za);
        zip_discard(za);
        throw std::runtime_error(message);
    };
    for (const ArchiveEntry& e : entries) {
        // The final 0 leaves the bytes with the caller: libzip does not copy them and reads them
        // in zip_close(), so they must live until then.
        zip_source_t* src = zip_source_buffer(za, e.bytes->data(), e.bytes->size(), 0);
        if (!src) {
            fail("cannot add " + e.name);
        }
        const zip_int64_t index = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // Only a successful zip_file_add() takes over the source.
            zip_source_free(src);
            fail("cannot add " + e.name);
        }
        const auto i = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(za, i, compressible(e.name) ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) < 0 ||
            zip_file_set_encryption(za, i, ZIP_EM_AES_256, password.c_str()) < 0 ||
            zip_file_set_mtime(za, i, 1577836800, 0) < 0) { // a fixed time: 2020-01-01
            fail("cannot set up " + e.name);
        }
    }
    // Compression, encryption and writing happen here; on failure the archive stays open, so
    // fail() can discard it.
    if (zip_close(za) < 0) {
        fail("cannot write " + path.string());
    }
}

std::string loadOrCreatePassword(const std::filesystem::path& settings) {
    {
        std::ifstream in(settings);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind(kKey, 0) == 0) {
                const std::string value = line.substr(std::string(kKey).size());
                // A value of another length or with other characters is passed over and the search
                // goes on.
                if (value.size() == kPasswordLength && std::all_of(value.begin(), value.end(), isAlnum)) {
                    return value;
                }
            }
        }
    }
    static const char alphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::random_device device;
    // Both ends are included, matching the 62 letters and digits and leaving out the closing zero.
    std::uniform_int_distribution<int> pick(0, 61);
    std::string password;
    while (password.size() < kPasswordLength) {
        password += alphabet[pick(device)];
    }
    std::filesystem::create_directories(settings.parent_path());
    {
        std::ofstream out(settings, std::ios::trunc);
        out << kKey << password << "\n";
        if (!out) {
            throw std::runtime_error("cannot write " + settings.string());
        }
    }
    std::filesystem::permissions(settings,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace);
    return password;
}

} // namespace artgen
