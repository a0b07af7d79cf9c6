#pragma once
// A picture inside a texture: its rectangle in the texture and, for trimmed
// atlas frames, where that rectangle lies in the untrimmed original. Every
// measure is in design points: the texture's pixels over its scale.

#include "base/Math.h"
#include "base/Ref.h"

#include <string>

namespace bl {

class Texture2D;

class SpriteFrame : public Ref {
  public:
    /// A frame of `rect` (design points, origin at the texture's top left) whose pixels sit at `trimOffset`
    /// (from the original's top left) inside an original of `originalSize`.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, Vec2 trimOffset, Size originalSize);
    /// A frame showing a whole texture.
    static SpriteFrame* createWithTexture(Texture2D* texture);

    Texture2D* texture() const { return texture_.get(); }
    /// Rectangle in the texture, design points, origin top left.
    const Rect& rect() const { return rect_; }
    /// Position of the rectangle inside the original, design points from its top left.
    Vec2 trimOffset() const { return trimOffset_; }
    /// Size of the untrimmed original, design points.
    Size originalSize() const { return originalSize_; }
    /// The name under which the frame cache holds it (empty when not cached).
    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

  private:
    SpriteFrame(Texture2D* texture, const Rect& rect, Vec2 trimOffset, Size originalSize);

    RefPtr<Texture2D> texture_;
    Rect rect_;
    Vec2 trimOffset_;
    Size originalSize_;
    std::string name_;
};

} // namespace bl
