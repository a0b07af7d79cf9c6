#include "Script.h"

#include "ScriptRunner.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

using host::CommandKind;
using host::Script;
using host::ScriptRunner;
using host::TouchPhase;

namespace {

// A parse error is recorded as a test failure and yields an empty script, so the caller can go on
// without checking for null.
Script parsed(const std::string& text) {
    std::string error;
    auto script = Script::parse(text, error);
    EXPECT_TRUE(script) << error;
    return script ? *script : Script();
}

// Records what the runner did, frame by frame, as text.
class RecordingTarget : public host::ScriptTarget {
  public:
    void touch(TouchPhase phase, float x, float y) override {
        const char* names[] = {"down", "move", "up"};
        add(std::string(names[int(phase)]) + " " + number(x) + " " + number(y));
    }
    void backKey() override { add("back"); }
    void hostUnzip(bool ok) override { add(std::string("unzip ") + (ok ? "ok" : "fail")); }
    void hostImage(bool ok) override { add(std::string("image ") + (ok ? "ok" : "fail")); }
    void hostScale(float ratio) override { add("scale " + number(ratio)); }
    void appBackground() override {
        add("background");
        inBackground = true;
    }
    void appForeground() override {
        add("foreground");
        inBackground = false;
    }
    std::string runningScreen() override { return screen; }
    bool shot(const std::string& path, std::string& error) override {
        add("shot " + path);
        error = "disk full";
        return shotsWork;
    }
    bool dump(const std::string& path, std::string&) override {
        add("dump " + path);
        return true;
    }

    void add(const std::string& event) { events.push_back("f" + std::to_string(frame) + " " + event); }
    // "%g" rounds to six significant digits, so the float nearest 0.9 is recorded as "0.9" and 20
    // as "20".
    static std::string number(float v) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        return text;
    }

    int frame = 0;
    std::string screen;
    bool shotsWork = true;
    bool inBackground = false;
    std::vector<std::string> events;
};

// Runs frames of 1/60 s until the script ends or maxFrames have run.
ScriptRunner::State run(ScriptRunner& runner, RecordingTarget& target, int maxFrames,
                        const std::function<void(int)>& eachFrame = {}) {
    // The counter also moves on after the last frame, so it ends as the number of frames run: a
    // script that ends on frame 60 leaves 61.
    for (target.frame = 0; target.frame < maxFrames && runner.state() == ScriptRunner::State::Running;
         ++target.frame) {
        // Called before the runner, so a screen change made here is seen in the same frame.
        if (eachFrame) {
            eachFrame(target.frame);
        }
        // Time is computed from the frame number and not summed up, so rounding errors do not
        // build up over long runs.
        runner.beforeFrame(target.frame / 60.0);
        runner.afterFrame();
    }
    // Still Running if maxFrames ran out first, which the callers' state checks then catch.
    return runner.state();
}

// Runs frames 1/60 s of the wall clock apart, on a script clock: the game's clock stands still while the
// target is in the background.
ScriptRunner::State runOnScriptClock(ScriptRunner& runner, RecordingTarget& target, int maxFrames) {
    host::ScriptClock clock;
    double game = 0;
    for (target.frame = 0; target.frame < maxFrames && runner.state() == ScriptRunner::State::Running;
         ++target.frame) {
        runner.beforeFrame(clock.now(game, 100 + target.frame / 60.0, target.inBackground));
        runner.afterFrame();
        game += target.inBackground ? 0 : 1 / 60.0;
    }
    return runner.state();
}

} // namespace

