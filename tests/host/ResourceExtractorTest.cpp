/*
 * Builds zip archives, extracts them into a cache folder and checks both the returned result and
 * what is left on disk. The fixture first plants an earlier Resources folder in the cache, so a
 * failed extraction can be shown to leave it as it was and a good one to replace it whole.
 * Archives come from the zip and 7z programs for compatibility, and from libzip where a test needs
 * exact names, links or damage. Folder listings are compared whole, so a forgotten staging folder
 * or an escaped file fails a test even when the result itself looks right.
 */
#include "ResourceExtractor.h"

#include "ProcessRunner.h"
#include "SmallDisk.h"
#include "TestFolder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <zip.h>

using host::ExtractionLimits;
using host::ResourceExtractor;

namespace {

const std::string kPassword = "Zq8mW2xR5tY7uI9oP1aS3dF4gH6jK0lB";

// One entry to pack. For a symlink, bytes holds the path the link points at, which is how zip
// stores links.
struct CraftedEntry {
    std::string name;
    std::string bytes;
    bool symlink = false;
};

// Writes an archive entry by entry with libzip, names exactly as given.
void craftArchive(const std::filesystem::path& file, const std::vector<CraftedEntry>& entries,
                  const std::string& password = "") {
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // A failed ASSERT returns from this helper alone; the calling test carries on.
    ASSERT_NE(archive, nullptr);
    for (const CraftedEntry& entry : entries) {
        // libzip reads the buffer when the archive is closed, and the final 0 leaves its ownership
        // with the caller, so the entries must stay alive and unchanged until zip_close.
        zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << entry.name;
        if (entry.symlink) {
            // Zip keeps the Unix mode in the upper 16 bits of the external attributes; without
            // S_IFLNK there the entry would be an ordinary small file.
            zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
        }
        if (!password.empty()) {
            zip_file_set_encryption(archive, index, ZIP_EM_AES_256, password.c_str());
        }
    }
    // The file is written by zip_close, so a failed read, encryption or write surfaces here and
    // not in the loop.
    ASSERT_EQ(zip_close(archive), 0);
}

// A source tree like the pack's: flat pictures, a property list, a nested file and binary bytes.
void writeSourceTree(const std::filesystem::path& root) {
    // The explicit length of 12 keeps the zero byte and the three bytes after it; a plain literal
    // would end at the zero.
    writeFile(root / "main_bg.png", std::string("\x89PNG\r\n\x1a\n\0\x01\x02\xff", 12));
    writeFile(root / "MainScreen.plist", "<plist version=\"1.0\"><dict/></plist>\n");
    writeFile(root / "sounds" / "particle.mp3", std::string(70000, '\x5a'));
}

// The archive with one byte of its first entry's stored data flipped (offset counted from the data's start).
std::string withFlippedEntryByte(std::string archive, size_t offset) {
    const auto at = [&](size_t i) { return size_t(static_cast<unsigned char>(archive[i])); };
    const size_t header = archive.find("PK\x03\x04");
    // A local header has 30 fixed bytes, with the name length at offset 26 and the extra field
    // length at 28, both little-endian. With an 11-byte name and no extra field, the data starts
    // 41 bytes after the header's start.
    const size_t data =
        header + 30 + (at(header + 26) | at(header + 27) << 8) + (at(header + 28) | at(header + 29) << 8);
    archive[data + offset] = char(~archive[data + offset]);
    return archive;
}

// The archive with every entry marked as encrypted in the strong form, which nothing here reads.
std::string withStrongEncryption(std::string archive) {
    for (size_t at = archive.find("PK\x01\x02"); at != std::string::npos;
         at = archive.find("PK\x01\x02", at + 4)) {
        // Offset 8 of a central directory record is the low byte of its flags: 0x01 marks the
        // entry as encrypted and 0x40 as strongly encrypted. The entry's data stays as it was.
        archive[at + 8] = char(archive[at + 8] | 0x41);
    }
    return archive;
}

// Gives each test its own folder with a cache that already holds one good extraction.
class ExtractionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        cache = folder / "cache";
        std::filesystem::create_directories(cache);
        // Resources from an earlier good run that a failure must leave alone.
        writeFile(cache / "Resources" / "old.png", "earlier resources");
    }

    // Compares the full listing, so a staging folder left in the cache fails as surely as a
    // changed or missing old.png.
    void expectOldResourcesUntouched() {
        EXPECT_EQ(listTree(cache), (std::vector<std::string>{"Resources", "Resources/old.png"}));
        EXPECT_EQ(readFile(cache / "Resources" / "old.png"), "earlier resources");
    }

    TestFolder folder;
    std::filesystem::path cache;
};

} // namespace

