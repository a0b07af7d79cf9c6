/*
 * Finds a font file through fontconfig, opens it with SDL_ttf and draws lines of its text into a
 * pixel buffer. fileFor turns a family name into a path, open turns that path and a size into a
 * shared FontFace, and width and drawLine then work on its handle. Both lookups keep their results
 * in static maps without a lock, so they must run on one thread at a time.
 */
#include "render/FontFace.h"

#include "base/Log.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <fontconfig/fontconfig.h>
#include <map>
#include <utility>

namespace bl {

namespace {

TTF_Font* ttf(void* handle) {
    return static_cast<TTF_Font*>(handle);
}

} // namespace

// The font file fontconfig picks for a family name, cached by name.
std::string FontFace::fileFor(const std::string& family) {
    static std::map<std::string, std::string> files;
    if (auto it = files.find(family); it != files.end()) {
        return it->second;
    }
    std::string path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (pattern) {
        // The pattern has to go through both substitutions before matching; they bring in the
        // configured aliases and fill in what the name leaves open.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcChar8* file = nullptr;
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            // file points into match, so the path is copied before match is destroyed.
            path = reinterpret_cast<const char*>(file);
        }
        if (match) {
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    if (path.empty()) {
        logf(LogLevel::Error, "no font found for '%s'", family.c_str());
    }
    // An empty path is stored too, so a family without a font logs its error once.
    files[family] = path;
    return path;
}

const FontFace* FontFace::open(const std::string& file, int size) {
    static auto& fonts = *new std::map<std::pair<std::string, int>, FontFace*>;
    auto key = std::make_pair(file, size);
    if (auto it = fonts.find(key); it != fonts.end()) {
        return it->second;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        logf(LogLevel::Error, "cannot start the font renderer: %s", TTF_GetError());
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (!font) {
        logf(LogLevel::Error, "cannot open font %s: %s", file.c_str(), TTF_GetError());
    }
    // A font that fails to open is cached as null and not tried again; a failed TTF_Init returned
    // earlier and is retried on the next call.
    FontFace* face = font ? new FontFace(file, size, font) : nullptr;
    fonts[key] = face;
    return face;
}

int FontFace::lineSkip() const {
    return TTF_FontLineSkip(ttf(handle_));
}

int FontFace::width(const std::string& text) const {
    int w = 0, h = 0;
    return TTF_SizeUTF8(ttf(handle_), text.c_str(), &w, &h) == 0 ? w : 0;
}

void FontFace::drawLine(const std::string& text, std::vector<uint8_t>& pixels, int width, int height,
                        int left, int top) const {
    SDL_Surface* line = TTF_RenderUTF8_Blended(ttf(handle_), text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!line) {
        return;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(line);
    if (!argb) {
        return;
    }
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        int ty = top + y;
        if (ty < 0 || ty >= height) {
            continue;
        }
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            int tx = left + x;
            if (tx < 0 || tx >= width) {
                continue;
            }
            auto a = static_cast<uint8_t>(row[x] >> 24);
            uint8_t* out = &pixels[(static_cast<size_t>(ty) * width + tx) * 4];
            // The stronger coverage wins where lines overlap: 60 drawn over 100 leaves 100.
            // Writing it to all four channels gives premultiplied white, so the buffer should hold
            // nothing but such coverage.
            uint8_t cover = std::max(out[3], a);
            out[0] = out[1] = out[2] = out[3] = cover;
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
}

} // namespace bl
