// Frame time and draw calls of a studio-like frame on a 768x1024 headless
// surface, beside the floor: the same vertices drawn by a minimal GL loop in
// one draw call. Prints "ratio: X" last: the median of our frame time over
// the floor's, measured on alternating frames so both see the same load.

#include "Alternating.h"
#include "FloorLoop.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/Scene.h"
#include "particles/ParticleSystem.h"
#include "platform/FileUtils.h"
#include "render/GLProgram.h"
#include "render/GLProgramCache.h"
#include "render/GLProgramState.h"
#include "render/GLView.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "render/Texture2D.h"
#include "sprite/Sprite.h"
#include "sprite/SpriteFrameCache.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace bl;

constexpr int kWidth = 768, kHeight = 1024;
// The grid has to fit the page: six columns of 340 end at 2040, inside 2048, and 30 layers fill
// five rows. A cell is 20 pixels larger than its feature, so neighbouring features do not touch.
constexpr int kLayers = 30, kCell = 340, kFeature = 320, kPage = 2048;

// The stream is a temporary that closes at the end of the statement, so the file is written out
// before a loader opens it.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The folder of the generated art, removed when the run ends.
std::string artFolder() {
    // The process id keeps two runs at once out of each other's folder and gives main the same
    // path again for the removal. The trailing slash lets callers append a file name directly.
    std::string name = "bench-render-";
    name += std::to_string(getpid());
    return (std::filesystem::temp_directory_path() / name).string() + "/";
}

// One atlas page of 30 features, each the trimmed part of a full-window original, plus a
// particle picture and two particle files.
std::string writeArt() {
    std::string dir = artFolder();
    std::filesystem::create_directories(dir);
    // Four bytes a pixel, all zero, so the parts of the page that no feature covers stay
    // transparent.
    std::vector<uint8_t> page(static_cast<size_t>(kPage) * kPage * 4, 0);
    std::string frames;
    for (int i = 0; i < kLayers; ++i) {
        // Layer 8 falls in column 2 of row 1, which puts its corner at x 682, y 342.
        int px = 2 + (i % 6) * kCell, py = 2 + (i / 6) * kCell;
        for (int y = 0; y < kFeature; ++y) {
            for (int x = 0; x < kFeature; ++x) {
                uint8_t* p = &page[(static_cast<size_t>(py + y) * kPage + px + x) * 4];
                // A disc of radius 150 around the feature's centre is opaque and the rest gets
                // alpha 96, so no pixel of a feature is fully transparent.
                bool inside = (x - 160) * (x - 160) + (y - 160) * (y - 160) < 150 * 150;
                p[0] = static_cast<uint8_t>(i * 8);
                // x runs to 319 and the cast keeps the low eight bits, so the ramp starts again at
                // 256: column 300 stores 44.
                p[1] = static_cast<uint8_t>(x);
                p[2] = static_cast<uint8_t>(y);
                p[3] = inside ? 255 : 96;
            }
        }
        // The remainder keeps the feature inside its 768x1024 original, with trimX below 448 and
        // trimY below 704. Layer 29 gets 1073 % 448 = 177 and 1537 % 704 = 129.
        int trimX = (i * 37) % (kWidth - kFeature), trimY = (i * 53) % (kHeight - kFeature);
        auto n = [](int v) { return "<integer>" + std::to_string(v) + "</integer>"; };
        frames += "<key>layer_" + std::to_string(i) + ".png</key><dict><key>x</key>" + n(px) +
                  "<key>y</key>" + n(py) + "<key>w</key>" + n(kFeature) + "<key>h</key>" + n(kFeature) +
                  "<key>rotated</key><false/><key>trimX</key>" + n(trimX) + "<key>trimY</key>" + n(trimY) +
                  "<key>originalWidth</key>" + n(kWidth) + "<key>originalHeight</key>" + n(kHeight) +
                  "</dict>";
    }
    writeFile(dir + "studio_0.png", Image(kPage, kPage, std::move(page)).encode(ImageFormat::Png, true));
    std::ofstream(dir + "studio.plist")
        << "<plist version=\"1.0\"><dict><key>pages</key><array><dict>"
           "<key>texture</key><string>studio_0.png</string><key>frames</key><dict>"
        << frames << "</dict></dict></array></dict></plist>";
    std::vector<uint8_t> spark(32 * 32 * 4, 255);
    writeFile(dir + "spark.png", Image(32, 32, std::move(spark)).encode(ImageFormat::Png, true));
    // The two files differ only in the blend flag. At 100 particles a second, each living 1.5
    // seconds, a system settles at 150, exactly its maxParticles.
    for (const char* name : {"sparkle", "glow"}) {
        bool additive = std::string(name) == "glow";
        std::ofstream(dir + name + ".plist")
            << "<plist version=\"1.0\"><dict><key>texture</key><string>spark.png</string>"
               "<key>duration</key><real>-1</real><key>maxParticles</key><integer>150</integer>"
               "<key>emissionRate</key><real>100</real><key>life</key><real>1.5</real>"
               "<key>speed</key><real>120</real><key>angleVariance</key><real>180</real>"
               "<key>startSize</key><real>24</real><key>endSize</key><real>4</real>"
               "<key>positionVarianceX</key><real>300</real><key>positionVarianceY</key><real>400</real>"
               "<key>blendAdditive</key>"
            << (additive ? "<true/>" : "<false/>") << "</dict></plist>";
    }
    return dir;
}

