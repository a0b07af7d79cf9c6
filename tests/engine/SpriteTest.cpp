#include "sprite/Sprite.h"

#include "RenderFixture.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/Scene.h"
#include "render/GLProgramState.h"
#include "render/LayerColor.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "sprite/Animation.h"
#include "sprite/AnimationCache.h"
#include "sprite/SpriteFrame.h"
#include "sprite/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace {

using namespace bl;

// A 64x64 original whose opaque pixels are a 16x24 gradient at (20, 10) from its top left.
constexpr int kOriginal = 64, kTrimX = 20, kTrimY = 10, kTrimW = 16, kTrimH = 24;

// Neighbouring pixels differ, so a shift by one pixel shows up in a comparison. For x up to 15 and
// y up to 23 red peaks at 190 and green at 214, so neither cast wraps. Blue stays at 200, which
// lets a test count lit pixels by that channel, and alpha alternates between 160 and 255 to bring
// partial transparency into play.
Color4B gradient(int x, int y) {
    return {static_cast<uint8_t>(40 + x * 10), static_cast<uint8_t>(30 + y * 8), 200,
            static_cast<uint8_t>(x % 2 ? 255 : 160)};
}

Image originalPicture() {
    // The background has to be fully transparent, since the trimming tests rely on the gradient
    // being the only part with alpha above zero.
    Image image = test::solidImage(kOriginal, kOriginal, {0, 0, 0, 0});
    for (int y = 0; y < kTrimH; ++y) {
        for (int x = 0; x < kTrimW; ++x) {
            Color4B c = gradient(x, y);
            // Rows run from the top, four bytes a pixel: gradient pixel (0, 0) lands at (10 * 64 +
            // 20) * 4 = byte 2640.
            uint8_t* p = &image.pixels()[((kTrimY + y) * kOriginal + kTrimX + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    return image;
}

// An atlas page holding the trimmed pixels at (pageX, pageY) with transparent padding around.
Image atlasPage(int pageX, int pageY) {
    // The size must agree with the width and height written into the plist in SetUp, and 128 is
    // also the row length in the index below.
    Image page = test::solidImage(128, 64, {0, 0, 0, 0});
    for (int y = 0; y < kTrimH; ++y) {
        for (int x = 0; x < kTrimW; ++x) {
            Color4B c = gradient(x, y);
            uint8_t* p = &page.pixels()[((pageY + y) * 128 + pageX + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    return page;
}

// Builds one plist entry for a frame: x, y, w, h locate the trimmed pixels on the page, trimX and
// trimY are their distance from the original's top left, and ow, oh are the size before trimming.
// The name goes into the XML unescaped, so it must not contain markup characters.
std::string frameEntry(const std::string& name, int x, int y, int w, int h, int trimX, int trimY, int ow,
                       int oh) {
    auto i = [](int v) { return "<integer>" + std::to_string(v) + "</integer>"; };
    return "<key>" + name + "</key><dict><key>x</key>" + i(x) + "<key>y</key>" + i(y) + "<key>w</key>" +
           i(w) + "<key>h</key>" + i(h) + "<key>rotated</key><false/><key>trimX</key>" + i(trimX) +
           "<key>trimY</key>" + i(trimY) + "<key>originalWidth</key>" + i(ow) + "<key>originalHeight</key>" +
           i(oh) + "</dict>";
}

// Gives a test a fresh folder of pictures and a loaded atlas of 31 frames. The frame cache is a
// singleton, so it is emptied both before loading and after the test to keep frames from leaking
// between tests.
class Sprites : public test::RenderTest {
  protected:
    void SetUp() override {
        test::RenderTest::SetUp();
        dir_ = test::freshFolder("sprites");
        test::writePng(dir_ + "original.png", originalPicture());
        // The gradient's position (3, 5) on the page has to match the x and y of the feature.png
        // entry below.
        test::writePng(dir_ + "page_0.png", atlasPage(3, 5));
        test::writePng(dir_ + "other.png", test::solidImage(4, 4, {0, 255, 0, 255}));
        std::string frames =
            frameEntry("feature.png", 3, 5, kTrimW, kTrimH, kTrimX, kTrimY, kOriginal, kOriginal);
        // Thirty names for 4x4 pieces of the same gradient, starting at x 3 to 6. They are
        // untrimmed, so their offset is 0 and their original size equals their own.
        for (int i = 0; i < 30; ++i) {
            frames += frameEntry("dot_" + std::to_string(i) + ".png", 3 + i % 4, 5, 4, 4, 0, 0, 4, 4);
        }
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the cache reads it.
        std::ofstream(dir_ + "atlas.plist")
            << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>pages</key><array><dict>"
               "<key>texture</key><string>page_0.png</string><key>width</key><integer>128</integer>"
               "<key>height</key><integer>64</integer><key>frames</key><dict>"
            << frames << "</dict></dict></array></dict></plist>";
        SpriteFrameCache::instance().removeSpriteFrames();
        ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile(dir_ + "atlas.plist"));
    }
    void TearDown() override {
        SpriteFrameCache::instance().removeSpriteFrames();
        test::RenderTest::TearDown();
    }
    // Draws the sprite in a scene of its own and returns the 256x256 corner of the window as RGBA
    // bytes, so test positions have to keep the sprite inside that area.
    std::vector<uint8_t> drawAlone(Sprite* sprite) {
        Scene* scene = Scene::create();
        scene->addChild(sprite);
        drawFrame(scene);
        return pixels({0, 0, 256, 256});
    }
    // File names are appended directly, so the path has to end with a separator.
    std::string dir_;
};

TEST_F(Sprites, TrimmedFrameDrawsTheSamePixelsAsItsUntrimmedOriginal) {
    struct Case {
        Vec2 position;
        float scale;
        float rotation;
        // Largest allowed difference per colour channel: an unscaled, unturned sprite must match
        // exactly, while scaling and turning leave room for rounding in texture sampling.
        int tolerance;
    } cases[] = {
        {{100, 100}, 1, 0, 0},
        {{128, 96}, 2, 0, 2},
        {{120, 120}, 1.5f, 30, 3},
    };
    for (const Case& c : cases) {
        auto place = [&](Sprite* s) {
            s->setPosition(c.position);
            s->setScale(c.scale);
            s->setRotation(c.rotation);
            return s;
        };
        std::vector<uint8_t> untrimmed = drawAlone(place(Sprite::create(dir_ + "original.png")));
        Sprite* trimmed = place(Sprite::createWithSpriteFrameName("feature.png"));
        // Layout uses the untrimmed size; with 16x24 instead, the centre, and with it the position
        // and rotation, would differ from the original's.
        EXPECT_EQ(trimmed->contentSize(), Size(kOriginal, kOriginal));
        std::vector<uint8_t> fromFrame = drawAlone(trimmed);
        ASSERT_EQ(untrimmed.size(), fromFrame.size());
        int worst = 0, lit = 0;
        for (size_t i = 0; i < untrimmed.size(); ++i) {
            worst = std::max(worst, std::abs(untrimmed[i] - fromFrame[i]));
            // Index 2 of each four bytes is blue, which is 200 in the whole gradient.
            lit += i % 4 == 2 && untrimmed[i] > 0;
        }
        EXPECT_LE(worst, c.tolerance) << "scale " << c.scale << " rotation " << c.rotation;
        // Two blank pictures would also match, so more than 192 of the 384 gradient pixels must be
        // lit.
        EXPECT_GT(lit, kTrimW * kTrimH / 2);
    }
}

TEST_F(Sprites, PictureFilesDrawOnlyWhereTheirPixelsLieWithTheSamePixels) {
    RefPtr<Texture2D> texture = TextureCache::instance().addImage(dir_ + "original.png");
    EXPECT_EQ(texture->contentRect(), Rect(kTrimX, kTrimY, kTrimW, kTrimH));
    const BlendFunc multiply{BlendFactor::DstColor, BlendFactor::Zero};
    // The pixels with a texel of transparent padding around them, 18x26, turned by 30 degrees.
    const float turned = (18 * std::cos(0.5236f) + 26 * 0.5f) * (18 * 0.5f + 26 * std::cos(0.5236f));
    struct Case {
        const char* name;
        Vec2 position;
        float scale, rotation;
        BlendFunc blend;
        // For the texture rect case, the opaque pixels span x 20..36 and y 10..34, and the
        // rectangle covers x 28..64 and y 0..30. That leaves 8x20 pixels, with a texel of padding
        // on the right and top but none on the two cut edges: 9x21.
        Rect frame;     // the part of the picture shown (the game's texture rect)
        // A turned sprite is clipped to the upright box around it: 18x26 at 30 degrees needs about
        // 28.6 x 31.5, or 901 pixels, times 1.5 squared gives about 2027.
        float clipArea; // of the sprite's draw call with trimming, in window pixels; 0 for none
    } cases[] = {
        {"whole", {100, 100}, 1, 0, BlendFunc::premultiplied(), Rect(0, 0, 64, 64), 18 * 26},
        {"between pixels", {100.3f, 99.6f}, 1, 0, BlendFunc::premultiplied(), Rect(0, 0, 64, 64), 18 * 26},
        {"scaled", {128, 96}, 2, 0, BlendFunc::premultiplied(), Rect(0, 0, 64, 64), 36 * 52},
        {"scaled and turned",
         {120, 120},
         1.5f,
         30,
         BlendFunc::premultiplied(),
         Rect(0, 0, 64, 64),
         turned * 2.25f},
        {"additive", {100, 100}, 1, 0, BlendFunc::additive(), Rect(0, 0, 64, 64), 18 * 26},
        // Transparent pixels darken the target when multiplying: nothing may be left out.
        {"multiplying", {100, 100}, 1, 0, multiply, Rect(0, 0, 64, 64), 0},
        // A rectangle cutting through the pixels keeps that cut edge and trims the others.
        {"texture rect", {100, 100}, 1, 0, BlendFunc::premultiplied(), Rect(28, 0, 36, 30), 9 * 21},
    };
    for (const Case& c : cases) {
        // Draws the same scene with trimming on or off and records its draw calls. The opaque
        // layer behind the sprite makes wrongly dropped or darkened pixels visible.
        auto draw = [&](bool trimming, std::vector<CapturedDraw>* calls) {
            Scene* scene = Scene::create();
            scene->addChild(LayerColor::create({90, 140, 200, 255}));
            Sprite* sprite = Sprite::createWithSpriteFrame(
                SpriteFrame::create(texture.get(), c.frame, {0, 0}, c.frame.size));
            sprite->setPosition(c.position);
            sprite->setScale(c.scale);
            sprite->setRotation(c.rotation);
            sprite->setBlendFunc(c.blend);
            scene->addChild(sprite);
            std::vector<Vertex> vertices;
            renderer().setTrimming(trimming);
            renderer().setCapture(&vertices, calls);
            drawFrame(scene);
            // The capture must end before the local vertices go out of scope, and trimming goes
            // back on for the next draw.
            renderer().setCapture(nullptr);
            renderer().setTrimming(true);
            return pixels({0, 0, 256, 256});
        };
        std::vector<CapturedDraw> trimmedCalls, wholeCalls;
        std::vector<uint8_t> trimmed = draw(true, &trimmedCalls), whole = draw(false, &wholeCalls);
        EXPECT_TRUE(trimmed == whole) << c.name;
        // The colour layer's draw call comes first, then the sprite's.
        ASSERT_EQ(trimmedCalls.size(), 2u) << c.name;
        ASSERT_EQ(wholeCalls.size(), 2u) << c.name;
        EXPECT_FALSE(wholeCalls[1].scissor) << c.name;
        const std::optional<Rect>& clip = trimmedCalls[1].scissor;
        if (c.clipArea == 0) {
            EXPECT_FALSE(clip) << c.name;
        } else {
            ASSERT_TRUE(clip.has_value()) << c.name;
            // One percent is tight enough to catch a clip rounded out to whole pixels: 19x27 = 513
            // against the expected 468.
            EXPECT_NEAR(clip->size.width * clip->size.height, c.clipArea, 0.01f * c.clipArea) << c.name;
        }
    }
}

TEST_F(Sprites, OpaquePicturesAtFullOpacityReplaceTheTargetWithoutBlending) {
    Image picture = test::solidImage(40, 30, {200, 100, 50, 255});
    // Byte 5 is the green of the second pixel; alpha stays 255, so the picture remains fully
    // opaque.
    picture.pixels()[5] = 180; // not one flat colour
    test::writePng(dir_ + "opaque.png", picture);
    struct Case {
        uint8_t opacity;
        bool trimming;
        BlendFunc expected;
    } cases[] = {
        {255, true, BlendFunc::opaque()},
        {254, true, BlendFunc::premultiplied()},
        {255, false, BlendFunc::premultiplied()},
    };
    for (const Case& c : cases) {
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create({90, 140, 200, 255}));
        Sprite* sprite = Sprite::create(dir_ + "opaque.png");
        // Fractional position and scale put the edges between pixels: 40 * 1.3 = 52 wide around
        // 100.5 spans 74.5 to 126.5. Replacing the target must match blending there too.
        sprite->setPosition(100.5f, 100.25f);
        sprite->setScale(1.3f);
        sprite->setOpacity(c.opacity);
        scene->addChild(sprite);
        std::vector<Vertex> vertices;
        std::vector<CapturedDraw> calls;
        renderer().setTrimming(c.trimming);
        renderer().setCapture(&vertices, &calls);
        drawFrame(scene);
        renderer().setCapture(nullptr);
        std::vector<uint8_t> drawn = pixels({0, 0, 256, 256});
        // Draws the scene again with the opposite setting and the capture off, so calls still
        // describes the first frame. Trimming is restored before the assertions, because a failing
        // ASSERT leaves the test at once.
        renderer().setTrimming(!c.trimming);
        drawFrame(scene);
        renderer().setTrimming(true);
        EXPECT_TRUE(drawn == pixels({0, 0, 256, 256})) << int(c.opacity);
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[1].blend, c.expected) << int(c.opacity) << " " << c.trimming;
    }
}

TEST_F(Sprites, FullyTransparentPicturesDrawNoQuad) {
    test::writePng(dir_ + "clear.png", test::solidImage(32, 32, {255, 255, 255, 0}));
    Scene* scene = Scene::create();
    scene->addChild(Sprite::create(dir_ + "clear.png"));
    drawFrame(scene);
    EXPECT_EQ(renderer().quads(), 0);
    // With trimming off the same sprite costs one quad, which shows that the zero above comes from
    // the transparent pixels and not from a sprite that failed to load.
    renderer().setTrimming(false);
    drawFrame(scene);
    renderer().setTrimming(true);
    EXPECT_EQ(renderer().quads(), 1);
}

TEST_F(Sprites, SpritesOfOneAtlasBatchAndAlternatingTexturesBreakTheBatch) {
    Scene* scene = Scene::create();
    for (int i = 0; i < 30; ++i) {
        Sprite* s = Sprite::createWithSpriteFrameName("dot_" + std::to_string(i) + ".png");
        s->setPosition(10.0f + 8 * i, 10);
        scene->addChild(s);
    }
    // Nodes that cannot show a pixel cost nothing.
    for (int i = 0; i < 200; ++i) {
        // These use another texture than the dots, so drawing even one would raise the counts of 1
        // call and 30 quads below.
        Sprite* hidden = Sprite::create(dir_ + "other.png");
        hidden->setScale(0);
        scene->addChild(hidden);
    }
    Sprite* invisible = Sprite::create(dir_ + "other.png");
    invisible->setVisible(false);
    scene->addChild(invisible);
    drawFrame(scene);
    EXPECT_EQ(renderer().drawCalls(), 1);
    EXPECT_EQ(renderer().quads(), 30);

    Scene* alternating = Scene::create();
    for (int i = 0; i < 30; ++i) {
        Sprite* s =
            i % 2 ? Sprite::create(dir_ + "other.png") : Sprite::createWithSpriteFrameName("dot_0.png");
        s->setPosition(10.0f + 8 * i, 10);
        alternating->addChild(s);
    }
    drawFrame(alternating);
    // Neighbours never share a texture, so no two sprites can join in one call. The counters cover
    // the latest frame alone; otherwise quads would read 60 here.
    EXPECT_EQ(renderer().drawCalls(), 30);
    EXPECT_EQ(renderer().quads(), 30);
}

TEST_F(Sprites, PicturesOfScaleTwoMeasureInDesignPointsAndDrawLikeAHalfSizeTwinMagnified) {
    // Loaded at content scale 1 and drawn at a node scale s, then loaded again at content scale 2 and
    // drawn at 2s: the texels land on the same pixels, whole pictures and trimmed frames alike.
    struct Case {
        const char* frame; // null: the whole picture file
        float scale;
        float rotation;
    } cases[] = {{nullptr, 1, 0}, {nullptr, 1.5f, 30}, {"feature.png", 1, 0}, {"feature.png", 1.5f, 30}};
    auto make = [&](const Case& c) {
        return c.frame ? Sprite::createWithSpriteFrameName(c.frame) : Sprite::create(dir_ + "original.png");
    };
    auto draw = [&](const Case& c, float contentScale) {
        Director::instance().setContentScaleFactor(contentScale);
        TextureCache::instance().removeAllTextures();
        SpriteFrameCache::instance().removeSpriteFrames();
        EXPECT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile(dir_ + "atlas.plist"));
        Sprite* sprite = make(c);
        EXPECT_EQ(sprite->contentSize(), Size(kOriginal, kOriginal) * (1 / contentScale));
        sprite->setPosition({128, 128});
        sprite->setScale(c.scale * contentScale);
        sprite->setRotation(c.rotation);
        std::vector<uint8_t> drawn = drawAlone(sprite);
        Director::instance().setContentScaleFactor(1);
        return drawn;
    };
    for (const Case& c : cases) {
        EXPECT_EQ(draw(c, 1), draw(c, 2)) << (c.frame ? c.frame : "file") << " at " << c.scale;
    }
    // A frame of a 2x page keeps its rectangle, trim and original in design points.
    Director::instance().setContentScaleFactor(2);
    TextureCache::instance().removeAllTextures();
    SpriteFrameCache::instance().removeSpriteFrames();
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile(dir_ + "atlas.plist"));
    Director::instance().setContentScaleFactor(1);
    SpriteFrame* frame = SpriteFrameCache::instance().spriteFrameByName("feature.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->rect(), Rect(1.5f, 2.5f, kTrimW / 2.0f, kTrimH / 2.0f));
    EXPECT_EQ(frame->trimOffset(), Vec2(kTrimX / 2.0f, kTrimY / 2.0f));
    EXPECT_EQ(frame->originalSize(), Size(kOriginal / 2.0f, kOriginal / 2.0f));
    EXPECT_EQ(frame->texture()->scale(), 2);
    EXPECT_EQ(frame->texture()->contentRect(), Rect(1.5f, 2.5f, kTrimW / 2.0f, kTrimH / 2.0f));
    TextureCache::instance().removeAllTextures();
}

TEST_F(Sprites, ContentSizeBoundingBoxAndPictureChanges) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("feature.png");
    EXPECT_EQ(sprite->frameName(), "feature.png");
    EXPECT_EQ(sprite->textureFile(), "");
    sprite->setPosition(100, 200);
    sprite->setScale(2, 0.5f);
    // Worked from the 64x64 original: 128x32 after scaling, centred on (100, 200), so the corner
    // is at (100 - 64, 200 - 16).
    EXPECT_EQ(sprite->boundingBox(), Rect(36, 184, 128, 32));

    sprite->setTexture(dir_ + "other.png");
    EXPECT_EQ(sprite->contentSize(), Size(4, 4));
    EXPECT_EQ(sprite->textureFile(), dir_ + "other.png");
    EXPECT_EQ(sprite->frameName(), "");

    sprite->setSpriteFrame("dot_3.png");
    EXPECT_EQ(sprite->frameName(), "dot_3.png");
    EXPECT_EQ(sprite->contentSize(), Size(4, 4));

    Log::clear();
    // An unknown name leaves the sprite's current frame in place, while creating a sprite with one
    // still returns a sprite, showing a placeholder texture.
    sprite->setSpriteFrame("no_such_frame.png");
    EXPECT_EQ(sprite->frameName(), "dot_3.png");
    Sprite* missing = Sprite::createWithSpriteFrameName("no_such_frame.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->texture()->isPlaceholder());
    bool logged = false;
    for (const std::string& line : Log::lines()) {
        logged = logged || line.find("no_such_frame.png") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

TEST_F(Sprites, FrameCacheDropsFramesByFileOrAll) {
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    EXPECT_EQ(cache.size(), 31u);
    EXPECT_TRUE(cache.isLoaded(dir_ + "atlas.plist"));
    // This reference keeps the frame usable after the cache drops it, as the check of its original
    // size below relies on.
    RefPtr<SpriteFrame> kept = cache.spriteFrameByName("feature.png");
    EXPECT_EQ(kept->rect(), Rect(3, 5, kTrimW, kTrimH));
    EXPECT_EQ(kept->trimOffset(), Vec2(kTrimX, kTrimY));
    cache.removeSpriteFramesFromFile(dir_ + "atlas.plist");
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.spriteFrameByName("feature.png"), nullptr);
    EXPECT_EQ(kept->originalSize(), Size(kOriginal, kOriginal));
    ASSERT_TRUE(cache.addSpriteFramesWithFile(dir_ + "atlas.plist"));
    cache.removeSpriteFrames();
    EXPECT_EQ(cache.size(), 0u);
}

TEST_F(Sprites, MalformedAtlasesLogAndAddNothing) {
    struct Case {
        const char* name;
        std::string body;
        const char* error;
    } cases[] = {
        {"broken.plist", "<plist><dict><key>pages</key><array>", "XML error"},
        {"nopages.plist", "<plist><dict><key>frames</key><dict/></dict></plist>", "no 'pages'"},
        {"outside.plist",
         "<plist><dict><key>pages</key><array><dict><key>texture</key><string>page_0.png</string>"
         "<key>frames</key><dict>" +
             frameEntry("huge.png", 100, 0, 64, 64, 0, 0, 64, 64) + "</dict></dict></array></dict></plist>",
         "outside"},
    };
    // Removes the 31 frames loaded by SetUp, so a size of 0 afterwards means the bad file added
    // nothing.
    SpriteFrameCache::instance().removeSpriteFrames();
    for (const Case& c : cases) {
        std::ofstream(dir_ + c.name) << c.body;
        Log::clear();
        SpriteFrameCache::instance().addSpriteFramesWithFile(dir_ + c.name);
        EXPECT_EQ(SpriteFrameCache::instance().size(), 0u) << c.name;
        bool logged = false;
        for (const std::string& line : Log::lines()) {
            // The file name and the reason must appear in the same log line.
            logged =
                logged || (line.find(c.name) != std::string::npos && line.find(c.error) != std::string::npos);
        }
        EXPECT_TRUE(logged) << c.name;
    }
    EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithFile(dir_ + "absent.plist"));
}

TEST_F(Sprites, AnimationCacheHoldsNamedFrameListsUntilDestroyed) {
    SpriteFrame* frame = SpriteFrameCache::instance().spriteFrameByName("dot_1.png");
    AnimationCache::instance().addAnimation(Animation::create({frame, frame}, 0.1f), "blink");
    Animation* blink = AnimationCache::instance().animationByName("blink");
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(blink->frames().size(), 2u);
    // A frame listed twice counts twice: 2 * 0.1 seconds.
    EXPECT_FLOAT_EQ(blink->duration(), 0.2f);
    AnimationCache::destroyInstance();
    // Asking for the instance again after destroying it gives an empty cache.
    EXPECT_EQ(AnimationCache::instance().animationByName("blink"), nullptr);
}

} // namespace
