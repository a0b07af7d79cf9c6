/*
 * Stands in for the platform: each request becomes one string, the call's name followed by its
 * arguments, and is kept in order of arrival. Tests compare the list from calls() with the one
 * they expect, so the wording here is part of those checks. One mutex guards both adding and
 * reading.
 */
#pragma once
// A host that records what the game asked of it.

#include "platform/HostServices.h"

#include <mutex>
#include <string>
#include <vector>

class FakeHost : public HostServices {
  public:
    // The comma makes the call be recorded first; the value returned is cache.
    std::string cachePath() override { return record("cachePath"), cache; }
    void unzipResources(const std::string& password) override { record("unzipResources " + password); }
    void hideMoreButton() override { record("hideMoreButton"); }
    void showMoreButton(int32_t which) override { record("showMoreButton " + std::to_string(which)); }
    void saveImageToLibrary() override { record("saveImageToLibrary"); }
    void openShareActivityWithScore(int64_t score) override {
        record("openShareActivityWithScore " + std::to_string(score));
    }
    void initAnalytics() override { record("initAnalytics"); }
    void setUserProperty(const std::string& name, const std::string& value) override {
        record("setUserProperty " + name + "=" + value);
    }
    void setCurrentScreen(const std::string& name, const std::string& screenClass) override {
        record("setCurrentScreen " + name + " " + screenClass);
    }
    void initRatingPrompt() override { record("initRatingPrompt"); }
    void showRatingPrompt(bool forced) override {
        record(std::string("showRatingPrompt ") + (forced ? "1" : "0"));
    }

    // Returns a copy taken under the lock, so the caller can go through it while more calls come
    // in.
    std::vector<std::string> calls() {
        std::lock_guard lock(mutex);
        return received;
    }

    // The answer of cachePath, open for a test to change; the mutex does not cover it.
    std::string cache = "/data/cache";

  private:
    void record(const std::string& call) {
        std::lock_guard lock(mutex);
        received.push_back(call);
    }
    std::mutex mutex;
    std::vector<std::string> received;
};