const char* kTintFragment = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform mat3 u_hue;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord);
    gl_FragColor = vec4(u_hue * c.rgb, c.a);
})";

// Holds counted references, so the scene and the particle systems outlive the pool drain at the
// end of studio().
struct Studio {
    RefPtr<Scene> scene;
    std::vector<RefPtr<ParticleSystem>> particles;
};

// Builds the scene on the first call and hands the same one to every later caller. The benchmark
// library may call a function several times while it looks for an iteration count, and the static
// keeps the art from being written and loaded again. The first call needs a current GL view, and
// callers make it before their timed loop so that the build is not measured.
Studio& studio() {
    static Studio s = [] {
        Studio made;
        std::string dir = writeArt();
        SpriteFrameCache::instance().addSpriteFramesWithFile(dir + "studio.plist");
        made.scene = Scene::create();
        for (int i = 0; i < kLayers; ++i) {
            Sprite* layer = Sprite::createWithSpriteFrameName("layer_" + std::to_string(i) + ".png");
            layer->setPosition(kWidth / 2.0f, kHeight / 2.0f);
            made.scene->addChild(layer);
        }
        // Sprites scaled to zero have no area to fill; they add nodes to the scene without adding
        // pixels.
        for (int i = 0; i < 200; ++i) {
            Sprite* hidden = Sprite::createWithSpriteFrameName("layer_0.png");
            hidden->setScale(0);
            made.scene->addChild(hidden);
        }
        for (const char* file : {"sparkle.plist", "glow.plist"}) {
            ParticleSystem* system = ParticleSystem::create(dir + file);
            system->setPosition(kWidth / 2.0f, kHeight / 2.0f);
            made.scene->addChild(system);
            made.particles.emplace_back(system);
        }
        GLProgram* program =
            GLProgram::createWithSources(GLProgram::positionTextureColorNoMVPVert(), kTintFragment);
        GLProgramCache::instance().addProgram(program, "tint_program");
        GLProgramState* state = GLProgramState::create(program);
        // Static because the callback reads it long after this function has returned. Each row and
        // each column adds up to 1, so grey keeps its value while other colours turn.
        static const float rotation[9] = {0.33f, 0.91f, -0.24f, -0.24f, 0.33f, 0.91f, 0.91f, -0.24f, 0.33f};
        state->setUniformCallback(
            "u_hue", [](GLProgram*, Uniform* u) { GLProgram::setUniformMat3(u->location, rotation); });
        // These reuse the first three layers' frames and share one program state, so they differ
        // from the plain layers in the program and not in the texture.
        for (int i = 0; i < 3; ++i) {
            Sprite* tinted = Sprite::createWithSpriteFrameName("layer_" + std::to_string(i) + ".png");
            tinted->setPosition(kWidth / 2.0f, kHeight / 2.0f);
            tinted->setProgramState(state);
            made.scene->addChild(tinted);
        }
        // Let the particle systems fill up.
        for (int i = 0; i < 120; ++i) {
            // 120 steps of 1/60 make two seconds, longer than the 1.5 second life, so the systems
            // have reached their steady count before a frame is measured.
            for (auto& system : made.particles) {
                system->update(1.0f / 60);
            }
        }
        // Nothing between here and the timed loops drains the pool, so the temporaries of the
        // build are let go now.
        AutoreleasePool::instance().drain();
        return made;
    }();
    return s;
}

