// Runs one long library call on the worker while the user-interface thread
// waits in a local event loop, polling every 150 ms: the poll moves the
// progress, and the loop ends at the first poll that finds the worker done.
#pragma once

#include <cstdint>
#include <functional>

namespace brelka {

enum class WaitMode {
    // The window repaints and its progress bar moves; clicks and keys wait
    // until the job is done (one file of the points file dialog).
    RepaintOnly,
    // Every event is dispatched, so the progress window's Cancel works
    // (several files, folders). The caller disables what must not be used.
    Dispatch,
};

inline constexpr int kPollMilliseconds = 150;

// Sets worker_running, starts `job` on the worker, calls `poll` every 150 ms
// until the worker has cleared worker_running, joins it and returns
// worker_result. `poll` runs on the user-interface thread and must not touch
// what the job works on.
int32_t runJob(const std::function<int32_t()>& job, WaitMode mode, const std::function<void()>& poll);

}  // namespace brelka
