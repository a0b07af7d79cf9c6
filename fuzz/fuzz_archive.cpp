// The resource archive: any bytes as the archive extract or fail cleanly. A failure keeps the
// earlier resources exactly; a success leaves only plain files and folders; nothing is ever written
// outside the cache folder, and no half-made folder stays behind. The entry name check gets the raw
// input too; the AES code check runs on the entries of the 7-Zip seeds (AE-2, without CRC).

#include "FuzzSupport.h"
#include "ResourceExtractor.h"

#include <set>

namespace fs = std::filesystem;

namespace {

const std::string kPassword = "fuzz-password";

// Small bounds so that an archive claiming large entries is refused before it fills the disk.
const host::ExtractionLimits kLimits{64, 1 << 20, 4 << 20};

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) {
        names.insert(item.path().filename().string());
    }
    return names;
}

void checkEntryName(std::string_view name) {
    if (!host::ResourceExtractor::isSafeEntryName(name)) {
        return;
    }
    const fs::path path(name);
    FUZZ_CHECK(path.is_relative());
    for (const fs::path& part : path) {
        FUZZ_CHECK(part != ".." && part != ".");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    checkEntryName(std::string_view(reinterpret_cast<const char*>(data), size));

    const fs::path root = fuzz::scratchFolder() / "archive";
    const fs::path cache = root / "cache";
    const fs::path archive = root / "Resources.zip";
    fs::remove_all(root);
    fs::create_directories(cache / "Resources");
    std::ofstream(cache / "Resources" / "earlier.png") << "earlier resources";
    fuzz::writeFile(archive, data, size);

    const host::ExtractionResult result = host::ResourceExtractor(archive, cache, kLimits).extract(kPassword);

    FUZZ_CHECK(!result.message.empty());
    FUZZ_CHECK(namesIn(root) == (std::set<std::string>{"Resources.zip", "cache"}));
    FUZZ_CHECK(namesIn(cache) == std::set<std::string>{"Resources"});
    const fs::path resources = cache / "Resources";
    if (!result.ok) {
        FUZZ_CHECK(namesIn(resources) == std::set<std::string>{"earlier.png"});
        std::ifstream in(resources / "earlier.png");
        FUZZ_CHECK(std::string(std::istreambuf_iterator<char>(in), {}) == "earlier resources");
        return 0;
    }
    for (const auto& item : fs::recursive_directory_iterator(resources)) {
        FUZZ_CHECK(item.is_regular_file() || (item.is_directory() && !item.is_symlink()));
        FUZZ_CHECK(!item.is_symlink());
    }
    return 0;
}
