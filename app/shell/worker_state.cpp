/*
 * Runs a job on its own thread and lets another thread wait, up to a time limit, for its end. Both
 * sides meet in one shared state, so a second job must not start before the first has ended.
 */
#include "shell/worker_state.h"

namespace brelka {

WorkerState& workerState() {
    static WorkerState state;
    return state;
}

std::thread startWorker(std::function<int32_t()> job) {
    WorkerState& state = workerState();
    // Set before the thread exists, so that a wait begun right after cannot take the job for
    // finished.
    state.worker_running.store(1, std::memory_order_release);
    return std::thread([&state, job = std::move(job)] {
        const int32_t result = job();
        state.worker_result.store(result, std::memory_order_relaxed);
        {
            // Under the lock, so that a waiter cannot miss the change.
            const std::lock_guard<std::mutex> lock(state.mutex);
            state.worker_running.store(0, std::memory_order_release);
        }
        state.finished.notify_all();
    });
}

bool waitForWorker(std::chrono::milliseconds timeout) {
    WorkerState& state = workerState();
    std::unique_lock<std::mutex> lock(state.mutex);
    // The condition is tested before sleeping too, so a worker that has already ended gives true
    // at once.
    return state.finished.wait_for(lock, timeout,
                                   [&state] { return state.worker_running.load(std::memory_order_acquire) == 0; });
}

}  // namespace brelka
