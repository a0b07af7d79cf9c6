/*
 * Draws small scenes into offscreen targets and compares the pixels read back with saved files,
 * with a target drawn another way, or with known colours. A save ends in two stages: the file is
 * written in the background, then a later turn of the main loop runs the callback, so the tests
 * alternate between waiting for saves and running frames. Pixels read from a target are
 * premultiplied with the top row first, which the comparisons have to allow for.
 */
#include "render/RenderTexture.h"

#include "RenderFixture.h"
#include "base/AutoreleasePool.h"
#include "base/BackgroundJobs.h"
#include "core/Director.h"
#include "core/Scene.h"
#include "render/LayerColor.h"
#include "sprite/Sprite.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <utility>

namespace {

using namespace bl;

// The writable folder is global state in FileUtils, so SetUp remembers the old value and TearDown
// puts it back for the tests that follow.
class RenderTextures : public test::RenderTest {
  protected:
    void SetUp() override {
        test::RenderTest::SetUp();
        savedWritable_ = FileUtils::instance().writableFolder();
        dir_ = test::freshFolder("rendertexture");
        FileUtils::instance().setWritableFolder(dir_);
    }
    void TearDown() override {
        FileUtils::instance().setWritableFolder(savedWritable_);
        test::RenderTest::TearDown();
    }
    // Top half red, bottom half blue, a green square in the bottom-left corner.
    Scene* pictureScene() {
        // Children are drawn in the order added, so blue must come first: red then covers y 24 to
        // 47 and green the 16 by 16 corner at the origin. Added last, blue would hide both.
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create({0, 0, 255, 255}, 64, 48));
        LayerColor* top = LayerColor::create({255, 0, 0, 255}, 64, 24);
        top->setPosition(0, 24);
        scene->addChild(top);
        scene->addChild(LayerColor::create({0, 255, 0, 255}, 16, 16));
        return scene;
    }
    // Runs frames until the callback came or a few seconds passed.
    void runUntil(const bool& done) {
        // done is a reference, so the loop sees the callback set it. The limit of 500 turns makes
        // a lost callback fail the test instead of hanging it.
        for (int i = 0; i < 500 && !done; ++i) {
            RenderTexture::waitForSaves();
            Director::instance().mainLoop();
        }
    }
    std::string savedWritable_, dir_;
};

TEST_F(RenderTextures, SavedPictureDecodesToTheDrawnImage) {
    struct Case {
        const char* name;
        ImageFormat format;
        int tolerance;
    } cases[] = {{"snap.jpg", ImageFormat::Jpeg, 24}, {"snap.png", ImageFormat::Png, 0}};
    for (const Case& c : cases) {
        RenderTexture* target = RenderTexture::create(64, 48);
        ASSERT_NE(target, nullptr);
        // An opaque clear under opaque layers gives alpha 255 throughout, so premultiplied and
        // plain colours are equal and the file can be compared without converting.
        target->beginWithClear({0, 0, 0, 1});
        pictureScene()->visit(renderer(), Affine::identity(), 0);
        target->end();
        Image drawn = target->readImage();
        // Top-left pixel is red, bottom-left green: rows come top first.
        EXPECT_EQ(drawn.pixels()[0], 255);
        // Row 47 is the last of 48, so its first pixel starts at byte 47 * 64 * 4 = 12032, and
        // adding 1 selects green.
        EXPECT_EQ(drawn.pixels()[((47 * 64) * 4) + 1], 255);

        bool done = false, ok = false;
        std::string path;
        target->saveToFile(c.name, c.format, true,
                           [&](RenderTexture* rt, bool success, const std::string& full) {
                               EXPECT_EQ(rt, target);
                               done = true;
                               ok = success;
                               path = full;
                           });
        AutoreleasePool::instance().drain(); // the save keeps the target alive
        runUntil(done);
        ASSERT_TRUE(done) << c.name;
        EXPECT_TRUE(ok);
        EXPECT_EQ(path, dir_ + c.name);

        std::optional<Image> back = Image::load(path);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->width(), 64);
        ASSERT_EQ(back->height(), 48);
        int worst = 0;
        for (size_t i = 0; i < drawn.pixels().size(); ++i) {
            worst = std::max(worst, std::abs(drawn.pixels()[i] - back->pixels()[i]));
        }
        EXPECT_LE(worst, c.tolerance) << c.name;
        // No temporary file is left behind.
        int files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_)) {
            ++files;
        }
        // Both passes share the folder: the first leaves just the JPEG, the second adds the PNG. c
        // is a reference into cases, so comparing addresses tells the passes apart.
        EXPECT_EQ(files, &c == cases ? 1 : 2);
    }
}

