/*
 * Unpacks a zip archive into a fresh folder inside the cache folder, then swaps that folder with
 * the current resources. extract() first lists and checks every entry, so a bad name, type,
 * encryption or claimed size is refused before anything is written. It then copies the entries in
 * archive order; AES entries without a CRC have their authentication code checked before their
 * file is created. The helpers return an Error that is empty on success, and the first one set
 * ends the run. TempFolder finally removes whatever lies at the fresh path: half-written files
 * after a failure, the old resources after a swap.
 */
#include "ResourceExtractor.h"

#include "WinZipAes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace host {

namespace fs = std::filesystem;

namespace {

// Folders with these prefixes lie in the cache folder next to the target, so each move is a rename
// within one folder. removeStaleFolders() finds leftovers by them, and the target name Resources
// starts with neither.
constexpr const char* kNewPrefix = "Resources.new-";
constexpr const char* kOldPrefix = "Resources.old-";

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using EntryFile = std::unique_ptr<zip_file_t, FileCloser>;

struct Entry {
    zip_uint64_t index = 0;
    std::string name;
    uint64_t size = 0;
    bool directory = false;
    // AES entries in the AE-2 form store a CRC of 0 that libzip still compares with the data;
    // they are authenticated by their code instead (checkWinZipAes).
    bool withoutCrc = false;
    int keyBits = 0;
    uint64_t compressedSize = 0;
};

using Error = std::optional<std::string>;

ExtractionResult failure(const std::string& message) {
    return {false, message};
}

std::string errnoText(int code) {
    return std::strerror(code);
}

// A failed zip_open leaves no archive to ask, so the text is made from its error code. It is
// copied into a string before zip_error_fini frees what the error holds.
std::string openErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

std::string entryOpenErrorText(zip_t* archive) {
    zip_error_t* error = zip_get_error(archive);
    switch (zip_error_code_zip(error)) {
    case ZIP_ER_WRONGPASSWD:
        return "wrong password";
    case ZIP_ER_NOPASSWD:
        return "the archive needs a password";
    case ZIP_ER_ENCRNOTSUPP:
        return "unsupported encryption";
    default:
        return zip_error_strerror(error);
    }
}

// Links, devices and pipes stored by Unix tools carry their type in the high
// half of the external attributes; only plain files and folders are accepted.
bool isPlainFileOrFolder(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) {
        return false;
    }
    if (system != ZIP_OPSYS_UNIX) {
        return true;
    }
    // Attributes of 0xA1ED0000 shift to 0xA1ED and mask to 0xA000, a symbolic link, which is
    // refused; 0x81A40000 gives 0x8000, a regular file. A type of 0 means that no file type was
    // stored, and is accepted.
    const mode_t type = (attributes >> 16) & S_IFMT;
    return type == 0 || type == S_IFREG || type == S_IFDIR;
}

// Bits of the AES key an entry is encrypted with, 0 when it is not AES-encrypted.
int aesKeyBits(const zip_stat_t& stat) {
    if (!(stat.valid & ZIP_STAT_ENCRYPTION_METHOD)) {
        return 0;
    }
    switch (stat.encryption_method) {
    case ZIP_EM_AES_128:
        return 128;
    case ZIP_EM_AES_192:
        return 192;
    case ZIP_EM_AES_256:
        return 256;
    default:
        return 0;
    }
}