void BM_StudioFrame(benchmark::State& state) {
    Renderer& renderer = GLView::current()->renderer();
    Scene* scene = studio().scene.get();
    for (auto _ : state) {
        renderer.drawFrame(scene);
        // Waits until the GPU is done, so the time covers the drawing and not just the handing
        // over of commands.
        glFinish();
    }
    state.counters["draw_calls"] = renderer.drawCalls();
    state.counters["quads"] = renderer.quads();
}

// The floor: the very vertices of one studio frame, one texture, one program, one static buffer,
// one draw call per frame.
bench::FloorLoop studioFloor() {
    Renderer& renderer = GLView::current()->renderer();
    std::vector<Vertex> vertices;
    // The renderer is given the address of a local vector, so the capture has to be switched off
    // again before the vector is moved away below.
    renderer.setCapture(&vertices);
    renderer.drawFrame(studio().scene.get());
    renderer.setCapture(nullptr);
    // Four vertices make a quad, so 1200 captured vertices count as 300 quads. The size is read
    // here because the vector is moved out in the next statement.
    CapturedDraw one{Sprite::createWithSpriteFrameName("layer_0.png")->texture(),
                     GLProgramState::defaultState(), BlendFunc::premultiplied(), std::nullopt,
                     vertices.size() / 4};
    return bench::FloorLoop(std::move(vertices), std::vector<CapturedDraw>{std::move(one)});
}

// The capture and the set-up of the loop happen before the timed part, so only the floor's own
// drawing is measured.
void BM_Floor(benchmark::State& state) {
    bench::FloorLoop floor = studioFloor();
    for (auto _ : state) {
        floor.drawFrame();
    }
    state.counters["draw_calls"] = static_cast<double>(floor.drawCalls());
    state.counters["quads"] = static_cast<double>(floor.quads());
}

// Our frame over the floor's, from alternating frames so both see the same machine load.
double interleavedRatio = 0;

void BM_Alternating(benchmark::State& state) {
    Renderer& renderer = GLView::current()->renderer();
    Scene* scene = studio().scene.get();
    bench::FloorLoop floor = studioFloor();
    bench::Alternation result = bench::alternate(
        state,
        [&] {
            renderer.drawFrame(scene);
            glFinish();
        },
        [&] {
            floor.drawFrame();
            // The floor draws outside the renderer, which must not go on relying on GL state it
            // set before; without the reset its next frame could skip a binding it needs.
            renderer.resetState();
        });
    // Stays 0 when a filter on the command line leaves this benchmark out, and main then prints no
    // ratio.
    interleavedRatio = result.ratio();
}

BENCHMARK(BM_StudioFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Alternating)->Unit(benchmark::kMillisecond)->MinTime(4.0);

} // namespace

int main(int argc, char** argv) {
    // Comes first because the benchmarks reach the renderer through GLView::current().
    GLView* view = GLView::createHeadless({kWidth, kHeight}, GLContextAttrs{});
    if (!view) {
        std::fprintf(stderr, "bench_render: no headless GL\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Printed after the benchmarks have reported, so it is the last line. A value of 1.5 means our
    // frame takes half as long again as the floor's.
    if (interleavedRatio > 0) {
        std::printf("ratio: %.3f\n", interleavedRatio);
    }
    benchmark::Shutdown();
    std::error_code ignored;
    // The error code overload does not throw on a file system error, and a folder that was never
    // made, as when a filter matches no benchmark, is no error.
    std::filesystem::remove_all(artFolder(), ignored);
    return 0;
}
