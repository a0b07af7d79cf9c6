#pragma once
// One background thread that runs jobs in the order they were posted. The
// destructor raises the stop flag (long jobs check it), waits for the running
// job and drops the jobs not started yet.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace host {

class WorkerThread {
  public:
    WorkerThread();
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    /// Queues a job.
    void post(std::function<void()> job);
    /// Set once the owner goes away; a long job stops early when it sees it.
    const std::atomic<bool>& stopping() const { return stopping_; }
    /// Blocks until every job posted so far has run.
    void waitUntilIdle();

  private:
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

} // namespace host
