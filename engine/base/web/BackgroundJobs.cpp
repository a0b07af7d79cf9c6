#include "base/BackgroundJobs.h"

namespace bl {

bool hasBackgroundThreads() {
    return false;
}

void startBackgroundJob(std::function<void()> job) {
    job();
}

void waitForBackgroundJobs() {}

void yieldToOtherThreads() {}

} // namespace bl
