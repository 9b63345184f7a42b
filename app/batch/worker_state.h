// The values through which the user-interface thread and a worker running
// one long library call meet. They are atomics: the worker stores its result
// and then clears the running flag with release order, so a user-interface
// thread that sees the flag cleared (acquire) reads the final result and the
// record the worker filled.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace brelka {

struct WorkerState {
    std::atomic<int32_t> worker_running{0};
    std::atomic<int32_t> worker_result{0};
    std::atomic<int32_t> cancel_requested{0};
};

// The one process-wide state: at most one worker runs at a time.
WorkerState& workerState();

// Sets worker_running and starts `job` on a new thread, which stores the
// job's result in worker_result and then clears worker_running. The caller
// joins the thread once it has seen the flag cleared.
std::thread startWorker(std::function<int32_t()> job);

}  // namespace brelka
