// Runs one long library call (a grid export) on a worker thread while the
// user-interface thread waits in a local event loop that takes no user
// input: the window goes on repainting and a timer moves the progress, but
// clicks and keys wait until the job is over. The handler that starts it
// does not return before the worker has finished, so at most one job runs
// at a time. The worker and the waiting thread meet in the one WorkerState.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace brelka {

// How often the waiting thread looks at the worker and the progress: as
// often as for a file transformation, so that the bar moves smoothly even
// on a job of a second or two.
inline constexpr std::chrono::milliseconds kJobPollInterval{150};

// Starts `job` on a worker thread and waits for it; every `interval` while it
// runs, `progress` is given the library's progress (0 to 100). Returns the
// job's status.
int32_t runJob(const std::function<int32_t()>& job, const std::function<void(int percent)>& progress,
               std::chrono::milliseconds interval = kJobPollInterval);

}  // namespace brelka
