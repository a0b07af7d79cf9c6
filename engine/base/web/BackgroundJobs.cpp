#include "base/BackgroundJobs.h"

namespace bl {

void startBackgroundJob(std::function<void()> job) {
    job();
}

void waitForBackgroundJobs() {}

} // namespace bl
