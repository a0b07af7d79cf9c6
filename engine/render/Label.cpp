#include "render/Label.h"

#include "base/Log.h"
#include "render/Renderer.h"
#include "render/Texture2D.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <map>
#include <utility>

namespace bl {

namespace {

// The font file fontconfig picks for a family name, cached by name.
std::string fontFileFor(const std::string& family) {
    static std::map<std::string, std::string> files;
    if (auto it = files.find(family); it != files.end()) {
        return it->second;
    }
    std::string path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (pattern) {
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcChar8* file = nullptr;
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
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
    files[family] = path;
    return path;
}

// Opened fonts by file and pixel size; kept for the whole run.
TTF_Font* openFont(const std::string& file, int size) {
    static auto& fonts = *new std::map<std::pair<std::string, int>, TTF_Font*>;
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
    fonts[key] = font;
    return font;
}

int textWidth(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    return TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 ? w : 0;
}

// Splits at newlines and, when a width is given, wraps at spaces.
std::vector<std::string> layoutLines(TTF_Font* font, const std::string& text, int maxWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string paragraph =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (maxWidth <= 0 || textWidth(font, paragraph) <= maxWidth) {
            lines.push_back(paragraph);
        } else {
            std::string line;
            size_t pos = 0;
            while (pos <= paragraph.size()) {
                size_t space = paragraph.find(' ', pos);
                std::string word =
                    paragraph.substr(pos, space == std::string::npos ? std::string::npos : space - pos);
                std::string candidate = line.empty() ? word : line + " " + word;
                if (!line.empty() && textWidth(font, candidate) > maxWidth) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                if (space == std::string::npos) {
                    break;
                }
                pos = space + 1;
            }
            lines.push_back(line);
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return lines;
}

// Copies a rendered line's coverage into premultiplied white RGBA.
void blitLine(SDL_Surface* line, std::vector<uint8_t>& pixels, int width, int height, int left, int top) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_ARGB8888, 0);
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
            uint8_t cover = std::max(out[3], a);
            out[0] = out[1] = out[2] = out[3] = cover;
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
}

} // namespace

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float size,
                                   Size dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* label = new Label();
    bool ready = label->init();
    if (ready) {
        label->setAnchorPoint({0.5f, 0.5f});
        label->fontFile_ = fontFileFor(font);
        label->fontSize_ = std::max(1, static_cast<int>(std::lround(size)));
        label->dimensions_ = dimensions;
        label->hAlign_ = hAlign;
        label->vAlign_ = vAlign;
        label->text_ = text;
        label->relayout();
    }
    return finishCreate(label, ready);
}

void Label::setString(const std::string& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    relayout();
}

void Label::setAlignment(TextHAlignment hAlign, TextVAlignment vAlign) {
    if (hAlign == hAlign_ && vAlign == vAlign_) {
        return;
    }
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    relayout();
}

void Label::relayout() {
    texture_ = RefPtr<Texture2D>();
    pixels_.clear();
    TTF_Font* font = fontFile_.empty() ? nullptr : openFont(fontFile_, fontSize_);
    if (!font) {
        setContentSize(dimensions_);
        return;
    }
    int boxWidth = static_cast<int>(dimensions_.width);
    std::vector<std::string> lines = layoutLines(font, text_, boxWidth);
    int lineHeight = TTF_FontLineSkip(font);
    int textHeight = lineHeight * static_cast<int>(lines.size());
    int widest = 0;
    for (const std::string& line : lines) {
        widest = std::max(widest, textWidth(font, line));
    }
    pixelsWide_ = boxWidth > 0 ? boxWidth : widest;
    pixelsHigh_ = dimensions_.height > 0 ? static_cast<int>(dimensions_.height) : textHeight;
    setContentSize({static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_)});
    if (pixelsWide_ <= 0 || pixelsHigh_ <= 0) {
        return;
    }
    pixels_.assign(static_cast<size_t>(pixelsWide_) * pixelsHigh_ * 4, 0);
    int top = 0;
    if (vAlign_ == TextVAlignment::Center) {
        top = (pixelsHigh_ - textHeight) / 2;
    } else if (vAlign_ == TextVAlignment::Bottom) {
        top = pixelsHigh_ - textHeight;
    }
    for (const std::string& line : lines) {
        int width = textWidth(font, line);
        int left = 0;
        if (hAlign_ == TextHAlignment::Center) {
            left = (pixelsWide_ - width) / 2;
        } else if (hAlign_ == TextHAlignment::Right) {
            left = pixelsWide_ - width;
        }
        if (!line.empty()) {
            if (SDL_Surface* rendered =
                    TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255})) {
                blitLine(rendered, pixels_, pixelsWide_, pixelsHigh_, left, top);
                SDL_FreeSurface(rendered);
            }
        }
        top += lineHeight;
    }
}

void Label::draw(Renderer& renderer, const Affine& nodeToWorld, uint32_t) {
    if (pixels_.empty()) {
        return;
    }
    if (!texture_) {
        texture_ = Texture2D::createWithPixels(pixelsWide_, pixelsHigh_, pixels_.data());
        if (!texture_) {
            return;
        }
    }
    auto a = static_cast<uint8_t>((color_.a * displayedOpacity() + 127) / 255);
    if (a == 0) {
        return;
    }
    float w = static_cast<float>(pixelsWide_), h = static_cast<float>(pixelsHigh_);
    // The text's pixels come top row first.
    Quad quad = rectangleQuad(nodeToWorld, {0, 0}, {w, h}, {0, 1}, {1, 0},
                              premultipliedShade({color_.r, color_.g, color_.b}, a));
    renderer.drawQuad(texture_.get(), nullptr, BlendFunc::premultiplied(), quad);
}

} // namespace bl
