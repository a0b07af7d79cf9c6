/*
 * Checks the easing curves twice: first as plain functions against their formulas, then through
 * the actions that apply them to a node. The function tests need no scene, while the action tests
 * use the fixture's scene and step it frame by frame, 60 frames to a second. Inner points are
 * compared within a tolerance, but finished actions must land on their target exactly, since a
 * rounding error left there would stay in the node's position or rotation.
 */
#include "CoreFixture.h"
#include "actions/Actions.h"
#include "core/Node.h"

#include <cmath>
#include <numbers>

namespace bl::test {
namespace {

// The expected value is a double worked out apart from the float curve, hence the tolerance of
// 1e-5 in the comparison.
struct CurvePoint {
    const char* name;
    float (*curve)(float);
    float t;
    double expected;
};

// Reference values written out from the formulas.
const double s = 1.70158, s2 = 1.70158 * 1.525;
// The points are picked to reach every branch. The bounce changes arcs at 1, 2 and 2.5 over 2.75,
// about 0.36, 0.73 and 0.91, so 0.2, 0.5, 0.8 and 0.95 fall in four different arcs. The back
// curves leave the range 0 to 1: backInOut is about -0.1 at 0.25 and 1.1 at 0.75.
const CurvePoint kPoints[] = {
    {"backIn", easeBackIn, 0.0f, 0},
    {"backIn", easeBackIn, 0.25f, 0.0625 * ((s + 1) * 0.25 - s)},
    {"backIn", easeBackIn, 0.5f, 0.25 * ((s + 1) * 0.5 - s)},
    {"backIn", easeBackIn, 1.0f, 1},
    {"backOut", easeBackOut, 0.0f, 0},
    {"backOut", easeBackOut, 0.5f, 0.25 * ((s + 1) * -0.5 + s) + 1},
    {"backOut", easeBackOut, 0.75f, 0.0625 * ((s + 1) * -0.25 + s) + 1},
    {"backOut", easeBackOut, 1.0f, 1},
    {"backInOut", easeBackInOut, 0.25f, 0.25 * ((s2 + 1) * 0.5 - s2) / 2},
    {"backInOut", easeBackInOut, 0.5f, 0.5},
    {"backInOut", easeBackInOut, 0.75f, 0.25 * ((s2 + 1) * -0.5 + s2) / 2 + 1},
    {"backInOut", easeBackInOut, 1.0f, 1},
    {"bounceOut", easeBounceOut, 0.2f, 7.5625 * 0.04},
    {"bounceOut", easeBounceOut, 0.5f, 7.5625 * std::pow(0.5 - 1.5 / 2.75, 2) + 0.75},
    {"bounceOut", easeBounceOut, 0.8f, 7.5625 * std::pow(0.8 - 2.25 / 2.75, 2) + 0.9375},
    {"bounceOut", easeBounceOut, 0.95f, 7.5625 * std::pow(0.95 - 2.625 / 2.75, 2) + 0.984375},
    {"bounceOut", easeBounceOut, 1.0f, 1},
    {"circleIn", easeCircleIn, 0.0f, 0},
    {"circleIn", easeCircleIn, 0.5f, 1 - std::sqrt(0.75)},
    {"circleIn", easeCircleIn, 0.9f, 1 - std::sqrt(1 - 0.81)},
    {"circleIn", easeCircleIn, 1.0f, 1},
    {"decelerate", easeOutDecelerate, 0.0f, 0},
    {"decelerate", easeOutDecelerate, 0.2f, 1 - std::pow(0.8, 5)},
    {"decelerate", easeOutDecelerate, 0.5f, 1 - std::pow(0.5, 5)},
    {"decelerate", easeOutDecelerate, 1.0f, 1},
};

TEST(ActionEasing, CurvesMatchTheirFormulas) {
    for (const CurvePoint& p : kPoints) {
        EXPECT_NEAR(p.curve(p.t), p.expected, 1e-5) << p.name << " at " << p.t;
    }
}

TEST(ActionEasing, ElasticOutRingsWithItsPeriod) {
    auto formula = [](double t, double period) {
        return std::pow(2.0, -10 * t) * std::sin((t - period / 4) * 2 * std::numbers::pi / period) + 1;
    };
    for (float period : {0.3f, 0.45f}) {
        for (float t : {0.1f, 0.25f, 0.5f, 0.8f}) {
            EXPECT_NEAR(easeElasticOut(t, period), formula(t, period), 1e-5) << period << " at " << t;
        }
        EXPECT_EQ(easeElasticOut(0, period), 0);
        // The end has to be a case of its own: with period 0.3 the formula gives 1 + sin(30°) /
        // 1024 there, about 1.0005, and an action would stop beside its target.
        EXPECT_EQ(easeElasticOut(1, period), 1);
    }
    // Here the formula gives 0.5 * sin(30°) + 1 = 1.25.
    EXPECT_GT(easeElasticOut(0.1f), 1);                         // overshoots
    EXPECT_NEAR(easeElasticOut(0.3f), formula(0.3, 0.3), 1e-5); // the default period is 0.3
}

using ActionEase = EngineTest;

TEST_F(ActionEase, EasedActionsFollowTheCurveAndEndExactly) {
    // The lambdas give every create function the same signature, so that one table can hold them.
    // The elastic curve is wrapped too, as it also takes a period, which is left at its default.
    struct Case {
        const char* name;
        ActionInterval* (*make)(ActionInterval*);
        float (*curve)(float);
    };
    const Case cases[] = {
        {"backIn", [](ActionInterval* a) -> ActionInterval* { return EaseBackIn::create(a); }, easeBackIn},
        {"backOut", [](ActionInterval* a) -> ActionInterval* { return EaseBackOut::create(a); }, easeBackOut},
        {"backInOut", [](ActionInterval* a) -> ActionInterval* { return EaseBackInOut::create(a); },
         easeBackInOut},
        {"bounceOut", [](ActionInterval* a) -> ActionInterval* { return EaseBounceOut::create(a); },
         easeBounceOut},
        {"circleIn", [](ActionInterval* a) -> ActionInterval* { return EaseCircleIn::create(a); },
         easeCircleIn},
        {"elasticOut", [](ActionInterval* a) -> ActionInterval* { return EaseElasticOut::create(a); },
         [](float t) { return easeElasticOut(t); }},
        {"decelerate", [](ActionInterval* a) -> ActionInterval* { return EaseDecelerate::create(a); },
         easeOutDecelerate},
    };
    for (const Case& c : cases) {
        Node* node = Node::create();
        scene->addChild(node);
        node->runAction(c.make(MoveBy::create(1, {100, 0})));
        // 15 of 60 frames are a quarter of the one-second move, so the node should stand at 100
        // times the curve at 0.25.
        frames(15);
        EXPECT_NEAR(node->position().x, 100 * c.curve(0.25f), 1e-3) << c.name;
        // These 45 frames complete the second. The position must then be exactly 100, and the
        // finished action must be gone from the node.
        frames(45);
        EXPECT_EQ(node->position().x, 100) << c.name;
        EXPECT_EQ(node->numberOfRunningActions(), 0u) << c.name;
    }
}

TEST_F(ActionEase, SpinWithCircleEaseInTurnsAllTheWay) {
    Node* button = Node::create();
    scene->addChild(button);
    button->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.5f), EaseCircleIn::create(RotateBy::create(1, 720)),
                         EaseCircleIn::create(RotateBy::create(1, -720)))));
    // The first 30 frames pass in the delay, so the turn is halfway through: 720 * (1 -
    // sqrt(0.75)), about 96.5 degrees.
    frames(60);
    EXPECT_NEAR(button->rotation(), 720 * easeCircleIn(0.5f), 1e-2);
    frames(30);
    // Two full turns are kept as 720 and not folded back to 0, which the turn back relies on to
    // end at 0.
    EXPECT_EQ(button->rotation(), 720);
    // One more second plays the turn back and completes the first round, 2.5 seconds or 150 frames
    // in all.
    frames(60);
    EXPECT_EQ(button->rotation(), 0);
}

} // namespace
} // namespace bl::test
