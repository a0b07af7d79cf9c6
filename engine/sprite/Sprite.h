#pragma once
// A node showing a picture: a whole texture file or a (trimmed) atlas frame.
// Its content size is the original's size; a trimmed frame draws exactly where
// its pixels lie in the untrimmed original.

#include "core/Node.h"
#include "render/BlendFunc.h"

#include <string>

namespace bl {

class GLProgramState;
class SpriteFrame;
class Texture2D;

class Sprite : public Node {
  public:
    /// A sprite without a picture.
    static Sprite* create();
    /// A sprite of a picture file (the transparent placeholder, logged, when it cannot be loaded).
    static Sprite* create(const std::string& file);
    /// A sprite of a whole texture.
    static Sprite* createWithTexture(Texture2D* texture);
    /// A sprite of a frame.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// A sprite of a frame of the frame cache (the placeholder, logged, when the name is unknown).
    static Sprite* createWithSpriteFrameName(const std::string& name);

    const char* typeName() const override { return "Sprite"; }

    /// Shows a whole picture file; the content size becomes the picture's size.
    void setTexture(const std::string& file);
    /// Shows a whole texture.
    void setTexture(Texture2D* texture);
    /// Shows a frame of the frame cache; an unknown name logs an error and keeps the picture.
    void setSpriteFrame(const std::string& name);
    /// Shows a frame; the content size becomes its original size.
    void setSpriteFrame(SpriteFrame* frame);

    Texture2D* texture() const;
    SpriteFrame* spriteFrame() const { return frame_.get(); }
    /// The picture file shown (empty when showing a frame).
    const std::string& textureFile() const { return textureFile_; }
    /// The frame name shown (empty when showing a file).
    const std::string& frameName() const { return frameName_; }

    /// Draws with another program state (null returns to the default sprite program).
    void setProgramState(GLProgramState* state);
    GLProgramState* programState() const { return programState_.get(); }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc blendFunc() const { return blend_; }
    /// Multiplies the picture by a colour (white keeps it).
    void setColor(Color3B color) { color_ = color; }
    Color3B color() const { return color_; }

    void draw(Renderer& renderer, const Affine& nodeToWorld, uint32_t flags) override;

  protected:
    Sprite();

  private:
    void showFrame(SpriteFrame* frame);

    RefPtr<SpriteFrame> frame_;
    RefPtr<GLProgramState> programState_;
    std::string textureFile_;
    std::string frameName_;
    BlendFunc blend_ = BlendFunc::premultiplied();
    Color3B color_;
};

} // namespace bl
