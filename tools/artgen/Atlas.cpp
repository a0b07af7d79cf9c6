/*
 * Cuts pictures down to their visible part, packs the results onto pages and describes those pages
 * as a property list. trimFrame makes the frames, packFrames sorts pointers to them and lets a
 * Skyline find each a spot, and compose and atlasPlist turn finished pages into pixels and XML.
 * Pages point into the caller's frame vector, so it must stay alive and unresized until both have
 * run.
 */
#include "Atlas.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace artgen {

Frame trimFrame(std::string name, const Image& full, int padding) {
    Bounds b = opaqueBounds(full);
    if (b.empty()) {
        // A picture without opaque pixels becomes one pixel at the origin, so that its frame still
        // has a size. With padding 2 this grows to 3 x 3 in a large enough picture, since the left
        // and top stop at 0.
        b = {0, 0, 1, 1};
    }
    const int x0 = std::max(0, b.x - padding), y0 = std::max(0, b.y - padding);
    const int x1 = std::min(full.width, b.x + b.w + padding), y1 = std::min(full.height, b.y + b.h + padding);
    Frame f;
    f.name = std::move(name);
    f.pixels = crop(full, {x0, y0, x1 - x0, y1 - y0});
    f.trimX = x0;
    f.trimY = y0;
    f.originalWidth = full.width;
    f.originalHeight = full.height;
    return f;
}

Image Page::compose() const {
    Image page;
    page.width = width;
    page.height = height;
    page.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    for (const PlacedFrame& p : frames) {
        const Image& src = p.frame->pixels;
        for (int y = 0; y < src.height; ++y) {
            // Rows are copied as they are, alpha included, without blending or bounds checks. This
            // relies on the packer keeping frames apart and inside the page.
            std::copy_n(src.rgba.data() + static_cast<size_t>(y) * src.width * 4, src.width * 4,
                        page.rgba.data() + (static_cast<size_t>(p.y + y) * width + p.x) * 4);
        }
    }
    return page;
}

namespace {

// Bottom-left skyline packing (y grows downwards).
class Skyline {
  public:
    // Starts as one segment at height 0 across the page. Segments stay sorted by x and cover the
    // width without gaps, which place and insert both rely on.
    Skyline(int width, int height) : width_(width), height_(height), segments_{{0, 0, width}} {}

    // Tries the left edge of each segment and takes the smallest y, the leftmost on a tie. On a
    // 256 wide page a 100 x 50 frame goes to (0, 0); a 100 x 40 frame after it would rest at y 50
    // there but at 0 from x = 100, so it lands at (100, 0). If nothing fits, the skyline and the
    // outputs stay unchanged.
    bool place(int w, int h, int& outX, int& outY) {
        int bestY = std::numeric_limits<int>::max(), bestX = 0;
        size_t bestIndex = segments_.size();
        for (size_t i = 0; i < segments_.size(); ++i) {
            const int x = segments_[i].x;
            if (x + w > width_) {
                break;
            }
            int y = 0, remaining = w;
            for (size_t j = i; j < segments_.size() && remaining > 0; ++j) {
                // The frame rests on the deepest-reaching segment under its width; any gap above
                // it is lost to later frames.
                y = std::max(y, segments_[j].y);
                remaining -= segments_[j].width;
            }
            if (y + h <= height_ && (y < bestY || (y == bestY && x < bestX))) {
                bestY = y;
                bestX = x;
                bestIndex = i;
            }
        }
        if (bestIndex == segments_.size()) {
            return false;
        }
        insert(bestX, bestY + h, w);
        outX = bestX;
        outY = bestY;
        return true;
    }

  private:
    struct Segment {
        int x, y, width;
    };

    // Replaces the skyline from x to x + w by one segment at y and keeps what sticks out of old
    // segments on either side. Putting x 0, y 50, w 100 into {0, 0, 256} gives {0, 50, 100} and
    // {100, 0, 156}.
    void insert(int x, int y, int w) {
        std::vector<Segment> next;
        for (const Segment& s : segments_) {
            const int s0 = s.x, s1 = s.x + s.width;
            if (s1 <= x || s0 >= x + w) {
                next.push_back(s);
                continue;
            }
            if (s0 < x) {
                next.push_back({s0, s.y, x - s0});
            }
            if (s1 > x + w) {
                next.push_back({x + w, s.y, s1 - (x + w)});
            }
        }
        next.push_back({x, y, w});
        std::sort(next.begin(), next.end(), [](const Segment& a, const Segment& b) { return a.x < b.x; });
        // Merge neighbours of equal height.
        segments_.clear();
        for (const Segment& s : next) {
            if (!segments_.empty() && segments_.back().y == s.y &&
                segments_.back().x + segments_.back().width == s.x) {
                segments_.back().width += s.width;
            } else {
                segments_.push_back(s);
            }
        }
    }

