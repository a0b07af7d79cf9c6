/*
 * Checks that the event log writes one JSON line per event, with the time first, then the event's
 * name and its fields in the order they were given, and that an append which cannot reach its file
 * returns false.
 */
#include "AnalyticsLog.h"

#include "TestFolder.h"

#include <gtest/gtest.h>
#include <sstream>

TEST(AnalyticsLog, AppendsOneJsonLinePerEvent) {
    TestFolder folder;
    host::AnalyticsLog log(folder / "data/analytics.jsonl");

    EXPECT_TRUE(log.append("user_property", {{"name", "Brisolane"}, {"value", ""}}));
    EXPECT_TRUE(log.append("screen", {{"name", "MainScreen"}, {"class", "MainScreen"}}));

    std::istringstream lines(readFile(folder / "data/analytics.jsonl"));
    std::string first, second, rest;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_FALSE(std::getline(lines, rest));
    EXPECT_TRUE(first.starts_with(R"({"time":)")) << first;
    EXPECT_TRUE(first.ends_with(R"("event":"user_property","name":"Brisolane","value":""})")) << first;
    EXPECT_TRUE(second.ends_with(R"("event":"screen","name":"MainScreen","class":"MainScreen"})")) << second;
}

TEST(AnalyticsLog, AnUnwritableFileIsReported) {
    TestFolder folder;
    // With a plain file named data in the way, the log's parent folder cannot exist, so the append
    // has nowhere to write.
    writeFile(folder / "data", "a file where the folder should be");
    host::AnalyticsLog log(folder / "data/analytics.jsonl");
    EXPECT_FALSE(log.append("screen"));
}
