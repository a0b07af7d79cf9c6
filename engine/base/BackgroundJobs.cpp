#include "base/BackgroundJobs.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <sched.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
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

unsigned usableCores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&cores));
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

void yieldToOtherThreads() {
    // Linux keeps a nice value per thread. Not the lowest class: a waiting drawing thread still needs
    // the picture soon on a machine busy with other processes.
    constexpr int kLower = 10, kLowest = 19;
    const auto self = static_cast<id_t>(gettid());
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, self);
    if (errno == 0) {
        setpriority(PRIO_PROCESS, self, std::min(nice + kLower, kLowest));
    }
}

} // namespace bl