Error listEntries(zip_t* archive, const ExtractionLimits& limits, std::vector<Entry>& entries) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || uint64_t(count) > limits.maxEntries) {
        return "too many entries (" + std::to_string(count) + ")";
    }
    uint64_t total = 0;
    for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
            !(stat.valid & ZIP_STAT_SIZE)) {
            return "entry " + std::to_string(i) + " is unreadable";
        }
        Entry entry{i, stat.name, stat.size, false};
        if (!ResourceExtractor::isSafeEntryName(entry.name)) {
            return "refused entry name \"" + entry.name + "\"";
        }
        if (!isPlainFileOrFolder(archive, i)) {
            return "refused entry \"" + entry.name + "\": not a plain file";
        }
        // Refused here, before anything is written: libzip also leaks what it made when it fails to open one.
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE &&
            !zip_encryption_method_supported(stat.encryption_method, 0)) {
            return "cannot open \"" + entry.name + "\": unsupported encryption";
        }
        entry.directory = entry.name.back() == '/';
        entry.keyBits = aesKeyBits(stat);
        // An empty entry really has a CRC of 0, so libzip's comparison holds for it and no
        // exception is needed.
        entry.withoutCrc = entry.keyBits && (stat.valid & ZIP_STAT_CRC) && stat.crc == 0 && stat.size > 0;
        // An unknown stored size becomes 0, which makes authenticate() refuse the entry at its
        // first byte.
        entry.compressedSize = (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : 0;
        // The stored size is bounded too, because authenticate() holds all of those bytes in
        // memory.
        if (entry.size > limits.maxEntryBytes || entry.compressedSize > limits.maxEntryBytes) {
            return "entry \"" + entry.name + "\" is too large";
        }
        // Each size was bounded just before, so the sum is stopped soon after it passes the limit.
        // With the default limits, eight entries of 256 MiB make exactly 2 GiB and pass; one more
        // byte is refused.
        total += entry.size;
        if (total > limits.maxTotalBytes) {
            return "the archive is too large";
        }
        entries.push_back(std::move(entry));
    }
    return std::nullopt;
}

// write() may take only part of the data, so the loop moves past what was written until nothing is
// left; a call interrupted by a signal is repeated.
Error writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errnoText(errno);
        }
        data += written;
        size -= size_t(written);
    }
    return std::nullopt;
}

// Reads the next chunk of an entry, 0 at its end. An entry without CRC ends in libzip's CRC
// error once all its bytes are read; that is its end.
zip_int64_t readChunk(zip_file_t* file, std::vector<char>& buffer, const Entry& entry, uint64_t done,
                      uint64_t expected) {
    const zip_int64_t got = zip_fread(file, buffer.data(), buffer.size());
    const bool crcError = got < 0 && zip_error_code_zip(zip_file_get_error(file)) == ZIP_ER_CRC;
    // Before the last expected byte the same CRC error stays an error, and so does a CRC error on
    // an entry that has a CRC.
    return crcError && entry.withoutCrc && done == expected ? 0 : got;
}

// Checks an entry's authentication code over its stored bytes. ZIP_FL_ENCRYPTED makes libzip hand
// them out neither decrypted nor decompressed, and they are gathered in full before checkWinZipAes
// judges them together with the password and key size.
Error authenticate(zip_t* archive, const Entry& entry, const std::string& password) {
    EntryFile file(zip_fopen_index(archive, entry.index, ZIP_FL_ENCRYPTED));
    if (!file) {
        return "cannot open \"" + entry.name + "\": " + entryOpenErrorText(archive);
    }
    std::vector<unsigned char> raw;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const zip_int64_t got = readChunk(file.get(), buffer, entry, raw.size(), entry.compressedSize);
        if (got < 0) {
            return "corrupt entry \"" + entry.name +
                   "\": " + zip_error_strerror(zip_file_get_error(file.get()));
        }
        if (got == 0) {
            break;
        }
        if (raw.size() + uint64_t(got) > entry.compressedSize) {
            return "entry \"" + entry.name + "\" is larger than it claims";
        }
        raw.insert(raw.end(), buffer.begin(), buffer.begin() + got);
    }
    switch (checkWinZipAes(password, raw, entry.keyBits)) {
    case AesCheck::Authentic:
        return std::nullopt;
    case AesCheck::WrongPassword:
        return "cannot open \"" + entry.name + "\": wrong password";
    case AesCheck::Corrupt:
        break;
    }
    return "corrupt entry \"" + entry.name + "\": its authentication code does not match";
}

