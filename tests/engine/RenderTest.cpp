#include "RenderFixture.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/Scene.h"
#include "render/GLProgram.h"
#include "render/GLProgramCache.h"
#include "render/GLProgramState.h"
#include "render/Label.h"
#include "render/LayerColor.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "sprite/Sprite.h"

#include <cstdlib>

namespace {

using namespace bl;

bool logged(const std::string& fragment) {
    for (const std::string& line : Log::lines()) {
        if (line.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The byte channels are promoted to int before the subtraction, so 10 - 20 gives -10 instead of
// wrapping, and the int() casts make failures print numbers rather than characters.
void expectNear(Color4B actual, Color4B expected, int tolerance) {
    EXPECT_LE(std::abs(actual.r - expected.r), tolerance) << int(actual.r) << " vs " << int(expected.r);
    EXPECT_LE(std::abs(actual.g - expected.g), tolerance) << int(actual.g) << " vs " << int(expected.g);
    EXPECT_LE(std::abs(actual.b - expected.b), tolerance) << int(actual.b) << " vs " << int(expected.b);
    EXPECT_LE(std::abs(actual.a - expected.a), tolerance) << int(actual.a) << " vs " << int(expected.a);
}

class Render : public test::RenderTest {
  protected:
    void SetUp() override {
        test::RenderTest::SetUp();
        dir_ = test::freshFolder("render");
    }
    // Writing the same name again gives the same path, which is also the texture cache's key, so a
    // cached texture can hide the new file.
    std::string picture(const std::string& name, Color4B color, int w = 8, int h = 8) {
        test::writePng(dir_ + name, test::solidImage(w, h, color));
        return dir_ + name;
    }
    std::string dir_;
};

TEST(Image, PremultiplyRoundsEveryValueAtEveryAlphaAndKeepsAlpha) {
    // One pixel per (value, alpha) pair, the value in red, the complements in green and blue.
    std::vector<uint8_t> rgba;
    // Alpha is constant along a row and the value runs across it, so the 256x256 picture holds
    // every pair once.
    for (unsigned alpha = 0; alpha < 256; ++alpha) {
        for (unsigned value = 0; value < 256; ++value) {
            rgba.insert(rgba.end(),
                        {uint8_t(value), uint8_t(255 - value), uint8_t(value ^ 0x5a), uint8_t(alpha)});
        }
    }
    Image image(256, 256, rgba);
    image.premultiply();
    ASSERT_TRUE(image.premultiplied());
    const std::vector<uint8_t>& out = image.pixels();
    // Mismatches are counted instead of checked one by one, so a broken formula gives one failure
    // and not thousands.
    size_t wrong = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c) {
            // Adding 127 before dividing by 255 rounds to the nearest value: 201 at alpha 128 is
            // 25728, which plain division cuts to 100, while (25728 + 127) / 255 gives 101.
            wrong += out[i + c] != (rgba[i + c] * rgba[i + 3] + 127) / 255;
        }
        wrong += out[i + 3] != rgba[i + 3];
    }
    EXPECT_EQ(wrong, 0u);
}

TEST(Image, ContentBoundsHoldEveryPixelThatDraws) {
    struct Pixel {
        int x, y;
        Color4B color;
    };
    struct Case {
        const char* name;
        int width, height;
        bool premultiplied;
        std::vector<Pixel> pixels; // on a transparent picture; none with `fill` set
        bool fill;                 // every pixel opaque instead
        // Position and size count whole pixels. Pixels from x 2 to 100 and y 3 to 31 give a width
        // of 100 - 2 + 1 = 99 and a height of 31 - 3 + 1 = 29.
        Rect expected;
    } cases[] = {
        {"fully transparent", 70, 9, false, {}, false, Rect()},
        {"fully opaque", 70, 9, false, {}, true, Rect(0, 0, 70, 9)},
        {"one pixel", 70, 9, false, {{33, 4, {0, 0, 0, 1}}}, false, Rect(33, 4, 1, 1)},
        {"one pixel in the last corner", 70, 9, false, {{69, 8, {9, 9, 9, 255}}}, false, Rect(69, 8, 1, 1)},
        {"one pixel picture", 1, 1, false, {{0, 0, {1, 2, 3, 4}}}, false, Rect(0, 0, 1, 1)},
        {"spread over rows",
         130,
         40,
         false,
         {{100, 3, {0, 0, 0, 9}}, {2, 20, {0, 0, 0, 9}}, {64, 31, {0, 0, 0, 9}}},
         false,
         Rect(2, 3, 99, 29)},
        // Straight colour without alpha draws nothing; premultiplied colour without alpha adds light.
        {"straight colour at alpha 0", 70, 9, false, {{5, 5, {200, 0, 0, 0}}}, false, Rect()},
        {"premultiplied colour at alpha 0", 70, 9, true, {{5, 5, {200, 0, 0, 0}}}, false, Rect(5, 5, 1, 1)},
    };
    for (const Case& c : cases) {
        Image image =
            test::solidImage(c.width, c.height, c.fill ? Color4B{10, 20, 30, 255} : Color4B{0, 0, 0, 0});
        for (const Pixel& p : c.pixels) {
            // Rows follow each other with 4 bytes per pixel, so pixel (33, 4) of a picture 70 wide
            // starts at byte (4 * 70 + 33) * 4 = 1252.
            uint8_t* at = &image.pixels()[(static_cast<size_t>(p.y) * c.width + p.x) * 4];
            at[0] = p.color.r, at[1] = p.color.g, at[2] = p.color.b, at[3] = p.color.a;
        }
        // The picture is built again from the painted pixels because the premultiplied flag is
        // passed at construction, and that flag decides whether colour at alpha 0 counts.
        Image picture(c.width, c.height, image.pixels(), c.premultiplied);
        EXPECT_EQ(picture.contentBounds(), c.expected) << c.name;
    }
    EXPECT_EQ(Image().contentBounds(), Rect());
}

TEST(Image, OpaqueOnlyWithFullAlphaEverywhere) {
    Image opaque = test::solidImage(70, 9, {10, 20, 30, 255});
    EXPECT_TRUE(opaque.isOpaque());
    Image lastPixel = opaque;
    // The last byte is the last pixel's alpha, so a scan that stops short of the end would miss
    // it, and 254 is the smallest step away from opaque.
    lastPixel.pixels().back() = 254;
    EXPECT_FALSE(lastPixel.isOpaque());
    // A picture without pixels is not opaque, although no pixel in it is transparent.
    EXPECT_FALSE(Image().isOpaque());
}

TEST_F(Render, HeadlessViewHasTheRequestedSize) {
    EXPECT_TRUE(view_->isHeadless());
    EXPECT_EQ(view_->frameSize(), Size(768, 1024));
    EXPECT_EQ(GLView::current(), view_);
    EXPECT_EQ(Renderer::current(), &view_->renderer());
    EXPECT_EQ(Director::instance().winSize(), Size(768, 1024));
}

TEST_F(Render, OpacityGivesPremultipliedColourOverBlack) {
    struct Case {
        Color4B texel;
        uint8_t opacity;
        // The colour left on the black frame is texel * alpha * opacity: 255 * 128/255 * 128/255
        // is about 64. Alpha ends at 255 because the frame underneath is opaque.
        Color4B expected;
    } cases[] = {
        {{200, 100, 50, 255}, 128, {100, 50, 25, 255}},
        {{200, 100, 50, 255}, 255, {200, 100, 50, 255}},
        // Straight alpha in the file is premultiplied at load.
        {{255, 0, 0, 128}, 255, {128, 0, 0, 255}},
        {{255, 255, 255, 128}, 128, {64, 64, 64, 255}},
    };
    for (const Case& c : cases) {
        Scene* scene = Scene::create();
        // Each case writes a new colour to the same path; with the cache left filled, later cases
        // would draw the first texture.
        TextureCache::instance().removeAllTextures();
        Sprite* sprite = Sprite::create(picture("solid.png", c.texel));
        sprite->setPosition(50, 50);
        sprite->setOpacity(c.opacity);
        scene->addChild(sprite);
        drawFrame(scene);
        expectNear(pixelAt(50, 50), c.expected, 1);
        // The picture is 8 pixels wide, so a point 10 pixels from its position shows the cleared
        // frame.
        expectNear(pixelAt(60, 50), {0, 0, 0, 255}, 0);
    }
}

TEST_F(Render, ColourLayerAndFadeOverlayBlend) {
    Scene* scene = Scene::create();
    // Given no size, the layer covers the whole view.
    LayerColor* layer = LayerColor::create({255, 255, 255, 255});
    scene->addChild(layer);
    LayerColor* half = LayerColor::create({0, 0, 255, 128}, 100, 100);
    half->setPosition(200, 200);
    scene->addChild(half);

    renderer().drawFrame(scene, 0.5f, {255, 0, 0});
    // Half red over white keeps red at 255 and halves green and blue to about 128.
    expectNear(pixelAt(10, 10), {255, 128, 128, 255}, 1);
    // Here the half-transparent blue comes first and turns white into about (127, 127, 255). The
    // half red over it then gives (191, 63, 127); the tolerance is 2 because two blends round.
    expectNear(pixelAt(250, 250), {191, 63, 127, 255}, 2);
    EXPECT_EQ(renderer().drawCalls(), 1);
    // The fade overlay is the third quad, and it joins the two layers in a single draw call.
    EXPECT_EQ(renderer().quads(), 3);
}

TEST_F(Render, FrameDrawerDrawsTheRunningSceneThroughTheFade) {
    Director& director = Director::instance();
    renderer().installFrameDrawer();
    // With a fixed step the progress of the fade depends on the number of mainLoop() calls and not
    // on how fast the machine is.
    director.setClockMode(Director::ClockMode::FixedStep);
    Scene* first = Scene::create();
    first->addChild(LayerColor::create({255, 255, 255, 255}));
    director.runWithScene(first);
    director.mainLoop();
    expectNear(pixelAt(300, 300), {255, 255, 255, 255}, 0);
    EXPECT_EQ(renderer().drawCalls(), 1);

    Scene* second = Scene::create();
    second->addChild(LayerColor::create({0, 0, 255, 255}));
    director.replaceSceneWithFade(second, 0.5f, {0, 0, 0});
    director.mainLoop();
    // One step into the fade, white is partly covered by black, so the value lies strictly between
    // the two ends.
    Color4B fading = pixelAt(300, 300);
    EXPECT_GT(fading.r, 0);
    EXPECT_LT(fading.r, 255);
    // One quad is the scene's layer and the other is the overlay.
    EXPECT_EQ(renderer().quads(), 2);
    // These steps outlast the 0.5 s fade, so the second scene must then show in its pure colour.
    for (int i = 0; i < 40; ++i) {
        director.mainLoop();
    }
    expectNear(pixelAt(300, 300), {0, 0, 255, 255}, 0);
    // The Director outlives the test, and without the reset the running scene would stay in it for
    // the tests that follow.
    director.reset();
}

// A scene laid out for another window size is shown whole: one scale, centred, scissors scaled with it;
// the frame follows the running scene's size and the view's new pixel size.
TEST_F(Render, AFrameAreaIsShownWholeInTheView) {
    Director& director = Director::instance();
    director.setWinSize({1536, 1024});
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({255, 255, 255, 255}));
    LayerColor* corner = LayerColor::create({255, 0, 0, 255}, 100, 100);
    scene->addChild(corner);
    test::ClippedNode* clipped = test::ClippedNode::create(Rect(1336, 824, 100, 100));
    clipped->addChild(LayerColor::create({0, 0, 255, 255}, 1536, 1024));
    scene->addChild(clipped);
    renderer().installFrameDrawer();
    renderer().setFrameFitsScene(true);
    director.setClockMode(Director::ClockMode::FixedStep);
    director.runWithScene(scene);

    struct Case {
        Size view;
        float scale, bottom; // of the picture in the view
    } cases[] = {{{768, 1024}, 0.5f, 256}, {{384, 512}, 0.25f, 128}};
    for (const Case& c : cases) {
        renderer().resizeView(int(c.view.width), int(c.view.height));
        director.mainLoop();
        auto at = [&](float x, float y) { return pixelAt(int(x * c.scale), int(c.bottom + y * c.scale)); };
        expectNear(at(50, 50), {255, 0, 0, 255}, 0);
        expectNear(at(150, 150), {255, 255, 255, 255}, 0);
        expectNear(at(1386, 874), {0, 0, 255, 255}, 0);
        expectNear(at(1300, 874), {255, 255, 255, 255}, 0);
        expectNear(pixelAt(10, int(c.bottom) - 4), {0, 0, 0, 255}, 0);
        expectNear(pixelAt(10, int(c.bottom + 1024 * c.scale) + 4), {0, 0, 0, 255}, 0);
    }

    renderer().setFrameFitsScene(false);
    renderer().setFrameArea({});
    renderer().resizeView(768, 1024);
    director.setWinSize(Director::kDefaultWinSize);
    director.mainLoop();
    expectNear(pixelAt(50, 50), {255, 0, 0, 255}, 0);
    expectNear(pixelAt(150, 150), {255, 255, 255, 255}, 0);
    director.reset();
}

TEST_F(Render, CustomProgramUniformCallbackRunsAtEveryDraw) {
    const char* fragment = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec3 u_gain;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord);
    gl_FragColor = vec4(c.rgb * u_gain, c.a);
})";
    // Other tests compile programs too, so the checks compare with this starting count and not
    // with a fixed total.
    int compiledBefore = GLProgram::compileCount();
    GLProgram* program = GLProgram::createWithSources(GLProgram::positionTextureColorNoMVPVert(), fragment);
    ASSERT_NE(program, nullptr);
    GLProgramCache::instance().addProgram(program, "gain_program");
    EXPECT_EQ(GLProgramCache::instance().programForKey("gain_program"), program);
    EXPECT_EQ(GLProgram::compileCount(), compiledBefore + 1);

    GLProgramState* state = GLProgramState::create(program);
    // The state was given only the program, so its key comes from the name under which the program
    // was added to the cache.
    EXPECT_EQ(state->programKey(), "gain_program");
    int calls = 0;
    float gain = 1.0f;
    // The callback reads gain by reference at draw time, so changing the variable between frames
    // is enough to change the uniform.
    state->setUniformCallback("u_gain", [&](GLProgram* p, Uniform* u) {
        EXPECT_EQ(p, program);
        EXPECT_EQ(u->name, "u_gain");
        ++calls;
        GLProgram::setUniformVec3(u->location, gain, 0.0f, 1.0f - gain);
    });

    Scene* scene = Scene::create();
    std::string white = picture("white.png", {255, 255, 255, 255});
    for (int i = 0; i < 3; ++i) {
        Sprite* sprite = Sprite::create(white);
        sprite->setPosition(20.0f + 20 * i, 20);
        sprite->setProgramState(state);
        // The program ignores the vertex colour, so opacity does not hide it.
        sprite->setOpacity(0);
        scene->addChild(sprite);
    }
    for (float g : {1.0f, 0.0f, 0.5f}) {
        gain = g;
        drawFrame(scene);
        // Samples the middle sprite. White times the gain is (g, 0, 1 - g), and adding 0.5 before
        // the cast rounds: for g = 0.5, 127.5 + 0.5 gives 128.
        expectNear(pixelAt(40, 20),
                   {static_cast<uint8_t>(255 * g + 0.5f), 0, static_cast<uint8_t>(255 * (1 - g) + 0.5f), 255},
                   1);
    }
    // The three sprites share one texture and one state, so they form one batch and the callback
    // runs once per frame: 3 calls for 3 frames, not 9.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(renderer().drawCalls(), 1);

    // A second lookup finds the cached program and compiles nothing.
    EXPECT_EQ(GLProgramCache::instance().programForKey("gain_program"), program);
    EXPECT_EQ(GLProgram::compileCount(), compiledBefore + 1);
}

