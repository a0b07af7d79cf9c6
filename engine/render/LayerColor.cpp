#include "render/LayerColor.h"

#include "render/Renderer.h"

namespace bl {

LayerColor* LayerColor::create(Color4B color) {
    auto* layer = new LayerColor();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->setColor(color);
    layer->autorelease();
    return layer;
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    LayerColor* layer = create(color);
    if (layer) {
        layer->setContentSize({width, height});
    }
    return layer;
}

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
    auto premul = [a](uint8_t c) { return static_cast<uint8_t>((c * a + 127) / 255); };
    auto corner = [&](float x, float y) {
        Vec2 p = nodeToWorld.apply({x, y});
        Vertex v;
        v.x = p.x;
        v.y = p.y;
        v.r = premul(color_.r);
        v.g = premul(color_.g);
        v.b = premul(color_.b);
        v.a = a;
        v.u = 0.5f;
        v.v = 0.5f;
        return v;
    };
    Quad quad{corner(0, 0), corner(size.width, 0), corner(0, size.height), corner(size.width, size.height)};
    renderer.drawQuad(nullptr, nullptr, BlendFunc::premultiplied(), quad);
}

} // namespace bl
