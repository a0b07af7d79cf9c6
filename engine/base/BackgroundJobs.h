#pragma once
// Work the drawing thread hands off (encoding a snapshot). The desktop runs
// each job on a thread of its own; the browser build, which has no threads,
// runs it at once, and code with threads of its own asks first.

#include <functional>

namespace bl {

/// True where the platform can run threads besides the drawing thread.
bool hasBackgroundThreads();
/// Starts a job off the drawing thread where the platform has threads, else runs it now.
void startBackgroundJob(std::function<void()> job);
/// Waits until every job started so far has ended.
void waitForBackgroundJobs();
/// The cores this process may run on (its CPU affinity, which may leave out some of the machine's).
unsigned usableCores();
/// Lowers the calling thread's priority below the process's other threads (a smaller share of a busy
/// core): for work done ahead, which must not delay the frames drawn meanwhile.
void yieldToOtherThreads();

} // namespace bl
