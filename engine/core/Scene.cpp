#include "core/Scene.h"

#include "core/Director.h"

namespace bl {

Scene* Scene::create() {
    auto* scene = new Scene;
    return finishCreate(scene, scene->init());
}

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0, 0});
    setContentSize(Director::instance().winSize());
    return true;
}

} // namespace bl