TEST_F(Render, UniformsSetByNameReachTheShader) {
    const char* fragment = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec4 u_color;
uniform float u_scale;
void main() {
    gl_FragColor = u_color * u_scale * texture2D(u_texture, v_texCoord).a;
})";
    GLProgramState* state =
        GLProgramState::create(GLProgram::createWithSources(GLProgram::positionTextureColorVert(), fragment));
    ASSERT_NE(state, nullptr);
    const float color[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    state->setUniformVec4("u_color", color);
    state->setUniformFloat("u_scale", 0.5f);
    Log::clear();
    // Setting an unknown name logs an error but leaves the state usable, as the drawing below
    // shows.
    state->setUniformFloat("u_absent", 1.0f);
    EXPECT_TRUE(logged("no active uniform 'u_absent'"));

    Sprite* sprite = Sprite::create(picture("white.png", {255, 255, 255, 255}));
    sprite->setPosition(30, 30);
    sprite->setProgramState(state);
    Scene* scene = Scene::create();
    scene->addChild(sprite);
    drawFrame(scene);
    // Half of (1, 0.5, 0, 1) is (0.5, 0.25, 0, 0.5). The shader's output counts as premultiplied,
    // so red lands at about 128; multiplying by alpha once more would give 64.
    expectNear(pixelAt(30, 30), {128, 64, 0, 255}, 1);
}

