// Cost of the engine core in a studio-like frame (no drawing): the director's
// frame loop over a tree of about 200 nodes with the blink loops, wobbles and
// pulses a studio runs, a per-frame update and pending one-shot calls; beside
// the floor: the same property changes computed by a hand-written loop over a
// flat array. Also the cost of one touch going down through a screen's
// listeners. Prints "ratio: X" (our frame over the floor's) last.

#include "actions/Actions.h"
#include "core/Director.h"
#include "core/Layer.h"
#include "core/Scene.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerTouchOneByOne.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace bl;

// Wobblers and pulsers take consecutive buttons from the front of the list, 0 to 9 and 10 to 13,
// so their sum must not exceed the number of buttons. With these values all of them lie on page 0.
constexpr int kPages = 7, kButtonsPerPage = 20, kRigLayers = 25, kBlinkLayers = 5, kWobblers = 10,
              kPulsers = 4;

// Raw pointers into the scene built by buildStudio; use them only before the director is reset.
struct StudioLike {
    Layer* layer = nullptr;
    std::vector<Node*> buttons;
};

// Gives the frame loop a per-frame update to call, with a visible result in elapsed.
class Updating : public Layer {
  public:
    static Updating* create() {
        auto* layer = new Updating;
        return finishCreate(layer, layer->init());
    }
    void update(float dt) override { elapsed += dt; }
    float elapsed = 0;
};

// Builds the scene from a reset director and leaves it running, so every benchmark starts from the
// same tree. The buttons are collected page by page, which is the order the action loops below
// index them in.
StudioLike buildStudio() {
    Director& director = Director::instance();
    director.reset();
    director.setClockMode(Director::ClockMode::FixedStep);
    Scene* scene = Scene::create();
    StudioLike studio;
    Updating* layer = Updating::create();
    studio.layer = layer;
    scene->addChild(layer);
    for (int i = 0; i < kRigLayers; ++i) {
        Node* part = Node::create();
        part->setContentSize({768, 1024});
        layer->addChild(part, i);
        if (i < kBlinkLayers) {
            // One blink cycle lasts 3.2 s: 3 s shown, 0.2 s hidden. The floor uses the same
            // period.
            part->runAction(RepeatForever::create(Sequence::create(DelayTime::create(3), Hide::create(),
                                                                   DelayTime::create(0.2f), Show::create())));
        }
    }
    for (int page = 0; page < kPages; ++page) {
        Node* pageNode = Node::create();
        // Only page 0 sits at the origin; the others are parked 5000 units to the right but stay
        // in the tree, so the frame still carries their nodes.
        pageNode->setPosition(page == 0 ? 0.0f : 5000.0f, 0);
        layer->addChild(pageNode, 40);
        for (int b = 0; b < kButtonsPerPage; ++b) {
            Node* button = Node::create();
            button->setContentSize({90, 90});
            button->setAnchorPoint({0.5f, 0.5f});
            // Seven buttons to a row: b = 8 is column 1, row 1, at (160, 180).
            button->setPosition(60.0f + 100 * (b % 7), 80.0f + 100 * (b / 7));
            pageNode->addChild(button);
            studio.buttons.push_back(button);
        }
    }
    for (int i = 0; i < kWobblers; ++i) {
        // Four half-second turns, 0 to -20, back to 0, to 20 and back, make a 2 s cycle.
        studio.buttons[i]->runAction(
            RepeatForever::create(Sequence::create(RotateBy::create(0.5f, -20), RotateTo::create(0.5f, 0),
                                                   RotateBy::create(0.5f, 20), RotateTo::create(0.5f, 0))));
    }
    for (int i = 0; i < kPulsers; ++i) {
        // The delay grows with i, so the cycles last 2.6, 3.6, 4.6 and 5.6 s and the pulses drift
        // apart.
        studio.buttons[kWobblers + i]->runAction(RepeatForever::create(Sequence::create(
            SkewBy::create(0.2f, 0, 2), SkewBy::create(0.2f, 0, -2), DelayTime::create(2.0f + i),
            ScaleTo::create(0.1f, 1.05f), ScaleTo::create(0.1f, 1.0f))));
    }
    layer->scheduleUpdate();
    auto* listener = EventListenerTouchOneByOne::create();
    // Accepts a touch whose x in the layer's own space is not negative, so each touch costs one
    // coordinate conversion.
    listener->onTouchBegan = [layer](Touch* touch, Event*) {
        Vec2 p = layer->convertTouchToNodeSpace(touch);
        return p.x >= 0;
    };
    listener->onTouchEnded = [](Touch*, Event*) {};
    director.eventDispatcher().addEventListenerWithSceneGraphPriority(listener, layer);
    director.runWithScene(scene);
    return studio;
}

