/*
 * Checks the arithmetic of the hue matrix without drawing anything. Matrices made by HueManger are
 * compared with a separately computed closed form, with known values at a few angles and with
 * properties that hold at any angle, such as greys staying grey. The objects under test are
 * autoreleased: tests take no reference of their own, and TearDown drains the pool after each one.
 */
#include "base/AutoreleasePool.h"
#include "tint/HueManger.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The closed form of the hue rotation about the grey axis.
void expectClosedForm(const HueManger::Mat3& m, double degrees, double tolerance) {
    // Three numbers fill the matrix, each row being the one above shifted right by one place. At
    // 90 degrees k = 0 and s = 1, so p = 1/3, q = 1/3 + 0.57735 = 0.91068 and n = 1/3 - 0.57735 =
    // -0.24402.
    const double theta = degrees * M_PI / 180.0;
    const double k = std::cos(theta), s = std::sin(theta);
    const double p = (1 + 2 * k) / 3;
    const double q = (1 - k) / 3 + s / std::sqrt(3.0);
    const double n = (1 - k) / 3 - s / std::sqrt(3.0);
    const double expected[3][3] = {{p, q, n}, {n, p, q}, {q, n, p}};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(m[i][j], expected[i][j], tolerance)
                << "at " << degrees << " degrees, [" << i << "][" << j << "]";
        }
    }
}

// The caller does not own the result. It lives until the pool is drained in TearDown, which lets
// tests keep a reference to its matrix.
HueManger* tintAt(float degrees) {
    HueManger* tint = HueManger::create();
    tint->setHueAngle(degrees);
    return tint;
}

class TintMatrix : public ::testing::Test {
  protected:
    void TearDown() override { bl::AutoreleasePool::instance().drain(); }
};

TEST_F(TintMatrix, MatchesTheClosedFormAtTheSliderAngles) {
    for (float degrees : {0.0f, 36.0f, 90.0f, 120.0f, 180.0f, 270.0f, 360.0f}) {
        expectClosedForm(tintAt(degrees)->matrix(), degrees, 2e-6);
    }
}

TEST_F(TintMatrix, KnownValuesAtQuarterThirdAndHalfTurn) {
    const auto& quarter = tintAt(90)->matrix();
    EXPECT_NEAR(quarter[0][0], 0.33333f, 1e-5);
    EXPECT_NEAR(quarter[0][1], 0.91068f, 1e-5);
    EXPECT_NEAR(quarter[0][2], -0.24402f, 1e-5);

    // At a third of a turn red goes to green: the matrix is a pure permutation.
    const auto& third = tintAt(120)->matrix();
    // With cos = -1/2 and sin = sqrt(3)/2 the closed form gives p = 0, q = 1/2 + 1/2 = 1 and n =
    // 0.
    EXPECT_NEAR(third[0][1], 1.0f, 1e-6);
    EXPECT_NEAR(third[1][2], 1.0f, 1e-6);
    EXPECT_NEAR(third[2][0], 1.0f, 1e-6);
    EXPECT_NEAR(third[0][0], 0.0f, 1e-6);

    const auto& half = tintAt(180)->matrix();
    // Here cos = -1 and sin = 0, so p = (1 - 2)/3 = -1/3 and both other values are 2/3. Negative
    // entries are legal in the matrix.
    EXPECT_NEAR(half[0][0], -1.0f / 3, 1e-6);
    EXPECT_NEAR(half[0][1], 2.0f / 3, 1e-6);
    EXPECT_NEAR(half[0][2], 2.0f / 3, 1e-6);
}

TEST_F(TintMatrix, NoTurnAndFullTurnAreTheIdentity) {
    const HueManger::Mat3 identity = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const auto& none = tintAt(0)->matrix();
    const auto& full = tintAt(360)->matrix();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(none[i][j], identity[i][j], 1e-6);
            EXPECT_NEAR(full[i][j], identity[i][j], 1e-6);
        }
    }
}

TEST_F(TintMatrix, GreysStayGrey) {
    // An angle with no special symmetry. Rows and columns must both sum to 1, so a grey (g, g, g)
    // maps to itself whichever side the vector is multiplied from.
    const auto& m = tintAt(73)->matrix();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(m[i][0] + m[i][1] + m[i][2], 1.0f, 1e-6);
        EXPECT_NEAR(m[0][i] + m[1][i] + m[2][i], 1.0f, 1e-6);
    }
}

TEST_F(TintMatrix, MultiplyIsBTimesAAndMayWriteOverItsInputs) {
    const HueManger::Mat3 a = {{1, 2, 0}, {0, 1, 0}, {0, 0, 1}};
    const HueManger::Mat3 b = {{1, 0, 0}, {3, 1, 0}, {0, 0, 2}};
    HueManger::Mat3 c;
    HueManger::matrixMult(a, b, c);
    // b x a, row 1: (3, 1, 0) x a = (3, 7, 0)
    EXPECT_FLOAT_EQ(c[1][0], 3);
    // This entry tells the two orders apart: a x b would give 1 here.
    EXPECT_FLOAT_EQ(c[1][1], 7);
    EXPECT_FLOAT_EQ(c[0][1], 2);
    EXPECT_FLOAT_EQ(c[2][2], 2);

    // Starts equal to b and serves as both second input and output, so the result must match c.
    HueManger::Mat3 inPlace = {{1, 0, 0}, {3, 1, 0}, {0, 0, 2}};
    HueManger::matrixMult(a, inPlace, inPlace);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            EXPECT_FLOAT_EQ(inPlace[i][j], c[i][j]);
        }
    }
}

TEST_F(TintMatrix, NewObjectIsAutoreleasedWithTheIdentity) {
    // No angle is set, so the matrix is the one the object is created with.
    HueManger* tint = HueManger::create();
    EXPECT_TRUE(bl::AutoreleasePool::instance().contains(tint));
    EXPECT_FLOAT_EQ(tint->matrix()[0][0], 1);
    EXPECT_FLOAT_EQ(tint->matrix()[0][1], 0);
}

} // namespace