TEST_F(Render, ShaderErrorsAreLoggedAndGiveNoProgram) {
    Log::clear();
    EXPECT_EQ(GLProgram::createWithSources(GLProgram::positionTextureColorVert(), "void main() { oops }"),
              nullptr);
    EXPECT_TRUE(logged("fragment shader does not compile"));
    Log::clear();
    // Each shader compiles alone, but the fragment shader reads a varying that the vertex shader
    // does not declare, so the failure appears only when linking.
    EXPECT_EQ(
        GLProgram::createWithSources("attribute vec4 a_position; void main() { gl_Position = a_position; }",
                                     "precision mediump float; varying vec2 v_unfed; void main() { "
                                     "gl_FragColor = vec4(v_unfed, 0, 1); }"),
        nullptr);
    EXPECT_TRUE(logged("does not link"));
}

TEST_F(Render, MissingOrCorruptPicturesLogAndDrawNothing) {
    // Both corrupt files begin with the marker bytes of their format, so they pass for that type
    // and the failure comes from decoding the garbage behind them.
    std::ofstream(dir_ + "corrupt.png", std::ios::binary) << "\x89PNG\r\n\x1a\n and then garbage";
    std::ofstream(dir_ + "corrupt.jpg", std::ios::binary) << "\xff\xd8\xff garbage";
    struct Case {
        std::string file;
        const char* error;
    } cases[] = {
        {dir_ + "corrupt.png", "bad PNG"},
        {dir_ + "corrupt.jpg", "bad JPEG"},
        {"no_such_picture.png", "file not found"},
    };
    for (const Case& c : cases) {
        Log::clear();
        Scene* scene = Scene::create();
        Sprite* sprite = Sprite::create(c.file);
        ASSERT_NE(sprite, nullptr);
        EXPECT_TRUE(sprite->texture()->isPlaceholder());
        EXPECT_EQ(sprite->texture()->pixelsWide(), 2);
        // This places the placeholder over the pixel read below, so black there means that it
        // draws nothing, not that it lies elsewhere.
        sprite->setPosition(1, 1);
        scene->addChild(sprite);
        drawFrame(scene);
        expectNear(pixelAt(1, 1), {0, 0, 0, 255}, 0);
        EXPECT_TRUE(logged("cannot load " + c.file)) << c.file;
        EXPECT_TRUE(logged(c.error)) << c.file;
    }
}

