#pragma once
// Text in a system font found by name through fontconfig ("Arial" finds a
// metric-compatible font), with a size, a colour and alignment in a box; its
// pixels are drawn at the director's content scale, its size in design points.

#include "core/Node.h"

#include <string>
#include <vector>

namespace bl {

class Texture2D;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
  public:
    /// A label of text in a font family at a pixel size. With dimensions, the text is wrapped to
    /// the width and aligned in the box; without, the label is as large as its text.
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float size,
                                       Size dimensions = {0, 0}, TextHAlignment hAlign = TextHAlignment::Left,
                                       TextVAlignment vAlign = TextVAlignment::Top);

    const char* typeName() const override { return "Label"; }

    /// Changes the text.
    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    /// Changes the colour of the text (its alpha multiplies the opacity).
    void setTextColor(Color4B color) { color_ = color; }
    Color4B textColor() const { return color_; }
    /// Changes the alignment in the box.
    void setAlignment(TextHAlignment hAlign, TextVAlignment vAlign);
    /// The file of the font in use (empty when no font was found).
    const std::string& fontFile() const { return fontFile_; }

    void draw(Renderer& renderer, const Affine& nodeToWorld, uint32_t flags) override;

  protected:
    Label() = default;

  private:
    void relayout();

    std::string text_;
    std::string fontFile_;
    int fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    Color4B color_;
    RefPtr<Texture2D> texture_;
    std::vector<uint8_t> pixels_;
    int pixelsWide_ = 0, pixelsHigh_ = 0;
    float pixelScale_ = 1; // pixels of the text a design point
};

} // namespace bl
