#pragma once
// Work the drawing thread hands off (encoding a snapshot). The desktop runs
// each job on a thread of its own; the browser build, which has no threads,
// runs it at once.

#include <functional>

namespace bl {

/// Starts a job off the drawing thread where the platform has threads, else runs it now.
void startBackgroundJob(std::function<void()> job);
/// Waits until every job started so far has ended.
void waitForBackgroundJobs();

} // namespace bl