TEST_F(Render, TextureCacheLoadsOnceAndDropsUnusedOrAll) {
    TextureCache& cache = TextureCache::instance();
    cache.removeAllTextures();
    // Unequal sides reveal a swap of width and height.
    std::string a = picture("a.png", {1, 2, 3, 255}, 3, 5);
    std::string b = picture("b.png", {1, 2, 3, 255});
    Texture2D* ta = cache.addImage(a);
    EXPECT_EQ(cache.addImage(a), ta);
    EXPECT_EQ(cache.textureForKey(a), ta);
    EXPECT_EQ(ta->pixelsWide(), 3);
    EXPECT_EQ(ta->pixelsHigh(), 5);
    RefPtr<Texture2D> held = cache.addImage(b);
    // Releases still waiting in the pool would count as uses; after the drain the first texture is
    // held by the cache alone, the second also by the handle.
    AutoreleasePool::instance().drain();
    EXPECT_EQ(cache.size(), 2u);
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.textureForKey(a), nullptr);
    EXPECT_EQ(cache.textureForKey(b), held.get());
    cache.removeAllTextures();
    EXPECT_EQ(cache.size(), 0u);
    // The cache gave up its reference, but the handle keeps the texture alive.
    EXPECT_EQ(held->refCount(), 1u);
}

