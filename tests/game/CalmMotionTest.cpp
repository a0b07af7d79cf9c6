// Calmer motion when the host asks for it: the background sparkles and hearts come fewer and stand still,
// the mode selection's face and the open category's badge do not rock. Asked nothing, all moves as ever.

#include "DressupTestRig.h"
#include "particles/ParticleSystem.h"
#include "screens/LevelScreen.h"

namespace {

using studio_test::DressupTest;

class CalmMotion : public DressupTest {
  protected:
    void TearDown() override {
        host.reducedMotion = false;
        DressupTest::TearDown();
    }

    // The background particle systems of the running scene.
    static std::vector<const bl::ParticleSystem*> backdrop() {
        std::vector<const bl::ParticleSystem*> found;
        for (bl::Node* child : bl::Director::instance().runningScene()->children().front()->children()) {
            if (const auto* system = dynamic_cast<const bl::ParticleSystem*>(child);
                system != nullptr && system->config().positionVariance.x > 100) {
                found.push_back(system);
            }
        }
        return found;
    }

    // Calm: every background system drifts nowhere and keeps fewer particles than its file asks for.
    static void expectCalmBackdrop(bool calm) {
        const std::vector<const bl::ParticleSystem*> systems = backdrop();
        ASSERT_FALSE(systems.empty());
        size_t moving = 0, fewer = 0;
        for (const bl::ParticleSystem* system : systems) {
            moving += system->config().speed > 0 ? 1 : 0;
            fewer += system->file().empty() ? 1 : 0; // calm ones are made from a thinned copy of the file
        }
        EXPECT_EQ(moving == 0, calm);
        EXPECT_EQ(fewer, calm ? systems.size() : 0);
    }
};

TEST_F(CalmMotion, BackdropsStandStillAndNothingRocksOnlyWhenAsked) {
    for (bool calm : {false, true}) {
        SCOPED_TRACE(calm ? "calm" : "as ever");
        host.reducedMotion = calm;
        bl::Director::instance().reset();
        run(LevelScreen::createScene());
        wait(1.5);
        EXPECT_EQ(find("faceSprite")->rotation() == 0, calm);
        expectCalmBackdrop(calm);

        enterDressup();
        wait(0.3);
        EXPECT_EQ(categoryButton(CategoryId::Dress)->rotation() == 0, calm);
        open(CategoryId::Top);
        wait(0.3);
        EXPECT_EQ(categoryButton(CategoryId::Top)->rotation() == 0, calm);
        expectCalmBackdrop(calm);
    }
}

} // namespace
