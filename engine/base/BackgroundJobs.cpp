#include "base/BackgroundJobs.h"

#include <mutex>
#include <thread>
#include <vector>

namespace bl {

namespace {

// The threads of the jobs started so far, joined before the process ends.
class JobThreads {
  public:
    ~JobThreads() { joinAll(); }
    void start(std::function<void()> job) {
        std::lock_guard lock(mutex_);
        threads_.emplace_back(std::move(job));
    }
    void joinAll() {
        std::vector<std::thread> running;
        {
            std::lock_guard lock(mutex_);
            running.swap(threads_);
        }
        for (std::thread& t : running) {
            t.join();
        }
    }

  private:
    std::mutex mutex_;
    std::vector<std::thread> threads_;
};

JobThreads& jobThreads() {
    static JobThreads threads;
    return threads;
}

} // namespace

bool hasBackgroundThreads() {
    return true;
}

void startBackgroundJob(std::function<void()> job) {
    jobThreads().start(std::move(job));
}

void waitForBackgroundJobs() {
    jobThreads().joinAll();
}

} // namespace bl
