/*
 * Runs particle systems built from small property list files and checks emission, ageing, removal
 * from the parent, position modes, load failures and blending. particleFile() writes each file
 * beside the spark picture made in SetUp, and ParticleSystem::create() reads it. The tests then
 * call update() themselves with chosen steps, so the expected counts follow from rate times
 * duration, and they draw only where pixels or draw counts matter.
 */
#include "RenderFixture.h"
#include "base/Log.h"
#include "core/Scene.h"
#include "particles/ParticleSystem.h"

#include <fstream>

namespace {

using namespace bl;

class Particles : public test::RenderTest {
  protected:
    void SetUp() override {
        test::RenderTest::SetUp();
        dir_ = test::freshFolder("particles");
        // The spark is opaque white, so a particle shows its own colour unchanged.
        test::writePng(dir_ + "spark.png", test::solidImage(8, 8, {255, 255, 255, 255}));
    }
    // A particle file with the given extra entries (reals unless written otherwise).
    std::string particleFile(const std::string& name, const std::string& entries) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed out for reading.
        std::ofstream(dir_ + name) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                      "<key>texture</key><string>spark.png</string>"
                                   << entries << "</dict></plist>";
        return dir_ + name;
    }
    static std::string real(const char* key, float v) {
        // std::to_string writes six decimals, so 0.25 becomes 0.250000.
        return std::string("<key>") + key + "</key><real>" + std::to_string(v) + "</real>";
    }
    std::string dir_;
};

TEST_F(Particles, EmitsForItsDurationThenStaysInTheTreeWhenEmpty) {
    std::string file = particleFile("burst.plist", real("duration", 0.5f) + real("emissionRate", 40) +
                                                       real("life", 1) + real("speed", 100) +
                                                       real("angleVariance", 180) + real("startSize", 6) +
                                                       "<key>maxParticles</key><integer>100</integer>");
    Scene* scene = Scene::create();
    ParticleSystem* system = ParticleSystem::create(file);
    ASSERT_NE(system, nullptr);
    system->setPosition(384, 512);
    scene->addChild(system);
    EXPECT_TRUE(system->isActive());
    // 15 steps of 1/60 s make 0.25 s, and 40 particles per second give 10. The tolerance of 1
    // allows for rounding at the step borders.
    for (int i = 0; i < 15; ++i) {
        system->update(1.0f / 60);
    }
    EXPECT_NEAR(static_cast<double>(system->particleCount()), 10, 1);
    drawFrame(scene);
    EXPECT_EQ(renderer().drawCalls(), 1);
    EXPECT_EQ(static_cast<size_t>(renderer().quads()), system->particleCount());

    // The total is now 0.75 s, past the duration of 0.5 s, so emission ended at 0.5 * 40 = 20
    // particles. With a life of 1 s none of them has died yet.
    for (int i = 0; i < 30; ++i) {
        system->update(1.0f / 60);
    }
    EXPECT_FALSE(system->isActive());
    size_t emitted = system->particleCount();
    EXPECT_NEAR(static_cast<double>(emitted), 20, 1);
    // These steps bring the total to 2.25 s, while the last particle, born at about 0.5 s, dies at
    // about 1.5 s.
    for (int i = 0; i < 90; ++i) {
        system->update(1.0f / 60);
    }
    EXPECT_EQ(system->particleCount(), 0u);
    EXPECT_EQ(system->parent(), scene);
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
}

TEST_F(Particles, ASystemSetToAutoRemoveLeavesItsParentOnceItsLastParticleDied) {
    std::string file = particleFile("burst.plist", real("duration", 0.25f) + real("emissionRate", 40) +
                                                       real("life", 0.5f) + real("startSize", 6));
    Scene* scene = Scene::create();
    // The handle keeps the system alive after its parent lets go of it, so that its count and
    // parent can still be read below.
    RefPtr<ParticleSystem> system(ParticleSystem::create(file));
    system->setAutoRemoveOnFinish(true);
    scene->addChild(system.get());
    for (int i = 0; i < 30; ++i) { // stopped at 0.25 s, particles still alive
        system->update(1.0f / 60);
    }
    EXPECT_FALSE(system->isActive());
    EXPECT_GT(system->particleCount(), 0u);
    EXPECT_EQ(system->parent(), scene);
    // The total reaches 1 s; the last particle, born by 0.25 s with a life of 0.5 s, is dead by
    // about 0.75 s.
    for (int i = 0; i < 30; ++i) {
        system->update(1.0f / 60);
    }
    EXPECT_EQ(system->particleCount(), 0u);
    EXPECT_EQ(system->parent(), nullptr);

    // One that never stops stays.
    ParticleSystem* forever = ParticleSystem::create(
        particleFile("forever.plist", real("duration", -1) + real("emissionRate", 40) + real("life", 0.1f)));
    // A duration of -1 lets emission go on without end. Over the 2 s below, particles that live
    // 0.1 s keep being replaced, so the system does not finish.
    forever->setAutoRemoveOnFinish(true);
    scene->addChild(forever);
    for (int i = 0; i < 120; ++i) {
        forever->update(1.0f / 60);
    }
    EXPECT_EQ(forever->parent(), scene);
}