TEST_F(ExtractionTest, ExtractsArchivesMadeByCommonTools) {
    struct Tool {
        const char* name;
        std::vector<std::string> command;
    };
    const std::string archive = (folder / "Resources.zip").string();
    // Both tools run inside the source folder and pack ".", which keeps entry names relative to
    // it. The archive lies outside that folder, so it cannot pack itself.
    const std::vector<Tool> tools = {
        {"zip with a password", {"zip", "-q", "-r", "-P", kPassword, archive, "."}},
        {"7z with AES-256",
         {"7z", "a", "-bd", "-bso0", "-tzip", "-mem=AES256", "-p" + kPassword, archive, "."}},
    };
    const std::filesystem::path source = folder / "source";
    writeSourceTree(source);
    for (const Tool& tool : tools) {
        SCOPED_TRACE(tool.name);
        // Both tools add to an archive that exists, and the round before leaves a damaged one
        // under this name.
        std::filesystem::remove(archive);
        // A tool that is not installed shows up here as status 127 from runProgram.
        ASSERT_EQ(runProgram(tool.command, source), 0);

        const auto result = ResourceExtractor(archive, cache).extract(kPassword);

        ASSERT_TRUE(result.ok) << result.message;
        // The exact listing also proves that old.png, or the round before's files, were replaced
        // and not merged with.
        EXPECT_EQ(listTree(cache), (std::vector<std::string>{"Resources", "Resources/MainScreen.plist",
                                                             "Resources/main_bg.png", "Resources/sounds",
                                                             "Resources/sounds/particle.mp3"}));
        for (const char* name : {"main_bg.png", "MainScreen.plist", "sounds/particle.mp3"}) {
            EXPECT_EQ(readFile(cache / "Resources" / name), readFile(source / name)) << name;
        }

        // The extraction just made now plays the part of the earlier resources: neither a wrong
        // password nor damaged data may disturb it.
        const std::string good = readFile(cache / "Resources" / "MainScreen.plist");
        EXPECT_FALSE(ResourceExtractor(archive, cache).extract("wrong-password").ok);
        // Offset 20 lies past the 12-byte header of traditional zip encryption and past the 18
        // bytes of salt and password check that open AES-256 data. In a file's entry the flip
        // therefore hits ciphertext, and the correct password is still accepted before the damage
        // is found.
        writeFile(archive, withFlippedEntryByte(readFile(archive), 20));
        EXPECT_FALSE(ResourceExtractor(archive, cache).extract(kPassword).ok);
        EXPECT_EQ(readFile(cache / "Resources" / "MainScreen.plist"), good);
    }
}

TEST_F(ExtractionTest, ExtractsTheArtPacksArchiveWithItsSetting) {
    const std::filesystem::path pack = std::filesystem::path(BRISOLANE_BINARY_DIR) / "pack";
    if (!std::filesystem::exists(pack / "Resources.zip")) {
        GTEST_SKIP() << "no art pack in this build";
    }
    std::string password;
    std::ifstream settings(pack / "pack.settings");
    for (std::string line; std::getline(settings, line);) {
        // Splits at the first '=', so a password may contain more of them: "archive_password=a=b"
        // gives "a=b". If the setting is repeated, the last one counts.
        if (line.starts_with("archive_password=")) {
            password = line.substr(line.find('=') + 1);
        }
    }
    // A missing setting leaves the password empty and stops the test here, before it could look
    // like an extraction error.
    ASSERT_EQ(password.size(), 32u);

    const auto result = ResourceExtractor(pack / "Resources.zip", cache).extract(password);

    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_FALSE(std::filesystem::exists(cache / "Resources" / "old.png"));
    EXPECT_GT(listTree(cache / "Resources").size(), 10u);
}

TEST_F(ExtractionTest, ReplacesTheEarlierResourcesWhole) {
    const auto archive = folder / "Resources.zip";
    craftArchive(archive, {{"new.png", "fresh"}}, kPassword);
    // A staging folder from an interrupted run must be cleared by the next good one; the full
    // listing below would show it.
    writeFile(cache / "Resources.new-leftover" / "half.png", "from a run that died");

    const auto result = ResourceExtractor(archive, cache).extract(kPassword);

    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(listTree(cache), (std::vector<std::string>{"Resources", "Resources/new.png"}));
    EXPECT_EQ(readFile(cache / "Resources" / "new.png"), "fresh");
}

