/*
 * Builds a window-sized node anchored at its corner, or fails with the base.
 */
#include "core/Layer.h"

namespace bl {

Layer* Layer::create() {
    auto* layer = new Layer;
    return finishCreate(layer, layer->init());
}

bool Layer::init() {
    if (!Node::init()) {
        return false;
    }
    fillWindow();
    return true;
}

} // namespace bl
