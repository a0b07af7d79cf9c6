/*
 * Checks that seeded random sequences repeat and stay in range, and that the shared log keeps
 * complete lines from several threads. The log is cleared before use because it is global, and is
 * read only after all writers have joined.
 */
#include "base/Log.h"
#include "base/Random.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace bl {
namespace {

TEST(CoreRandom, ASeedGivesTheSameSequenceEveryTime) {
    Random a(42), b(42), c(43);
    std::vector<uint32_t> first, second, other;
    for (int i = 0; i < 8; ++i) {
        first.push_back(a.next());
        second.push_back(b.next());
        other.push_back(c.next());
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    a.seed(42);
    EXPECT_EQ(a.next(), first[0]);
    EXPECT_EQ(Random().next(), Random(Random::kDefaultSeed).next());
}

TEST(CoreRandom, UnitIsTheNumberOverTwoToTheThirtyTwoAndStaysBelowOne) {
    Random r(7);
    // Both generators share a seed and draw once per pass, so the raw bits always belong to the
    // float beside them.
    Random copy(7);
    double sum = 0;
    for (int i = 0; i < 100000; ++i) {
        uint32_t bits = copy.next();
        float u = r.unit();
        ASSERT_GE(u, 0.0f);
        // Rounding can break this: 4294967295 / 2^32 becomes exactly 1 when rounded to the nearest
        // float.
        ASSERT_LT(u, 1.0f);
        ASSERT_NEAR(u, bits / 4294967296.0, 1.0 / (1 << 24));
        sum += u;
    }
    EXPECT_NEAR(sum / 100000, 0.5, 0.01);
}

TEST(CoreLog, KeepsEveryLineFromEveryThread) {
    Log::clear();
    log("plain %d", 1);
    logf(LogLevel::Error, "failed: %s\n", "disk full");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) {
                logf(LogLevel::Info, "thread %d line %d", t, i);
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    std::vector<std::string> lines = Log::lines();
    // Two lines from this thread plus 4 * 50 from the others.
    ASSERT_EQ(lines.size(), 202u);
    EXPECT_EQ(lines[0], "plain 1");
    EXPECT_EQ(lines[1], "failed: disk full"); // the trailing newline is not part of the line
    Log::clear();
    EXPECT_TRUE(Log::lines().empty());
}

} // namespace
} // namespace bl