// A scene with see-through layers over each other, a sprite and a clipped part.
Scene* layeredScene(const std::string& dir) {
    // The translucent colours make mistakes visible: a band drawn twice, or over an uncleared
    // background, would blend to a different colour. The clip box is 17 high, more than an even
    // band of 48 / 5 or 48 / 4 rows, so a band edge cuts through it.
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({0, 0, 255, 200}, 64, 48));
    test::writePng(dir + "dot.png", test::solidImage(21, 13, {250, 120, 10, 140}));
    Sprite* dot = Sprite::create(dir + "dot.png");
    dot->setPosition(30, 26);
    dot->setRotation(17);
    scene->addChild(dot);
    auto* clip = test::ClippedNode::create({8, 5, 30, 17});
    LayerColor* clipped = LayerColor::create({0, 255, 0, 120}, 64, 48);
    clip->addChild(clipped);
    scene->addChild(clip);
    return scene;
}

TEST_F(RenderTextures, APictureSpreadOverFramesIsTheSceneAtTheMomentItWasAskedFor) {
    Scene* scene = layeredScene(dir_);
    RefPtr<RenderTexture> whole = RenderTexture::create(64, 48);
    whole->render(scene);
    Image expected = whole->readImage();

    // Over an earlier picture, each band cleared just before it is drawn.
    RefPtr<RenderTexture> spread = RenderTexture::create(64, 48);
    // Opaque white would show through the translucent layers wherever a band was not cleared
    // first, so the match with the picture drawn in one go also checks the clearing.
    spread->clear({1, 1, 1, 1});
    spread->renderOverFrames(scene, 5, Color4F{0, 0, 0, 0});
    bool saved = false;
    spread->saveToFile("spread.png", ImageFormat::Png, true,
                       [&](RenderTexture*, bool ok, const std::string&) { saved = ok; });
    scene->removeAllChildren(); // what changes after the request is not in the picture
    AutoreleasePool::instance().drain();
    // Five bands, the first drawn in the next frame, each read back a frame after it is drawn.
    for (int frame = 1; frame <= 6; ++frame) {
        // Band 5 is drawn in frame 5 and read back in frame 6, so the target still counts as
        // drawing before the sixth turn and no longer after it.
        EXPECT_TRUE(spread->isDrawing()) << frame;
        Director::instance().mainLoop();
    }
    EXPECT_FALSE(spread->isDrawing());
    EXPECT_EQ(spread->readImage().pixels(), expected.pixels());
    for (int i = 0; i < 500 && !saved; ++i) {
        RenderTexture::waitForSaves();
        Director::instance().mainLoop();
    }
    ASSERT_TRUE(saved);
    std::ifstream in(dir_ + "spread.png", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::optional<Image> file = Image::decode(bytes.data(), bytes.size());
    ASSERT_TRUE(file);
    // The file holds unpremultiplied colours. The conversion changes expected in place, so it has
    // to come after the comparison with readImage above.
    expected.unpremultiply();
    EXPECT_EQ(file->pixels(), expected.pixels()) << "the bands are put together top row first";

    // Reading it back early finishes the drawing on the spot.
    RenderTexture* early = RenderTexture::create(64, 48);
    early->renderOverFrames(layeredScene(dir_), 4);
    // whole still holds the earlier picture, which would show through the translucent layers
    // without this clear. early gets no frame at all for its four bands, so readImage has to draw
    // them.
    whole->clear({0, 0, 0, 0});
    whole->render(layeredScene(dir_));
    EXPECT_EQ(early->readImage().pixels(), whole->readImage().pixels());
    EXPECT_FALSE(early->isDrawing());
}

TEST_F(RenderTextures, ATargetClearedForTheNextPictureFinishesThePictureBeingDrawn) {
    RefPtr<RenderTexture> whole = RenderTexture::create(64, 48);
    whole->render(layeredScene(dir_));
    Image expected = whole->readImage();
    expected.unpremultiply();

    // One target reused for two pictures, the second asked for while the first is still being drawn.
    RefPtr<RenderTexture> target = RenderTexture::create(64, 48);
    std::vector<std::string> written;
    auto save = [&](const char* name) {
        target->saveToFile(name, ImageFormat::Png, true,
                           [&](RenderTexture*, bool ok, const std::string& path) {
                               if (ok) {
                                   written.push_back(path);
                               }
                           });
    };
    target->renderOverFrames(layeredScene(dir_), 4);
    save("first.png");
    // One frame draws the first of four bands. The clear that follows must complete the other
    // three and keep the result for first.png before it wipes the target, or the file would hold a
    // partial or empty picture.
    Director::instance().mainLoop();
    target->clear({0, 0, 0, 0});
    target->renderOverFrames(pictureScene(), 4);
    save("second.png");
    for (int i = 0; i < 500 && written.size() < 2; ++i) {
        RenderTexture::waitForSaves();
        Director::instance().mainLoop();
    }
    ASSERT_EQ(written.size(), 2u);
    // The two encodes run on threads of their own: either may finish first.
    auto firstFile = std::find_if(written.begin(), written.end(),
                                  [](const std::string& path) { return path.ends_with("first.png"); });
    ASSERT_NE(firstFile, written.end());
    std::optional<Image> first = Image::load(*firstFile);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pixels(), expected.pixels());
}

