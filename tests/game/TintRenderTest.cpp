/*
 * Draws a red square through HueManger's program state and reads back the pixel in its middle, so
 * the matrix, the shader and the link between state and tint are tested together. A tint hands out
 * a new state per call, but the states share one cached program and read their angle from the tint
 * they came from. The later tests check that sharing, and who keeps the tint alive.
 */
#include "../engine/RenderFixture.h"
#include "base/AutoreleasePool.h"
#include "core/Node.h"
#include "platform/FileUtils.h"
#include "render/GLProgram.h"
#include "render/GLProgramCache.h"
#include "render/GLProgramState.h"
#include "sprite/Sprite.h"
#include "tint/HueManger.h"

namespace {

class TintRender : public bl::test::RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        folder = bl::test::freshFolder("tint");
        // Pure opaque red makes the expected colours easy to derive: the result is row 0 of the
        // hue matrix, clamped and scaled to 255.
        bl::test::writePng(folder + "red.png", bl::test::solidImage(64, 64, {255, 0, 0, 255}));
    }

    // A red square in the middle of the window, drawn through a tint at that angle.
    bl::Color4B drawRedAt(HueManger* tint, float degrees, uint8_t opacity = 255) {
        bl::Node* root = bl::Node::create();
        bl::Sprite* sprite = bl::Sprite::create(folder + "red.png");
        sprite->setPosition(384, 512);
        sprite->setOpacity(opacity);
        // Asking for the state also sets the angle on the tint, so one tint can be drawn at
        // several angles in turn.
        sprite->setProgramState(tint->getHueGLProgramState(degrees));
        root->addChild(sprite);
        drawFrame(root);
        return pixelAt(384, 512);
    }

    std::string folder;
};

// Allows 2 steps out of 255 for rounding on the way through the shader; alpha is not compared.
void expectColour(bl::Color4B actual, int r, int g, int b) {
    EXPECT_NEAR(actual.r, r, 2);
    EXPECT_NEAR(actual.g, g, 2);
    EXPECT_NEAR(actual.b, b, 2);
}

TEST_F(TintRender, RedTurnsGreenAtAThirdOfATurnAndCyanGreyAtHalf) {
    HueManger* tint = HueManger::create();
    expectColour(drawRedAt(tint, 0), 255, 0, 0);
    // Row 0 is (0, 1, 0) at 120 degrees and (0, 0, 1) at 240. At 180 it is (-1/3, 2/3, 2/3), and
    // 2/3 of 255 is 170.
    expectColour(drawRedAt(tint, 120), 0, 255, 0);
    expectColour(drawRedAt(tint, 240), 0, 0, 255);
    // (0, 2/3, 2/3) once the negative red is clamped.
    expectColour(drawRedAt(tint, 180), 0, 170, 170);
}

TEST_F(TintRender, TheTintIgnoresTheSpriteOpacity) {
    // Opacity 0 would normally hide a sprite; through the tint it still comes out as full green.
    expectColour(drawRedAt(HueManger::create(), 120, 0), 0, 255, 0);
}

TEST_F(TintRender, AStateKeepsItsTintAliveAndSeesItsLaterAngle) {
    HueManger* tint = HueManger::create();
    // The RefPtr carries the state through the drain below. The plain tint pointer stays usable
    // afterwards only because the state holds a reference to it.
    bl::RefPtr<bl::GLProgramState> state = tint->getHueGLProgramState(120);
    bl::AutoreleasePool::instance().drain();
    ASSERT_EQ(tint->refCount(), 1u) << "only the state holds the tint now";

    bl::Node* root = bl::Node::create();
    bl::Sprite* sprite = bl::Sprite::create(folder + "red.png");
    sprite->setPosition(384, 512);
    sprite->setProgramState(state.get());
    root->addChild(sprite);
    drawFrame(root);
    expectColour(pixelAt(384, 512), 0, 255, 0);

    // A later angle on the same object changes every state made from it.
    bl::RefPtr<bl::GLProgramState> other = tint->getHueGLProgramState(240);
    // The sprite still uses the first state, yet it turns blue, because the angle lives in the
    // shared tint. The first state's debugValue stays at the 120 it was made with.
    drawFrame(root);
    expectColour(pixelAt(384, 512), 0, 0, 255);
    EXPECT_EQ(state->debugValue(), 120);
    EXPECT_EQ(other->programKey(), HueManger::kProgramKey);
}

TEST_F(TintRender, TheProgramIsCompiledOnceAndCached) {
    HueManger* tint = HueManger::create();
    // Makes sure the program exists before the count is taken, so the baseline does not depend on
    // which tests ran earlier.
    tint->getHueGLProgramState(10);
    const int compiled = bl::GLProgram::compileCount();
    bl::GLProgramState* first = tint->getHueGLProgramState(20);
    // A second tint object must also reuse the program, since the cache is keyed by name and not
    // by tint.
    bl::GLProgramState* second = HueManger::create()->getHueGLProgramState(30);
    EXPECT_EQ(bl::GLProgram::compileCount(), compiled);
    EXPECT_NE(first, second) << "one state per call";
    EXPECT_EQ(first->program(), second->program());
    EXPECT_EQ(bl::GLProgramCache::instance().programForKey("hue_program"), first->program());
}

} // namespace
