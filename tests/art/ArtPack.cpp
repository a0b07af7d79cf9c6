/*
 * Helpers that read and measure art for the tests. loadPng decodes a file to RGBA, loadAtlas reads
 * where each frame lies on its page, and reconstruct joins the two to give a frame back at its
 * original size. opaqueExtent and opaqueNear then examine a picture's alpha, with y counted
 * upwards from the bottom although rows are stored from the top. runQuietly stands apart and runs
 * a command for its exit code.
 */
#include "ArtPack.h"

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <png.h>
#include <pugixml.hpp>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves it to the program to declare this variable; runQuietly passes it on so that the
// child inherits the environment.
extern char** environ;

namespace arttest {

// A file that cannot be opened gives an empty result, just like an empty file; loadPng treats both
// as failure.
std::vector<uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<Picture> loadPng(const fs::path& path) {
    const std::vector<uint8_t> bytes = readFile(path);
    png_image image{};
    // libpng's simplified reader requires a zeroed structure with the version filled in before the
    // first call.
    image.version = PNG_IMAGE_VERSION;
    if (bytes.empty() || !png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return std::nullopt;
    }
    // Has to be set before the size is computed and the pixels are read: libpng converts to this
    // format, and PNG_IMAGE_SIZE depends on it. At 4 bytes a pixel, a 10 by 10 picture takes 400
    // bytes.
    image.format = PNG_FORMAT_RGBA;
    Picture p;
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    p.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return p;
}

std::optional<AtlasInfo> loadAtlas(const fs::path& plist) {
    pugi::xml_document doc;
    if (!doc.load_file(plist.c_str())) {
        return std::nullopt;
    }
    const pugi::xml_node root = doc.child("plist").child("dict");
    // Only a plist whose first key is "pages" is accepted as an atlas.
    if (std::string(root.child_value("key")) != "pages") {
        return std::nullopt;
    }
    AtlasInfo atlas;
    for (const pugi::xml_node page : root.child("array").children("dict")) {
        AtlasInfo::PageInfo info;
        // A plist dictionary is a flat run of keys, each followed by its value, so the value is
        // the key's next sibling and the loop steps from key to key.
        for (pugi::xml_node key = page.child("key"); key; key = key.next_sibling("key")) {
            const std::string k = key.child_value();
            const pugi::xml_node value = key.next_sibling();
            if (k == "texture") {
                info.texture = value.child_value();
            } else if (k == "width") {
                info.width = value.text().as_int();
            } else if (k == "height") {
                info.height = value.text().as_int();
            } else if (k == "frames") {
                for (pugi::xml_node name = value.child("key"); name; name = name.next_sibling("key")) {
                    FrameInfo f;
                    // Copied from the page read so far, so a page's texture key has to come before
                    // its frames.
                    f.page = info.texture;
                    const pugi::xml_node dict = name.next_sibling("dict");
                    for (pugi::xml_node fk = dict.child("key"); fk; fk = fk.next_sibling("key")) {
                        const std::string field = fk.child_value();
                        const pugi::xml_node v = fk.next_sibling();
                        const int n = v.text().as_int();
                        if (field == "x") {
                            f.x = n;
                        } else if (field == "y") {
                            f.y = n;
                        } else if (field == "w") {
                            f.w = n;
                        } else if (field == "h") {
                            f.h = n;
                        } else if (field == "rotated") {
                            // A plist boolean is an empty element named true or false, so the
                            // answer is in the element's name and not in its text.
                            f.rotated = std::string(v.name()) == "true";
                        } else if (field == "trimX") {
                            f.trimX = n;
                        } else if (field == "trimY") {
                            f.trimY = n;
                        } else if (field == "originalWidth") {
                            f.originalWidth = n;
                        } else if (field == "originalHeight") {
                            f.originalHeight = n;
                        }
                    }
                    // Frames of all pages share one map, so a name that occurs again replaces the
                    // earlier frame.
                    atlas.frames[name.child_value()] = f;
                }
            }
        }
        atlas.pages.push_back(info);
    }
    return atlas;
}

Picture reconstruct(const AtlasInfo& atlas, const std::string& frame, const fs::path& dir) {
    // An unknown frame name throws std::out_of_range.
    const FrameInfo& f = atlas.frames.at(frame);
    // Keyed by full path and kept until the program ends, so a page changed on disk after its
    // first use is not read again.
    static std::map<std::string, Picture> pages; // the tests reuse pages a lot
    auto it = pages.find((dir / f.page).string());
    if (it == pages.end()) {
        it = pages.emplace((dir / f.page).string(), loadPng(dir / f.page).value_or(Picture{})).first;
    }
    const Picture& page = it->second;
    Picture out;
    out.width = f.originalWidth;
    out.height = f.originalHeight;
    // Starts fully transparent, which is what the trimmed border keeps.
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    for (int y = 0; y < f.h; ++y) {
        for (int x = 0; x < f.w; ++x) {
            // Byte offset of the pixel, 4 bytes each. For a frame at 10, 2 on a page 100 wide, the
            // first pixel is at (2 * 100 + 10) * 4 = 840.
            const size_t src = (static_cast<size_t>(f.y + y) * page.width + f.x + x) * 4;
            const size_t dst = (static_cast<size_t>(f.trimY + y) * out.width + f.trimX + x) * 4;
            std::copy_n(page.rgba.data() + src, 4, out.rgba.data() + dst);
        }
    }
    return out;
}

Extent opaqueExtent(const Picture& p) {
    // The bounds start inside out, so the first pixel that counts sets all four; a maxX still at
    // -1 means that none did.
    int minX = p.width, minY = p.height, maxX = -1, maxY = -1;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (p.alpha(x, y) > 16) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < 0) {
        return {};
    }
    // Flips the rows and makes the far edges exclusive. In a picture 10 high, columns 3 to 4 and
    // rows 2 to 5 give 3, 4, 5, 8.
    return {double(minX), double(p.height - 1 - maxY), double(maxX + 1), double(p.height - minY)};
}

bool opaqueNear(const Picture& p, double x, double y, double radius) {
    // Rounded up so that the square searched covers the whole circle: a radius of 2.5 searches 3
    // pixels each way, and the distance test drops the corners.
    const int r = static_cast<int>(std::ceil(radius));
    // y counts from the bottom, so in a picture 10 high y = 0 is row 9.
    const int cx = static_cast<int>(std::lround(x)), cy = p.height - 1 - static_cast<int>(std::lround(y));
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            const int px = cx + dx, py = cy + dy;
            // The bounds are tested before alpha is read, so a point near or beyond the edge never
            // reads outside the picture.
            if (dx * dx + dy * dy <= radius * radius && px >= 0 && py >= 0 && px < p.width && py < p.height &&
                p.alpha(px, py) > 64) {
                return true;
            }
        }
    }
    return false;
}

// Returns the command's exit code, or -1 when it could not be started or did not exit normally. No
// shell is involved, so arguments reach the command unchanged, spaces included.
int runQuietly(const std::vector<std::string>& argv) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) {
        // The pointers refer to argv's own strings, which stay alive throughout the call. The
        // spawn interface wants non-const pointers and a null one at the end.
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        return -1;
    }
    int status = 0;
    // Waits for the child to end, which also keeps it from lingering as a zombie.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace arttest
