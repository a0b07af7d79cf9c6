/*
 * Lists the picture files a studio area needs on entry, by walking the asset manifest, and hands
 * them to the texture cache to decode ahead. Entries of the shared Studio area are included for
 * whichever area is asked for.
 */
#include "studio/EntryPictures.h"

#include "look/LookState.h"
#include "platform/FileUtils.h"
#include "render/TextureCache.h"

namespace studio {

namespace {

// "<atlas>_<n>.png" for n = 0, 1, ... as long as the pages exist.
void addAtlasPages(std::string_view atlas, std::vector<std::string>& out) {
    // "face.plist" gives face_0.png, face_1.png and so on. The first missing number ends the
    // search, so pages after a gap are not found.
    std::string stem(atlas.substr(0, atlas.rfind('.')));
    for (int page = 0;; ++page) {
        std::string name = stem + "_" + std::to_string(page) + ".png";
        if (!bl::FileUtils::instance().isFileExist(name)) {
            return;
        }
        out.push_back(std::move(name));
    }
}

// The value of a look-state variable by its name; 0 (no picture picked) for none.
int pickedNumber(std::string_view variable) {
    if (variable.empty()) {
        return 0;
    }
    for (const auto& [name, value] : look::describeLookState()) {
        if (name == variable) {
            return static_cast<int>(value);
        }
    }
    return 0;
}

} // namespace

std::vector<std::string> entryPictures(assets::Area area) {
    std::vector<std::string> pictures;
    for (const assets::Entry& entry : assets::kEntries) {
        if (entry.area != area && entry.area != assets::Area::Studio) {
            continue;
        }
        if (entry.kind == assets::Kind::Atlas) {
            addAtlasPages(entry.pattern, pictures);
        } else if (entry.kind == assets::Kind::Picture) {
            const int picked = entry.pickedIn == area ? pickedNumber(entry.pickedBy) : 0;
            bool first = true;
            assets::forEachName(entry, [&](const std::string& name, int number, int) {
                // Of a one-at-a-time entry, the first name and the picked one are taken: with
                // names numbered 1 to 5 and 3 picked, that is 1 and 3. Other entries give all
                // their names.
                if (first || !entry.oneAtATime || number == picked) {
                    pictures.push_back(name);
                }
                first = false;
            });
        }
    }
    return pictures;
}

// Call this before buildScreen makes the studio, as buildScreen drops whatever its build did not
// take.
void preloadEntryPictures(assets::Area area) {
    bl::TextureCache::instance().preloadImages(entryPictures(area));
}

} // namespace studio