TEST_F(Render, ScissorClipsDrawing) {
    Scene* scene = Scene::create();
    auto* clip = test::ClippedNode::create({10, 10, 20, 20});
    clip->addChild(LayerColor::create({0, 255, 0, 255}, 100, 100));
    scene->addChild(clip);
    drawFrame(scene);
    expectNear(pixelAt(15, 15), {0, 255, 0, 255}, 0);
    // This point and the next lie within the 100x100 layer but outside the clip, which spans 10 to
    // 30 on both axes.
    expectNear(pixelAt(35, 15), {0, 0, 0, 255}, 0);
    expectNear(pixelAt(5, 5), {0, 0, 0, 255}, 0);
}

TEST_F(Render, CaptureRecordsEveryDrawCallWithItsTextureClipAndQuads) {
    Scene* scene = Scene::create();
    Sprite* red = Sprite::create(picture("red.png", {255, 0, 0, 255}));
    Sprite* green = Sprite::create(picture("green.png", {0, 255, 0, 255}));
    Sprite* redAgain = Sprite::create(picture("red.png", {255, 0, 0, 255}));
    auto* clip = test::ClippedNode::create({10, 10, 20, 20});
    clip->addChild(green);
    scene->addChild(red);
    scene->addChild(clip);
    scene->addChild(redAgain);

    std::vector<Vertex> vertices;
    std::vector<CapturedDraw> draws;
    renderer().setCapture(&vertices, &draws);
    drawFrame(scene);
    // Capturing ends here, so the second frame must leave both vectors as they are.
    renderer().setCapture(nullptr);
    drawFrame(scene);

    // The first and last sprites share a texture, yet they cannot merge, because the green one
    // between them has to be drawn in order.
    ASSERT_EQ(draws.size(), 3u);
    // Three quads of 4 vertices each.
    EXPECT_EQ(vertices.size(), 12u);
    EXPECT_EQ(draws[0].texture.get(), red->texture());
    EXPECT_EQ(draws[1].texture.get(), green->texture());
    EXPECT_EQ(draws[2].texture.get(), red->texture());
    EXPECT_EQ(draws[0].scissor, std::nullopt);
    EXPECT_EQ(draws[1].scissor, Rect(10, 10, 20, 20));
    for (const CapturedDraw& draw : draws) {
        EXPECT_EQ(draw.quads, 1u);
        EXPECT_EQ(draw.state.get(), GLProgramState::defaultState());
        EXPECT_EQ(draw.blend, BlendFunc::opaque()); // opaque pictures replace the target unblended
    }
}