// Copies the decompressed data to fd in chunks of up to 65536 bytes and looks at cancel before
// each one, so a long entry can be stopped midway. The caller still owns file and fd and closes
// both.
Error copyEntry(zip_file_t* file, int fd, const Entry& entry, const std::atomic<bool>* cancel) {
    std::vector<char> buffer(1 << 16);
    uint64_t copied = 0;
    for (;;) {
        if (cancel && cancel->load()) {
            return std::string("cancelled");
        }
        const zip_int64_t got = readChunk(file, buffer, entry, copied, entry.size);
        if (got < 0) {
            return "corrupt entry \"" + entry.name + "\": " + zip_error_strerror(zip_file_get_error(file));
        }
        if (got == 0) {
            break;
        }
        copied += uint64_t(got);
        // listEntries() could judge only the sizes the archive claims. This test makes them
        // binding: data past the claim is refused before it is written.
        if (copied > entry.size) {
            return "entry \"" + entry.name + "\" is larger than it claims";
        }
        if (Error error = writeAll(fd, buffer.data(), size_t(got))) {
            return "cannot write \"" + entry.name + "\": " + *error;
        }
    }
    if (copied != entry.size) {
        return "entry \"" + entry.name + "\" is truncated";
    }
    return std::nullopt;
}

Error makeFolders(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        return "cannot create " + folder.string() + ": " + error.message();
    }
    return std::nullopt;
}

// Writes one entry below root. That the destination stays there rests on the earlier
// isSafeEntryName() check: joining an absolute path would drop root, and a part of .. would climb
// out of it.
Error extractEntry(zip_t* archive, const Entry& entry, const std::string& password, const fs::path& root,
                   const std::atomic<bool>* cancel) {
    const fs::path destination = root / entry.name;
    if (entry.directory) {
        return makeFolders(destination);
    }
    if (Error error = makeFolders(destination.parent_path())) {
        return error;
    }
    if (entry.withoutCrc) {
        if (Error error = authenticate(archive, entry, password)) {
            return error;
        }
    }
    EntryFile file(zip_fopen_index(archive, entry.index, 0));
    if (!file) {
        return "cannot open \"" + entry.name + "\": " + entryOpenErrorText(archive);
    }
    // O_EXCL refuses a path that exists, so a second entry with the same name fails instead of
    // overwriting the first.
    const int fd = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        return "cannot create \"" + entry.name + "\": " + errnoText(errno);
    }
    Error error = copyEntry(file.get(), fd, entry, cancel);
    // Closing can report a write that failed late, so it counts as an error too, but an earlier
    // error is kept as the real cause.
    if (::close(fd) != 0 && !error) {
        error = "cannot write \"" + entry.name + "\": " + errnoText(errno);
    }
    return error;
}

// Puts the new folder at the target's place in one rename; the old folder,
// when there is one, ends up at the new folder's path for removal.
Error swapIntoPlace(const fs::path& fresh, const fs::path& target) {
    if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        return std::nullopt;
    }
    // An exchange needs both paths to exist. On a first run there is no target yet, and a plain
    // rename is enough.
    if (errno == ENOENT) {
        if (::rename(fresh.c_str(), target.c_str()) == 0) {
            return std::nullopt;
        }
        return "cannot move the resources into place: " + errnoText(errno);
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return "cannot move the resources into place: " + errnoText(errno);
    }
    // File systems without an exchange: move the old folder aside first.
    std::string aside = fresh.string();
    // rfind picks the folder's own name even when the cache path holds the same text.
    // Resources.new-a1B2c3 becomes Resources.old-a1B2c3. The prefix must be present, which holds
    // for paths made by TempFolder.
    aside.replace(aside.rfind(kNewPrefix), std::strlen(kNewPrefix), kOldPrefix);
    if (::rename(target.c_str(), aside.c_str()) != 0) {
        return "cannot move the old resources aside: " + errnoText(errno);
    }
    if (::rename(fresh.c_str(), target.c_str()) != 0) {
        // Saved before the old folder is moved back, since that rename may overwrite errno.
        const int code = errno;
        ::rename(aside.c_str(), target.c_str());
        return "cannot move the resources into place: " + errnoText(code);
    }
    ::rename(aside.c_str(), fresh.c_str());
    return std::nullopt;
}