TEST_F(ExtractionTest, WrongPasswordFailsAndKeepsTheEarlierResources) {
    const auto archive = folder / "Resources.zip";
    craftArchive(archive, {{"a.png", "aaaa"}, {"b.png", "bbbb"}}, kPassword);

    const auto result = ResourceExtractor(archive, cache).extract("not-the-password");

    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("wrong password"), std::string::npos) << result.message;
    // The message may be shown or logged, so it must not repeat the password that was tried.
    EXPECT_EQ(result.message.find("not-the-password"), std::string::npos);
    expectOldResourcesUntouched();
}

TEST_F(ExtractionTest, BrokenArchivesFailAndKeepTheEarlierResources) {
    const auto good = folder / "good.zip";
    craftArchive(good, {{"a.png", std::string(5000, 'a')}, {"b.png", std::string(5000, 'b')}}, kPassword);
    const std::string bytes = readFile(good);
    std::string flipped = bytes;
    // Damages every seventh byte from 100 on: 100, 107, 114 and so forth. Repeated letters
    // compress well, so the archive can be far shorter than 4000 bytes and the size check keeps
    // the loop inside it.
    for (size_t i = 100; i < 4000 && i < flipped.size(); i += 7) {
        flipped[i] = char(~flipped[i]);
    }
    const auto plain = folder / "plain.zip";
    craftArchive(plain, {{"a.png", "aaaa"}});
    struct Case {
        const char* name;
        std::optional<std::string> bytes; // nothing: no file at all
    };
    // The first case takes an unencrypted archive and sets its encryption flags, so the extractor
    // has to give up on the method, not on the password.
    const std::vector<Case> cases = {
        {"unsupported encryption", withStrongEncryption(readFile(plain))},
        {"missing", std::nullopt},
        {"empty", std::string()},
        {"truncated", bytes.substr(0, bytes.size() / 2)},
        {"corrupt data", flipped},
        {"not an archive", std::string(3000, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto archive = folder / "broken.zip";
        // All cases share one path, so the "missing" case has no file only if the one before it is
        // removed.
        std::filesystem::remove(archive);
        // An empty string still creates a file of zero bytes, which is a different case from no
        // file at all.
        if (c.bytes) {
            writeFile(archive, *c.bytes);
        }

        const auto result = ResourceExtractor(archive, cache).extract(kPassword);

        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.message.empty());
        expectOldResourcesUntouched();
    }
}

TEST_F(ExtractionTest, HostileEntriesAreRefusedAndNothingIsWrittenOutside) {
    const std::string outside = (folder / "escaped.txt").string();
    // Covers climbing out directly and after a subfolder, an absolute path, a backslash, a drive
    // letter and a leading "./". The link would sit in cache/Resources, from where
    // "../../escaped.txt" leads to the test folder itself.
    const std::vector<CraftedEntry> hostile = {
        {"../escaped.txt", "x"},   {"sub/../../escaped.txt", "x"}, {outside, "x"},
        {"..\\escaped.txt", "x"},  {"C:/escaped.txt", "x"},        {"link", "../../escaped.txt", true},
        {"./../escaped.txt", "x"},
    };
    for (const CraftedEntry& entry : hostile) {
        SCOPED_TRACE(entry.name);
        const auto archive = folder / "hostile.zip";
        // The bad entry sits between two good ones, so fine.png may already be extracted when the
        // refusal comes and has to be discarded with the rest.
        craftArchive(archive, {{"fine.png", "fine"}, entry, {"after.png", "after"}});

        const auto result = ResourceExtractor(archive, cache).extract("");

        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.message.find("refused"), std::string::npos) << result.message;
        expectOldResourcesUntouched();
        // Lists the whole test folder and not just the cache, because the names aim at different
        // levels: some would land in the cache beside Resources, others beside the cache.
        EXPECT_EQ(
            listTree(folder.path()),
            (std::vector<std::string>{"cache", "cache/Resources", "cache/Resources/old.png", "hostile.zip"}));
    }
}

TEST(EntryNames, OnlyRelativeNamesInsideTheFolderAreSafe) {
    // Dots are harmless inside a longer name such as "..a" or "a..b.png", and a single trailing
    // slash marks a folder.
    for (const char* name : {"a.png", "sub/a.png", "sub/", "a..b.png", "..a", "deep/er/x.plist"}) {
        EXPECT_TRUE(ResourceExtractor::isSafeEntryName(name)) << name;
    }
    // Empty, "." and ".." parts are refused even where the path would stay inside, as "a/../b"
    // does. Backslashes, colons and control characters are refused wherever they stand.
    for (const char* name :
         {"", "/abs", "..", "../a", "a/..", "a/../b", ".", "./a", "a//b", "a\\b", "c:x", "a\nb", "sub//"}) {
        EXPECT_FALSE(ResourceExtractor::isSafeEntryName(name)) << name;
    }
}

