// The resource archive opens with the password of its settings file, through libzip and through 7z,
// holds every asset but the splash, and refuses a wrong password.

#include "ArtPack.h"
#include "assets/Manifest.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <zip.h>

using namespace arttest;

namespace {

// Looks at the first line only. The result is empty when the file cannot be read or the line does
// not begin with the key; rfind from position 0 matches at the start and nowhere else.
std::string password() {
    std::ifstream in(packDir() / "pack.settings");
    std::string line;
    std::getline(in, line);
    const std::string key = "archive_password=";
    return line.rfind(key, 0) == 0 ? line.substr(key.size()) : std::string();
}

// Owns the archive handle for one test. z stays null when opening fails, so the tests assert on it
// before use. zip_discard closes the archive without writing anything back.
struct Zip {
    zip_t* z = nullptr;
    explicit Zip(const fs::path& path) {
        int error = 0;
        z = zip_open(path.c_str(), ZIP_RDONLY, &error);
    }
    ~Zip() {
        if (z) {
            zip_discard(z);
        }
    }
};

// Reads one entry with the given password; nullopt when it cannot be read.
std::optional<std::vector<uint8_t>> readEntry(zip_t* z, zip_uint64_t index, const std::string& pass) {
    zip_file_t* f = zip_fopen_index_encrypted(z, index, 0, pass.c_str());
    if (!f) {
        return std::nullopt;
    }
    zip_stat_t st;
    zip_stat_index(z, index, 0, &st);
    // The entry's uncompressed size sets the buffer, so a read that fails or ends early differs
    // from it and counts as unreadable.
    std::vector<uint8_t> bytes(st.size);
    const zip_int64_t got = zip_fread(f, bytes.data(), bytes.size());
    zip_fclose(f);
    if (got != static_cast<zip_int64_t>(bytes.size())) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

TEST(Archive, SettingsHoldOneAlphanumericPassword) {
    std::ifstream in(packDir() / "pack.settings");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    // Asserted rather than expected, because the checks below make sense only for a single line.
    ASSERT_EQ(lines.size(), 1u);
    const std::string pass = password();
    ASSERT_EQ(pass.size(), 32u);
    for (const char c : pass) {
        // The cast matters: isalnum is undefined for negative values, which a plain char can hold.
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)));
    }
    EXPECT_TRUE(fs::exists(packDir() / "Default~ipad.png"));
}

TEST(Archive, HoldsEveryAssetButTheSplashEncrypted) {
    Zip zip(packDir() / "Resources.zip");
    ASSERT_NE(zip.z, nullptr);
    std::set<std::string> expected;
    for (const fs::directory_entry& e : fs::directory_iterator(artDir())) {
        expected.insert(e.path().filename().string());
    }
    // The splash stays outside the archive, as a file of its own in the pack folder.
    expected.erase("Default~ipad.png");
    std::set<std::string> found;
    const std::string pass = password();
    const zip_int64_t count = zip_get_num_entries(zip.z, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        ASSERT_EQ(zip_stat_index(zip.z, index, 0, &st), 0);
        const std::string name = st.name;
        EXPECT_EQ(st.encryption_method, ZIP_EM_AES_256) << name;
        // Names must be flat, as each is looked up directly in the art folder below.
        EXPECT_EQ(name.find('/'), std::string::npos) << name;
        found.insert(name);
        const auto bytes = readEntry(zip.z, index, pass);
        ASSERT_TRUE(bytes) << name;
        // Compares the decrypted bytes with the source file, so a picture that was merely
        // re-encoded would fail too.
        EXPECT_EQ(*bytes, readFile(artDir() / name)) << name;
    }
    // Equality of the sets catches both a missing asset and an extra one.
    EXPECT_EQ(found, expected);
}

TEST(Archive, RefusesAWrongPassword) {
    Zip zip(packDir() / "Resources.zip");
    ASSERT_NE(zip.z, nullptr);
    ASSERT_GT(zip_get_num_entries(zip.z, 0), 0);
    std::string wrong = password();
    // Picks a replacement that surely differs: 'a' becomes 'b', and any other character becomes
    // 'a'. The length stays the same.
    wrong[0] = wrong[0] == 'a' ? 'b' : 'a';
    EXPECT_FALSE(readEntry(zip.z, 0, wrong));
    EXPECT_FALSE(readEntry(zip.z, 0, ""));
}

TEST(Archive, OpensWithTheCommonCommandLineTool) {
    // 7z reads the password from its -p switch; its output is discarded so the password is never shown.
    const std::string archive = (packDir() / "Resources.zip").string();
    // The t command tests every entry without extracting it, and an exit code of 0 means that all
    // passed.
    EXPECT_EQ(runQuietly({"7z", "t", "-p" + password(), archive}), 0);
    std::string wrong = password();
    wrong[5] = wrong[5] == 'x' ? 'y' : 'x';
    EXPECT_NE(runQuietly({"7z", "t", "-p" + wrong, archive}), 0);
}