TEST(ScriptParser, ReadsEveryCommandWithItsTime) {
    const Script script = parsed("# a demo\n"
                                 "0.5 tap 384 512   # play\n"
                                 "+1 drag 10 20 30 40 0.5\n"
                                 "\n"
                                 "2 down 1 2\n+0 move 3 4\n+0 up 5 6\n"
                                 "3 key back\n"
                                 "3 host unzip ok\n3 host image fail\n3 host scale 0.75\n"
                                 "4 wait scene MainScreen 12\n"
                                 "+0.25 wait scene LevelScreen\n"
                                 "+0 shot shots/with space.png\n"
                                 "+0 dump out/state.json\n"
                                 "+0 app background\n+0 app foreground\n"
                                 "9 quit\n");
    const auto& c = script.commands();
    ASSERT_EQ(c.size(), 16u);
    EXPECT_EQ(c[0].kind, CommandKind::Tap);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[0].time, 0.5);
    EXPECT_FALSE(c[0].relative);
    EXPECT_EQ(c[0].numbers, (std::vector<float>{384, 512}));
    EXPECT_TRUE(c[1].relative);
    // Start point, end point and, last, the duration in seconds.
    EXPECT_EQ(c[1].numbers, (std::vector<float>{10, 20, 30, 40, 0.5f}));
    EXPECT_EQ(c[5].kind, CommandKind::BackKey);
    EXPECT_TRUE(c[6].ok);
    EXPECT_FALSE(c[7].ok);
    EXPECT_EQ(c[8].numbers, (std::vector<float>{0.75f}));
    EXPECT_EQ(c[9].text, "MainScreen");
    EXPECT_EQ(c[9].timeout, 12);
    // No timeout is written on that line, so the default of 30 seconds applies.
    EXPECT_EQ(c[10].timeout, 30);
    // A path runs to the end of the line, spaces included.
    EXPECT_EQ(c[11].text, "shots/with space.png");
    EXPECT_EQ(c[12].kind, CommandKind::Dump);
    EXPECT_EQ(c[13].kind, CommandKind::AppBackground);
    EXPECT_EQ(c[14].kind, CommandKind::AppForeground);
    EXPECT_EQ(c[15].kind, CommandKind::Quit);
}

TEST(ScriptParser, BadLinesAreRefusedWithTheirNumber) {
    // Besides missing, extra and unknown words, the cases cover numbers that parse but cannot be
    // used: "nan", a negative duration, a zero timeout, and 5e50 and -1e39, which lie beyond a
    // float's range of about 3.4e38. The second case proves that comment lines are counted.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"tap 1 2", "line 1"},
        {"# fine\n-1 tap 1 2", "line 2"},
        {"1 tap 1", "line 1"},
        {"1 tap 1 two", "line 1"},
        {"1 drag 1 2 3 4 -1", "line 1"},
        {"1 key home", "line 1"},
        {"1 host unzip maybe", "line 1"},
        {"1 host scale big", "line 1"},
        {"1 host dance ok", "line 1"},
        {"1 app sleep", "line 1"},
        {"1 wait scene", "line 1"},
        {"1 wait scene Main 0", "line 1"},
        {"1 shot", "line 1"},
        {"1 jump 1 2", "line 1"},
        {"1 quit now", "line 1"},
        {"1 tap nan 2", "line 1"},
        {"1 tap 5e50 2", "line 1"},
        {"1 host scale -1e39", "line 1"},
        {"+ tap 1 2", "line 1"},
        {"1.5", "line 1"},
    };
    for (const auto& [text, where] : cases) {
        std::string error;
        EXPECT_FALSE(Script::parse(text, error)) << text;
        EXPECT_TRUE(error.starts_with(where)) << text << " -> " << error;
    }
}

TEST(ScriptLoad, OnlyAReadableFileIsAScript) {
    TestFolder folder;
    writeFile(folder / "fine.script", "1 quit\n");
    std::filesystem::create_directories(folder / "a-folder");
    std::string error;
    EXPECT_TRUE(Script::load(folder / "fine.script", error)) << error;
    for (const auto& [name, says] : std::vector<std::pair<std::string, std::string>>{
             {"missing.script", "cannot read"}, {"a-folder", "is a folder"}}) {
        error.clear();
        EXPECT_FALSE(Script::load(folder / name, error)) << name;
        EXPECT_NE(error.find(says), std::string::npos) << name << " -> " << error;
        EXPECT_NE(error.find((folder / name).string()), std::string::npos) << error;
    }
}