    int width_, height_;
    std::vector<Segment> segments_;
};

// Packs as many of `order` as fit into a page of w x h; returns the indices left over.
std::vector<const Frame*> fill(Page& page, const std::vector<const Frame*>& order) {
    Skyline sky(page.width, page.height);
    std::vector<const Frame*> rest;
    for (const Frame* f : order) {
        int x = 0, y = 0;
        if (sky.place(f->pixels.width, f->pixels.height, x, y)) {
            page.frames.push_back({f, x, y});
        } else {
            // Leftovers keep their order, so the next page needs no new sort.
            rest.push_back(f);
        }
    }
    return rest;
}

} // namespace

std::vector<Page> packFrames(const std::vector<Frame>& frames, int maxSide) {
    std::vector<const Frame*> order;
    for (const Frame& f : frames) {
        // A frame that passes fits an empty page, so each full page below takes at least one and
        // the loop ends.
        if (f.pixels.width > maxSide || f.pixels.height > maxSide) {
            throw std::runtime_error("frame " + f.name + " is larger than an atlas page");
        }
        order.push_back(&f);
    }
    // Tall frames go first, which suits a skyline; the name settles ties, so distinct names give a
    // repeatable layout.
    std::sort(order.begin(), order.end(), [](const Frame* a, const Frame* b) {
        if (a->pixels.height != b->pixels.height) {
            return a->pixels.height > b->pixels.height;
        }
        if (a->pixels.width != b->pixels.width) {
            return a->pixels.width > b->pixels.width;
        }
        return a->name < b->name;
    });
    std::vector<Page> pages;
    while (!order.empty()) {
        // The smallest power-of-two page that takes everything left, else a full page.
        Page chosen;
        bool all = false;
        // Sizes are tried by growing area, 256 x 256, 512 x 256, 512 x 512, 1024 x 512 and so on,
        // so the first that holds everything is the smallest. Each trial packs from scratch. With
        // maxSide below 256 no size is tried and the full page is used.
        for (int w = 256; w <= maxSide && !all; w *= 2) {
            for (int h = std::max(256, w / 2); h <= w && !all; h *= 2) {
                Page trial{w, h, {}};
                if (fill(trial, order).empty()) {
                    chosen = trial;
                    all = true;
                }
            }
        }
        if (all) {
            pages.push_back(chosen);
            break;
        }
        Page full{maxSide, maxSide, {}};
        order = fill(full, order);
        pages.push_back(full);
    }
    return pages;
}

static std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string atlasPlist(const std::vector<Page>& pages, const std::string& stem) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n<dict>\n  <key>pages</key>\n  <array>\n";
    const auto integer = [&](const char* key, int v) {
        out += "          <key>" + std::string(key) + "</key><integer>" + std::to_string(v) + "</integer>\n";
    };
    for (size_t i = 0; i < pages.size(); ++i) {
        const Page& p = pages[i];
        out += "    <dict>\n      <key>texture</key><string>" + stem + "_" + std::to_string(i) +
               ".png</string>\n";
        out += "      <key>width</key><integer>" + std::to_string(p.width) + "</integer>\n";
        out += "      <key>height</key><integer>" + std::to_string(p.height) + "</integer>\n";
        out += "      <key>frames</key>\n      <dict>\n";
        // Sorting a copy by name leaves the page in its packing order.
        std::vector<PlacedFrame> sorted = p.frames;
        std::sort(sorted.begin(), sorted.end(),
                  [](const PlacedFrame& a, const PlacedFrame& b) { return a.frame->name < b.frame->name; });
        for (const PlacedFrame& f : sorted) {
            out += "        <key>" + xmlEscaped(f.frame->name) + "</key>\n        <dict>\n";
            integer("x", f.x);
            integer("y", f.y);
            integer("w", f.frame->pixels.width);
            integer("h", f.frame->pixels.height);
            out += "          <key>rotated</key><false/>\n";
            integer("trimX", f.frame->trimX);
            integer("trimY", f.frame->trimY);
            integer("originalWidth", f.frame->originalWidth);
            integer("originalHeight", f.frame->originalHeight);
            out += "        </dict>\n";
        }
        out += "      </dict>\n    </dict>\n";
    }
    out += "  </array>\n</dict>\n</plist>\n";
    return out;
}

} // namespace artgen
