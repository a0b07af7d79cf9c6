#pragma once
// A layer filled with one colour; its opacity is the colour's alpha.

#include "core/Layer.h"

namespace bl {

class LayerColor : public Layer {
  public:
    /// A window-sized layer of a colour.
    static LayerColor* create(Color4B color);
    /// A layer of a colour and size.
    static LayerColor* create(Color4B color, float width, float height);

    const char* typeName() const override { return "LayerColor"; }
    /// Sets the colour (its alpha becomes the opacity).
    void setColor(Color4B color);
    Color3B color() const { return color_; }

    void draw(Renderer& renderer, const Affine& nodeToWorld, uint32_t flags) override;

  protected:
    LayerColor() = default;

  private:
    Color3B color_;
};

} // namespace bl
