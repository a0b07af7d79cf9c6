#include "base/BackgroundJobs.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <sched.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace bl {

namespace {

// The jobs still running. Each runs on a detached thread, so that a finished job's thread and stack
// go at once rather than piling up over a long session of saves; the count lets the process wait for
// the rest before it ends.
class JobThreads {
  public:
    ~JobThreads() { joinAll(); }
    void start(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            ++running_;
        }
        std::thread([this, job = std::move(job)] {
            job();
            std::lock_guard lock(mutex_);
            // Notified under the lock: once a waiter sees none running, no thread touches this again.
            --running_;
            ended_.notify_all();
        }).detach();
    }
    void joinAll() {
        std::unique_lock lock(mutex_);
        ended_.wait(lock, [this] { return running_ == 0; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable ended_;
    size_t running_ = 0;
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
