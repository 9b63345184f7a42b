// The values through which a waiting thread and a worker running one long
// library call meet: in the file worker program (brelka-file-worker) the
// engine runs on the worker while the main thread reports its progress; in
// Brelka, the progress window's Cancel sets cancel_requested for the run.
// They are atomics: the worker stores its result and then clears the
// running flag with release order, so a thread that sees the flag cleared
// (acquire) reads the final result and the record the worker filled.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace brelka {

struct WorkerState {
    std::atomic<int32_t> worker_running{0};
    std::atomic<int32_t> worker_result{0};
    std::atomic<int32_t> cancel_requested{0};
    // Told when a worker has cleared worker_running.
    std::mutex mutex;
    std::condition_variable finished;
};

// The one process-wide state: at most one worker runs at a time.
WorkerState& workerState();

// Sets worker_running and starts `job` on a new thread, which stores the
// job's result in worker_result and then clears worker_running. The caller
// joins the thread once it has seen the flag cleared.
std::thread startWorker(std::function<int32_t()> job);

// Waits until the worker has cleared worker_running, or `timeout` has
// passed; true when it has. A worker that ends wakes the wait at once.
bool waitForWorker(std::chrono::milliseconds timeout);

}  // namespace brelka
