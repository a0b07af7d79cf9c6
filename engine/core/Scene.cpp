/*
 * Builds the window-sized root that Node::scene() looks for; fails if Node::init() does.
 */
#include "core/Scene.h"

namespace bl {

Scene* Scene::create() {
    auto* scene = new Scene;
    return finishCreate(scene, scene->init());
}

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    fillWindow();
    return true;
}

} // namespace bl