TEST_F(Render, LabelDrawsTextInASystemFontAndColour) {
    Label* label = Label::createWithSystemFont("Hello", "Arial", 40);
    ASSERT_NE(label, nullptr);
    // The requested font name is resolved to a Liberation file, so the test needs that font on the
    // system.
    EXPECT_NE(label->fontFile().find("Liberation"), std::string::npos) << label->fontFile();
    Size size = label->contentSize();
    EXPECT_GT(size.width, 60);
    EXPECT_GT(size.height, 30);
    label->setTextColor({255, 0, 0, 255});
    label->setPosition(300, 300);
    Scene* scene = Scene::create();
    scene->addChild(label);
    drawFrame(scene);

    Rect box = label->boundingBox();
    std::vector<uint8_t> inside = pixels(box);
    int lit = 0;
    for (size_t i = 0; i < inside.size(); i += 4) {
        // Red text over black has no green, not even on its smoothed edges.
        EXPECT_EQ(inside[i + 1], 0);
        lit += inside[i] > 200;
    }
    EXPECT_GT(lit, 50);

    // The line is far wider than 60 pixels, yet the label keeps the size of the box it was given.
    Label* boxed = Label::createWithSystemFont("a b c d e f g h i j k l m n o p", "Arial", 20, {60, 200},
                                               TextHAlignment::Center, TextVAlignment::Center);
    EXPECT_EQ(boxed->contentSize(), Size(60, 200));
    boxed->setString("x");
    EXPECT_EQ(boxed->string(), "x");
}

