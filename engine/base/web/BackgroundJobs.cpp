/*
 * Runs each job on the calling thread before returning, so waiting has nothing to do.
 */
#include "base/BackgroundJobs.h"

namespace bl {

bool hasBackgroundThreads() {
    return false;
}

void startBackgroundJob(std::function<void()> job) {
    job();
}

void waitForBackgroundJobs() {}

unsigned usableCores() {
    return 1;
}

void yieldToOtherThreads() {}

} // namespace bl