TEST_F(RenderTextures, AFailedWriteIsReportedAsAFailure) {
    // The temporary stream closes at the end of the statement, so blocker is on disk as a plain
    // file and no folder can be made beneath it.
    std::ofstream(dir_ + "blocker") << "a file where a folder should be";
    RefPtr<RenderTexture> target = RenderTexture::create(8, 8);
    // A writable folder that cannot be made, then a name that would leave the writable folder.
    const std::pair<std::string, std::string> cases[] = {{dir_ + "blocker/sub", "my_image.jpg"},
                                                         {dir_, "../escape.jpg"}};
    bool done = false, ok = true;
    for (const auto& [writable, name] : cases) {
        done = false;
        // Starting from true, ok turns false only when the callback reports failure; done tells
        // that apart from a callback that never ran.
        ok = true;
        FileUtils::instance().setWritableFolder(writable);
        target->saveToFile(name, ImageFormat::Jpeg, true,
                           [&](RenderTexture*, bool success, const std::string&) {
                               done = true;
                               ok = success;
                           });
        runUntil(done);
        EXPECT_TRUE(done) << name;
        EXPECT_FALSE(ok) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ + "../escape.jpg"));
}

TEST_F(RenderTextures, ASaveWhoseCallbackNeverRunsLetsItsTargetGo) {
    // The game ends (the director is reset) after the picture is written but before its callback ran.
    FileUtils::instance().setWritableFolder(dir_);
    RefPtr<RenderTexture> target = RenderTexture::create(8, 8);
    bool called = false;
    target->saveToFile("dropped.jpg", ImageFormat::Jpeg, true,
                       [&](RenderTexture*, bool, const std::string&) { called = true; });
    target->saveToFile("../dropped.jpg", ImageFormat::Jpeg, true,
                       [&](RenderTexture*, bool, const std::string&) { called = true; });
    // No frame runs between here and the reset, so the finished jobs have no chance to deliver
    // their callbacks.
    waitForBackgroundJobs();
    Director::instance().reset();
    // The pool's own reference from create has to go before the count is read, or it would be more
    // than 1.
    AutoreleasePool::instance().drain();
    EXPECT_FALSE(called);
    EXPECT_EQ(target->refCount(), 1u) << "only the test holds the target";
}

TEST_F(RenderTextures, DrawingIntoTheTargetLeavesTheWindowAlone) {
    Scene* windowScene = Scene::create();
    windowScene->addChild(LayerColor::create({255, 255, 255, 255}));
    renderer().beginFrame();
    renderer().clear({0, 0, 0, 1});
    RenderTexture* target = RenderTexture::create(32, 32);
    target->render(pictureScene());
    // Visited after the target was drawn, still within the same frame. Were the target's 32 by 32
    // area still in force, the window pixel at (100, 100) would stay at the black clear colour.
    windowScene->visit(renderer(), Affine::identity(), 0);
    renderer().endFrame();
    EXPECT_EQ(pixelAt(100, 100).g, 255);
    Image drawn = target->readImage();
    EXPECT_EQ(drawn.pixels()[(31 * 32) * 4 + 1], 255); // bottom-left green in the target
}

} // namespace