TEST_F(Render, LabelAtContentScaleTwoKeepsItsDesignSizeAndDrawsLikeItsTwinAtTwiceTheSize) {
    // At content scale 2 a label magnified twice has pixels of its own: those of a label of twice the
    // font size in twice the box, drawn unmagnified (at content scale 1 they would be stretched).
    auto draw = [&](float contentScale, float fontSize, Size box, float scale, Size& size) {
        Director::instance().setContentScaleFactor(contentScale);
        Label* label = Label::createWithSystemFont("Hello", "Arial", fontSize, box, TextHAlignment::Center,
                                                   TextVAlignment::Center);
        Director::instance().setContentScaleFactor(1);
        size = label->contentSize();
        label->setTextColor({255, 255, 255, 255});
        label->setPosition(200, 200);
        label->setScale(scale);
        Scene* scene = Scene::create();
        scene->addChild(label);
        drawFrame(scene);
        return pixels({100, 160, 200, 80});
    };
    Size sharp, twin, soft;
    const std::vector<uint8_t> sharpPixels = draw(2, 24, {100, 40}, 2, sharp);
    EXPECT_EQ(sharp, Size(100, 40));
    EXPECT_EQ(sharpPixels, draw(1, 48, {200, 80}, 1, twin));
    EXPECT_NE(sharpPixels, draw(1, 24, {100, 40}, 2, soft));
    // Without a box, a label measures about as much in design points at either scale.
    Director::instance().setContentScaleFactor(2);
    const Size twice = Label::createWithSystemFont("Hello", "Arial", 24)->contentSize();
    Director::instance().setContentScaleFactor(1);
    const Size once = Label::createWithSystemFont("Hello", "Arial", 24)->contentSize();
    EXPECT_NEAR(twice.width, once.width, once.width * 0.06);
    EXPECT_NEAR(twice.height, once.height, 1);
}

TEST_F(Render, LabelAlignsItsTextInTheBox) {
    // Where the lit columns and rows of "I" fall in a 200x100 box, as fractions of the box.
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float minX, maxX, minY, maxY;
    } cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, 0.0f, 0.2f, 0.5f, 1.0f},
        {TextHAlignment::Center, TextVAlignment::Center, 0.4f, 0.6f, 0.25f, 0.75f},
        {TextHAlignment::Right, TextVAlignment::Bottom, 0.8f, 1.0f, 0.0f, 0.5f},
    };
    for (const Case& c : cases) {
        Label* label = Label::createWithSystemFont("I", "Arial", 30, {200, 100}, c.h, c.v);
        // With the anchor in the corner, the box covers exactly the rectangle read back below.
        label->setAnchorPoint({0, 0});
        label->setPosition(100, 100);
        Scene* scene = Scene::create();
        scene->addChild(label);
        drawFrame(scene);
        std::vector<uint8_t> box = pixels({100, 100, 200, 100});
        int lit = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 200; ++x) {
                if (box[(y * 200 + x) * 4] > 128) {
                    ++lit;
                    // Column 100 gives fx = 0.5, and row 25 from the top gives fy = 0.75 measured
                    // from the bottom.
                    float fx = x / 200.0f, fy = 1.0f - y / 100.0f; // rows come top first
                    EXPECT_TRUE(fx >= c.minX && fx <= c.maxX && fy >= c.minY && fy <= c.maxY)
                        << "pixel " << x << "," << y << " for alignment " << static_cast<int>(c.h);
                }
            }
        }
        // Without lit pixels the loop checks nothing, so an empty box would pass if this count
        // were not tested.
        EXPECT_GT(lit, 20);
    }
}

} // namespace
