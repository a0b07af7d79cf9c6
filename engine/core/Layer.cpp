#include "core/Layer.h"

#include "core/Director.h"

namespace bl {

Layer* Layer::create() {
    auto* layer = new Layer;
    return finishCreate(layer, layer->init());
}

bool Layer::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0, 0});
    setContentSize(Director::instance().winSize());
    return true;
}

} // namespace bl