TEST_F(Particles, FreeParticlesStayWhereTheyWereBornAndRelativeOnesFollow) {
    for (bool relative : {false, true}) {
        // The cap of 1 and the life of 10 s leave one particle that outlasts the test, and equal
        // start and end colours keep it red at any age.
        std::string file = particleFile(
            "still.plist",
            real("duration", -1) + real("emissionRate", 60) + real("life", 10) + real("startSize", 8) +
                "<key>maxParticles</key><integer>1</integer><key>positionType</key><string>" +
                (relative ? "relative" : "free") + "</string>" + "<key>startColor</key><array>" +
                "<real>1</real><real>0</real><real>0</real><real>1</real></array>" +
                "<key>endColor</key><array><real>1</real><real>0</real><real>0</real><real>1</real></array>");
        Scene* scene = Scene::create();
        ParticleSystem* system = ParticleSystem::create(file);
        EXPECT_EQ(system->positionType(),
                  relative ? ParticleSystem::PositionType::Relative : ParticleSystem::PositionType::Free);
        system->setPosition(100, 100);
        scene->addChild(system);
        drawFrame(scene);
        system->update(0.05f);
        ASSERT_EQ(system->particleCount(), 1u);
        system->setPosition(200, 100);
        drawFrame(scene);
        // The positions are 100 pixels apart and the particle is 8 wide, so it can light only one
        // of them: the birthplace when free, the node's new place when relative.
        EXPECT_EQ(pixelAt(100, 100).r, relative ? 0 : 255) << relative;
        EXPECT_EQ(pixelAt(200, 100).r, relative ? 255 : 0) << relative;
    }
}

TEST_F(Particles, MissingOrMalformedFilesGiveAnEmptyStoppedSystem) {
    std::ofstream(dir_ + "broken.plist") << "<plist><dict><key>duration</key>";
    for (std::string file : {dir_ + "broken.plist", std::string("absent.plist")}) {
        Log::clear();
        ParticleSystem* system = ParticleSystem::create(file);
        ASSERT_NE(system, nullptr);
        EXPECT_FALSE(system->isActive());
        // A whole second passes without a particle, so a failed load does not fall back to an
        // emitting default.
        system->update(1);
        EXPECT_EQ(system->particleCount(), 0u);
        bool logged = false;
        for (const std::string& line : Log::lines()) {
            logged = logged || line.find(file) != std::string::npos;
        }
        EXPECT_TRUE(logged) << file;
    }
}

TEST_F(Particles, AdditiveBlendingAddsColour) {
    std::string file = particleFile(
        "glow.plist",
        real("emissionRate", 600) + real("life", 10) + real("startSize", 20) +
            "<key>blendAdditive</key><true/><key>maxParticles</key><integer>2</integer>"
            "<key>startColor</key><array><real>0.25</real><real>0</real><real>0</real><real>1</real></array>"
            "<key>endColor</key><array><real>0.25</real><real>0</real><real>0</real><real>1</real></array>");
    Scene* scene = Scene::create();
    ParticleSystem* system = ParticleSystem::create(file);
    system->setPosition(300, 300);
    scene->addChild(system);
    // 0.1 s at 600 per second would give 60 particles; the cap holds them at 2, both at the same
    // spot.
    system->update(0.1f);
    ASSERT_EQ(system->particleCount(), 2u);
    drawFrame(scene);
    // Two layers of red 0.25 add up to 0.5, about 128 of 255. Ordinary blending at full alpha
    // would leave only 0.25, about 64.
    EXPECT_NEAR(pixelAt(300, 300).r, 128, 2);
}

} // namespace
