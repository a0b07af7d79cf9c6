// The gallery's name scanning: the input is a list of file names, one a line, already in the
// gallery. A save must add one new numbered file past every number there, or fail, and must leave
// every earlier file as it was.

#include "FuzzSupport.h"
#include "Gallery.h"

#include <map>
#include <string_view>

namespace fs = std::filesystem;

namespace {

const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(16, '\x11') + "\xFF\xD9";

bool usableFileName(std::string_view name) {
    // The explicit length 2 keeps the zero byte in the set of refused characters; a plain literal
    // would end before it. The dot names mean folders, not files.
    return !name.empty() && name != "." && name != ".." && name.size() < 200 &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::map<std::string, std::string> contents(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& item : fs::directory_iterator(folder)) {
        std::ifstream in(item.path(), std::ios::binary);
        files[item.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path gallery = fuzz::scratchFolder() / "gallery";
    const fs::path picture = fuzz::scratchFolder() / "my_image.jpg";
    // Files saved for the previous input would otherwise count as earlier ones. The picture lies
    // outside this folder, so it is not counted either.
    fs::remove_all(gallery);
    fs::create_directories(gallery);
    fuzz::writeFile(picture, reinterpret_cast<const uint8_t*>(kJpeg.data()), kJpeg.size());

    std::string_view text(reinterpret_cast<const char*>(data), size);
    int64_t highest = 0;
    for (int lines = 0; !text.empty() && lines < 16; ++lines) {
        const std::string_view name = text.substr(0, text.find('\n'));
        // The last line may lack a newline: with "b" left, name.size() + 1 is 2 but only 1
        // character can be removed.
        text.remove_prefix(std::min(text.size(), name.size() + 1));
        const std::optional<int> number = host::Gallery::numberOf(name);
        // Checked before the name filter, so numberOf also meets names that cannot become files.
        FUZZ_CHECK(!number || *number >= 0);
        if (!usableFileName(name)) {
            continue;
        }
        // Only names that become files raise the number the save has to pass.
        highest = std::max<int64_t>(highest, number.value_or(0));
        std::ofstream(gallery / std::string(name)) << "kept " << name;
    }
    const auto before = contents(gallery);

    const host::GalleryResult result = host::Gallery(gallery).add(picture);
    auto after = contents(gallery);
    FUZZ_CHECK(result.ok == (after.size() == before.size() + 1));
    FUZZ_CHECK(!result.message.empty());
    if (result.ok) {
        const std::string name = result.file.filename().string();
        FUZZ_CHECK(!before.count(name) && after[name] == kJpeg);
        // A new name without a number yields -1 and fails, since highest is at least 0.
        FUZZ_CHECK(host::Gallery::numberOf(name).value_or(-1) > highest);
        after.erase(name);
    } else {
        // Failure is accepted only when the largest number is taken, as no int lies above it.
        FUZZ_CHECK(highest == INT32_MAX);
    }
    // The new file has been erased from the map by now, so one comparison covers both outcomes:
    // earlier names and bytes are unchanged.
    FUZZ_CHECK(after == before);
    return 0;
}