void BM_CoreFrame(benchmark::State& state) {
    StudioLike studio = buildStudio();
    Director& director = Director::instance();
    int frame = 0;
    for (auto _ : state) {
        // Two one-shot calls are added every 120 frames, under different keys so that they are
        // separate timers. The floor adds its two timers at the same frames.
        if (++frame % 120 == 0) {
            studio.layer->scheduleOnce([](float) {}, 0.5f, "ApplyItem");
            studio.layer->scheduleOnce([](float) {}, 0.5f, "ApplyEnable");
        }
        director.mainLoop();
    }
    // Read before the reset, while the layer pointer still belongs to the running scene.
    benchmark::DoNotOptimize(studio.layer->position());
    director.reset();
}

// The floor: the same animated properties as plain numbers, each computed from the time.
struct FlatNode {
    float rotation = 0, skewY = 0, scale = 1;
    bool visible = true;
};

// Works out each value directly from the elapsed time, with no nodes, actions or scheduler. The
// periods and amplitudes mirror those in buildStudio, so a change there needs the same change
// here.
void BM_CoreFloor(benchmark::State& state) {
    // 25 rig layers followed by 140 buttons: the wobblers start at index 25 and the pulsers at 35.
    std::vector<FlatNode> nodes(kRigLayers + kPages * kButtonsPerPage);
    double time = 0, layerElapsed = 0;
    std::vector<double> timers;
    int frame = 0;
    for (auto _ : state) {
        time += 1.0 / 60;
        layerElapsed += 1.0 / 60;
        if (++frame % 120 == 0) {
            timers.push_back(time + 0.5);
            timers.push_back(time + 0.5);
        }
        // Drops the timers that have come due. Each lives 0.5 s and a new pair comes every 2 s, so
        // no more than two are pending.
        std::erase_if(timers, [time](double due) { return due <= time; });
        for (int i = 0; i < kBlinkLayers; ++i) {
            double t = std::fmod(time, 3.2);
            nodes[i].visible = t < 3.0;
        }
        for (int i = 0; i < kWobblers; ++i) {
            double t = std::fmod(time, 2.0);
            // The angle in closed form: t = 0.25 gives -10, t = 0.5 gives -20, t = 0.75 gives -10
            // again, and t = 1.5 gives 20.
            double angle = t < 0.5   ? -40 * t
                           : t < 1.0 ? -20 + 40 * (t - 0.5)
                           : t < 1.5 ? 40 * (t - 1)
                                     : 20 - 40 * (t - 1.5);
            nodes[kRigLayers + i].rotation = static_cast<float>(angle);
        }
        for (int i = 0; i < kPulsers; ++i) {
            // Sum of the pulser's steps: 0.2 + 0.2 + (2 + i) + 0.1 + 0.1.
            double period = 2.6 + i;
            double t = std::fmod(time, period);
            FlatNode& n = nodes[kRigLayers + kWobblers + i];
            // Rises to 2 at 0.2 s and falls back to 0 at 0.4 s; t = 0.3 gives 1.
            n.skewY = static_cast<float>(t < 0.2 ? 10 * t : t < 0.4 ? 2 - 10 * (t - 0.2) : 0);
            n.scale = static_cast<float>(t > period - 0.2 ? 1.05 : 1.0);
        }
        benchmark::DoNotOptimize(nodes.data());
    }
    benchmark::DoNotOptimize(layerElapsed);
}

// Times a full touch, began and ended, including the delivery of queued events to the running
// scene.
void BM_TouchBegan(benchmark::State& state) {
    buildStudio();
    Director& director = Director::instance();
    EventDispatcher& input = director.eventDispatcher();
    int id = 0;
    for (auto _ : state) {
        // A new id for each iteration makes every touch a separate one; the end must carry the
        // same id as its beginning.
        input.dispatchTouchBegan(++id, {300, 400});
        input.dispatchTouchEnded(id, {300, 400});
        input.deliverQueued(director.runningScene());
    }
    director.reset();
}

BENCHMARK(BM_CoreFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_CoreFloor)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_TouchBegan)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Keeps the mean real time per iteration of each benchmark for the closing ratio.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Skips aggregate rows such as means over repetitions, which are not runs of their
            // own. With repetitions, the last run's time is the one kept.
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                // Keyed by the bare function name, because the full run name also carries the
                // minimum time. Accumulated time over iterations is the time per iteration: 1.2 s
                // over 60000 iterations is 20 microseconds.
                times[run.run_name.function_name] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A benchmark left out by a command-line filter reads as 0 here, and then no ratio is printed.
    double ours = reporter.times["BM_CoreFrame"], floor = reporter.times["BM_CoreFloor"];
    if (ours > 0 && floor > 0) {
        std::printf("ratio: %.3f\n", ours / floor);
    }
    benchmark::Shutdown();
    return 0;
}