TEST_F(ExtractionTest, ArchivesPastTheLimitsAreRefused) {
    const auto archive = folder / "big.zip";
    struct Case {
        const char* name;
        std::vector<CraftedEntry> entries;
        ExtractionLimits limits;
    };
    // The limits are entry count, bytes per entry and bytes in total, and each case breaks one
    // alone. In the last, 800 bytes pass the limit of 1000 per entry, but two of them make 1600
    // against a total of 1000.
    const std::vector<Case> cases = {
        {"too many entries", {{"a", "1"}, {"b", "2"}, {"c", "3"}}, {2, 1000, 1000}},
        {"one entry too large", {{"a", std::string(2000, 'a')}}, {10, 1000, 100000}},
        {"too large in total",
         {{"a", std::string(800, 'a')}, {"b", std::string(800, 'b')}},
         {10, 1000, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        craftArchive(archive, c.entries);

        const auto result = ResourceExtractor(archive, cache, c.limits).extract("");

        EXPECT_FALSE(result.ok);
        expectOldResourcesUntouched();
    }
}

TEST_F(ExtractionTest, AFullDiskFailsAndKeepsTheEarlierResources) {
    const auto archive = folder / "Resources.zip";
    craftArchive(archive, {{"small.png", "small"}, {"large.png", std::string(200000, 'L')}}, kPassword);
    // A file size limit makes writes fail past 64 KiB, as a full disk would.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process; ignored, it lets the write return an error that the
    // extractor can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowers the soft limit alone, since an unprivileged process can raise that again up to the
    // hard limit.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    const auto result = ResourceExtractor(archive, cache).extract(kPassword);

    // Restored before the checks, so that neither their output nor later tests run under the
    // limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(result.ok);
    // small.png fits under the limit, so the message has to name the second entry, the one that
    // failed.
    EXPECT_NE(result.message.find("cannot write \"large.png\""), std::string::npos) << result.message;
    expectOldResourcesUntouched();
}

TEST_F(ExtractionTest, ExtractionIntoAFullDiskFailsAndLeavesNoHalfMadeFolder) {
    const auto archive = folder / "Resources.zip";
    craftArchive(archive, {{"small.png", "small"}, {"large.png", std::string(300000, 'L')}}, kPassword);
    // The small disk takes the cache's place, so the fixture's files go first and old.png is
    // written again once it is mounted.
    std::filesystem::remove_all(cache);
    SmallDisk disk(cache, 128 * 1024);
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.why();
    }
    writeFile(cache / "Resources" / "old.png", "earlier resources");

    // The disk holds 131072 bytes and large.png alone needs 300000, so space runs out midway
    // through extraction.
    const auto result = ResourceExtractor(archive, cache).extract(kPassword);

    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("No space left on device"), std::string::npos) << result.message;
    expectOldResourcesUntouched();
}

TEST_F(ExtractionTest, LinksOutOfTheCacheAreReplacedAndWhatTheyPointAtIsKept) {
    const auto archive = folder / "Resources.zip";
    craftArchive(archive, {{"new.png", "fresh"}}, kPassword);
    writeFile(folder / "outside" / "precious.png", "not the game's");
    std::filesystem::remove_all(cache / "Resources");
    // Covers the live folder and the leftover names of both kinds, new and old. Cleaning up must
    // remove the links themselves; following one would empty the outside folder.
    for (const char* name : {"Resources", "Resources.new-stale", "Resources.old-stale"}) {
        std::filesystem::create_directory_symlink(folder / "outside", cache / name);
    }

    const auto result = ResourceExtractor(archive, cache).extract(kPassword);

    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_FALSE(std::filesystem::is_symlink(cache / "Resources"));
    EXPECT_EQ(listTree(cache), (std::vector<std::string>{"Resources", "Resources/new.png"}));
    EXPECT_EQ(listTree(folder / "outside"), std::vector<std::string>{"precious.png"});
    EXPECT_EQ(readFile(folder / "outside" / "precious.png"), "not the game's");
}

TEST_F(ExtractionTest, CancellingStopsAsAFailure) {
    const auto archive = folder / "Resources.zip";
    craftArchive(archive, {{"a.png", "aaaa"}});
    // Set before extraction starts. The archive is good, so the cancel flag is the one reason left
    // for a failure.
    std::atomic<bool> cancel{true};

    const auto result = ResourceExtractor(archive, cache).extract("", &cancel);

    EXPECT_FALSE(result.ok);
    expectOldResourcesUntouched();
}