// Owns a new, uniquely named folder in parent and removes whatever is at that path when it goes
// out of scope. path() is empty when the folder could not be made. Copying is barred because each
// copy would remove the same folder.
class TempFolder {
  public:
    explicit TempFolder(const fs::path& parent) {
        std::string pattern = (parent / (std::string(kNewPrefix) + "XXXXXX")).string();
        if (::mkdtemp(pattern.data())) {
            path_ = pattern;
        }
    }
    ~TempFolder() {
        if (!path_.empty()) {
            std::error_code ignored;
            fs::remove_all(path_, ignored);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

} // namespace

ResourceExtractor::ResourceExtractor(fs::path archive, fs::path cacheDir, ExtractionLimits limits)
    : archive_(std::move(archive)), cacheDir_(std::move(cacheDir)), limits_(limits) {}

// Checks the name as a whole, then part by part between slashes. images/a.png passes with the
// parts images and a.png, and images/ passes as a folder, while a//b, ./a and a/../b are refused.
bool ResourceExtractor::isSafeEntryName(std::string_view name) {
    if (name.empty() || name.size() > 1024 || name.front() == '/') {
        return false;
    }
    for (const char c : name) {
        // Backslash and colon act as separators or drive marks on some systems. The cast matters
        // where char is signed: bytes of non-ASCII UTF-8 letters would be negative there and count
        // as control characters.
        if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) {
            return false;
        }
    }
    std::string_view rest = name;
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        if (slash == std::string_view::npos || slash + 1 == rest.size()) {
            break;
        }
        rest.remove_prefix(slash + 1);
    }
    return true;
}

// Removes what a run that was killed before its cleanup left behind. It must run before the new
// TempFolder exists, because that folder has the same prefix and would be removed too; for the
// same reason two runs must not use one cache folder at once.
void ResourceExtractor::removeStaleFolders() const {
    std::error_code error;
    for (const auto& item : fs::directory_iterator(cacheDir_, error)) {
        const std::string name = item.path().filename().string();
        if (name.starts_with(kNewPrefix) || name.starts_with(kOldPrefix)) {
            std::error_code ignored;
            fs::remove_all(item.path(), ignored);
        }
    }
}

ExtractionResult ResourceExtractor::extract(const std::string& password,
                                            const std::atomic<bool>* cancel) const {
    int openError = 0;
    Archive archive(zip_open(archive_.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &openError));
    if (!archive) {
        return failure(archive_.filename().string() + ": " + openErrorText(openError));
    }
    if (!password.empty() && zip_set_default_password(archive.get(), password.c_str()) != 0) {
        return failure(archive_.filename().string() + ": cannot set the password");
    }
    std::vector<Entry> entries;
    if (Error error = listEntries(archive.get(), limits_, entries)) {
        return failure(archive_.filename().string() + ": " + *error);
    }
    if (Error error = makeFolders(cacheDir_)) {
        return failure(*error);
    }
    removeStaleFolders();
    TempFolder fresh(cacheDir_);
    if (fresh.path().empty()) {
        return failure("cannot create a folder in " + cacheDir_.string() + ": " + errnoText(errno));
    }
    for (const Entry& entry : entries) {
        if (Error error = extractEntry(archive.get(), entry, password, fresh.path(), cancel)) {
            return failure(archive_.filename().string() + ": " + *error);
        }
    }
    // Reached only when every entry was written in full. After an exchange the path of fresh holds
    // the old resources, and its destructor removes them.
    if (Error error = swapIntoPlace(fresh.path(), targetFolder())) {
        return failure(*error);
    }
    return {true, "extracted " + std::to_string(entries.size()) + " entries into " + targetFolder().string()};
}

} // namespace host