TEST(ScriptRunner, PlaysGesturesOnTheirFramesAndOutputsAfterDrawing) {
    RecordingTarget target;
    ScriptRunner runner(parsed("0 tap 100 200\n"
                               "0.05 drag 0 0 60 0 0.05\n"
                               "+0.1 key back\n"
                               "+0 shot a.png\n"
                               "+0 host unzip fail\n"),
                        target);

    EXPECT_EQ(run(runner, target, 100), ScriptRunner::State::Finished);
    // The drag starts at 0.05 s, frame 3, and lasts three frames, so x moves by 20 a frame and the
    // release shares frame 6 with the last move. "+0.1" counts from the drag's start, not its end:
    // 0.15 s is frame 9. The shot comes after that frame's drawing, so the unzip answer behind it
    // waits for frame 10 although it was due at the same time.
    EXPECT_EQ(target.events,
              (std::vector<std::string>{"f0 down 100 200", "f1 up 100 200", "f3 down 0 0", "f4 move 20 0",
                                        "f5 move 40 0", "f6 move 60 0", "f6 up 60 0", "f9 back",
                                        "f9 shot a.png", "f10 unzip fail"}));
}

TEST(ScriptRunner, AWaitHoldsTheScriptAndLaterRelativeTimesCountFromIt) {
    RecordingTarget target;
    ScriptRunner runner(parsed("0 wait scene MainScreen 5\n+0.5 host scale 0.9\n"), target);

    // The screen appears on frame 120, at 2 s. The next command counts from that moment and not
    // from the wait's own time of 0, so it plays at 2.5 s, frame 150.
    EXPECT_EQ(run(runner, target, 1000,
                  [&](int frame) { target.screen = frame >= 120 ? "MainScreen" : "testSplash"; }),
              ScriptRunner::State::Finished);
    EXPECT_EQ(target.events, (std::vector<std::string>{"f150 scale 0.9"}));
}

TEST(ScriptRunner, AWaitThatTimesOutOrAFailedShotFailsTheRun) {
    {
        RecordingTarget target;
        target.screen = "testSplash";
        ScriptRunner runner(parsed("0 wait scene MainScreen 1\n1 quit\n"), target);
        EXPECT_EQ(run(runner, target, 1000), ScriptRunner::State::Failed);
        // Frame 60 is the first at 1.0 s, where the wait expires; with frame 0 included, 61 have
        // run.
        EXPECT_EQ(target.frame, 61);
        EXPECT_NE(runner.failure().find("line 1"), std::string::npos) << runner.failure();
        // The message names the screen that was showing instead, which tells a reader where the
        // script got stuck.
        EXPECT_NE(runner.failure().find("testSplash"), std::string::npos) << runner.failure();
    }
    {
        RecordingTarget target;
        // The shot fails on the first frame, and the target's own error text has to reach the
        // runner's failure message.
        target.shotsWork = false;
        ScriptRunner runner(parsed("0 shot x.png\n1 quit\n"), target);
        EXPECT_EQ(run(runner, target, 1000), ScriptRunner::State::Failed);
        EXPECT_NE(runner.failure().find("disk full"), std::string::npos);
    }
}

TEST(ScriptRunner, InTheBackgroundScriptTimeRunsOnTheWallClock) {
    {
        RecordingTarget target;
        ScriptRunner runner(parsed("0 app background\n+2 app foreground\n+0.5 key back\n"), target);
        EXPECT_EQ(runOnScriptClock(runner, target, 1000), ScriptRunner::State::Finished);
        EXPECT_EQ(target.events, (std::vector<std::string>{"f0 background", "f120 foreground", "f150 back"}));
    }
    {
        RecordingTarget target;
        target.screen = "testSplash";
        ScriptRunner runner(parsed("1 app background\n+0 wait scene MainScreen 1\n"), target);
        EXPECT_EQ(runOnScriptClock(runner, target, 1000), ScriptRunner::State::Failed);
        EXPECT_EQ(target.frame, 121) << "the wait timed out in the background";
    }
}

TEST(ScriptRunner, QuitEndsTheRunAtOnce) {
    RecordingTarget target;
    ScriptRunner runner(parsed("1 quit\n2 key back\n"), target);
    EXPECT_EQ(run(runner, target, 1000), ScriptRunner::State::Finished);
    // The key was due a second later, so an event here would mean that the runner went on past the
    // quit.
    EXPECT_TRUE(target.events.empty());
    EXPECT_EQ(target.frame, 61);
}
