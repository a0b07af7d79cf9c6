#include "render/Label.h"

#include "core/Director.h"
#include "render/FontFace.h"
#include "render/Renderer.h"
#include "render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace bl {

namespace {

// Splits at newlines and, when a width is given, wraps at spaces.
std::vector<std::string> layoutLines(const FontFace& font, const std::string& text, int maxWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The <= lets empty text give one empty line, and a trailing newline one more, so both still
    // have a height.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string paragraph =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (maxWidth <= 0 || font.width(paragraph) <= maxWidth) {
            lines.push_back(paragraph);
        } else {
            std::string line;
            size_t pos = 0;
            while (pos <= paragraph.size()) {
                size_t space = paragraph.find(' ', pos);
                std::string word =
                    paragraph.substr(pos, space == std::string::npos ? std::string::npos : space - pos);
                std::string candidate = line.empty() ? word : line + " " + word;
                // With 10-pixel characters and a maxWidth of 50, "ab cd ef" becomes "ab cd"
                // (exactly 50 still fits) and "ef". A word wider than maxWidth is not split: the
                // check for an empty line leaves it on a line of its own, sticking out.
                if (!line.empty() && font.width(candidate) > maxWidth) {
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

} // namespace

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float size,
                                   Size dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* label = new Label();
    bool ready = label->init();
    if (ready) {
        label->setAnchorPoint({0.5f, 0.5f});
        label->fontFile_ = FontFace::fileFor(font);
        // Rounds to whole pixels and never below 1, so 12.5 gives 13 and 0.2 gives 1.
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
    // Drawn at the content scale, like the pictures of the art set shown, and measured in design points.
    pixelScale_ = Director::instance().contentScaleFactor();
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * pixelScale_)));
    const FontFace* font = fontFile_.empty() ? nullptr : FontFace::open(fontFile_, pixelSize);
    if (!font) {
        setContentSize(dimensions_);
        return;
    }
    int boxWidth = static_cast<int>(dimensions_.width * pixelScale_);
    std::vector<std::string> lines = layoutLines(*font, text_, boxWidth);
    int lineHeight = font->lineSkip();
    int textHeight = lineHeight * static_cast<int>(lines.size());
    int widest = 0;
    for (const std::string& line : lines) {
        widest = std::max(widest, font->width(line));
    }
    pixelsWide_ = boxWidth > 0 ? boxWidth : widest;
    pixelsHigh_ = dimensions_.height > 0 ? static_cast<int>(dimensions_.height * pixelScale_) : textHeight;
    setContentSize({pixelsWide_ / pixelScale_, pixelsHigh_ / pixelScale_});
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
        int width = font->width(line);
        int left = 0;
        if (hAlign_ == TextHAlignment::Center) {
            left = (pixelsWide_ - width) / 2;
        } else if (hAlign_ == TextHAlignment::Right) {
            left = pixelsWide_ - width;
        }
        if (!line.empty()) {
            font->drawLine(line, pixels_, pixelsWide_, pixelsHigh_, left, top);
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
    const Size size = contentSize();
    const float w = size.width, h = size.height;
    // The text's pixels come top row first.
    Quad quad = rectangleQuad(nodeToWorld, {0, 0}, {w, h}, {0, 1}, {1, 0},
                              premultipliedShade({color_.r, color_.g, color_.b}, a));
    renderer.drawQuad(texture_.get(), nullptr, BlendFunc::premultiplied(), quad);
}

} // namespace bl
