// Particle files: any bytes as a particle file give a system that runs and draws for a while
// without harm, inactive when the file is broken.

#include "FuzzSupport.h"
#include "FuzzView.h"
#include "base/PropertyList.h"
#include "particles/ParticleSystem.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzz::startHeadlessEngine();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = fuzz::inputFile("input.plist", data, size);
    bl::ParticleSystem* system = bl::ParticleSystem::create(file);
    FUZZ_CHECK(system);
    const std::optional<bl::PlistValue> parsed = bl::PropertyList::parse(data, size, "input");
    FUZZ_CHECK(system->isActive() == (parsed && parsed->isDict()));
    system->setPosition(384, 512);
    bl::Node* root = bl::Node::create();
    root->addChild(system);
    for (int frame = 0; frame < 20; ++frame) {
        system->update(1.0f / 15);
        FUZZ_CHECK(system->particleCount() <= 10000);
    }
    fuzz::drawFrame(root);
    fuzz::endInput();
    return 0;
}
