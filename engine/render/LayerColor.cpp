/*
 * Draws its content rectangle as one untextured quad, keeping the colour's red, green and blue
 * here and its alpha as the node's opacity.
 */
#include "render/LayerColor.h"

#include "render/Renderer.h"

namespace bl {

LayerColor* LayerColor::create(Color4B color) {
    auto* layer = new LayerColor();
    bool ready = layer->init();
    if (ready) {
        layer->setColor(color);
    }
    return finishCreate(layer, ready);
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    LayerColor* layer = create(color);
    if (layer) {
        layer->setContentSize({width, height});
    }
    return layer;
}

// Overwrites any opacity set earlier, and a later setOpacity() likewise replaces this alpha;
// color() therefore returns no alpha.
void LayerColor::setColor(Color4B color) {
    color_ = {color.r, color.g, color.b};
    setOpacity(color.a);
}

void LayerColor::draw(Renderer& renderer, const Affine& nodeToWorld, uint32_t) {
    uint8_t a = displayedOpacity();
    Size size = contentSize();
    if (a == 0 || size.width <= 0 || size.height <= 0) {
        return;
    }
    // Flat colour: every corner samples the middle of the renderer's white texture.
    Quad quad = rectangleQuad(nodeToWorld, {0, 0}, {size.width, size.height}, {0.5f, 0.5f}, {0.5f, 0.5f},
                              premultipliedShade(color_, a));
    renderer.drawQuad(nullptr, nullptr, BlendFunc::premultiplied(), quad);
}

} // namespace bl
