/*
 * Hands a job to a new thread and its result back through one static state, raising the running
 * flag before the thread exists so that an immediate poll cannot take the job for finished.
 */
#include "batch/worker_state.h"

namespace brelka {

WorkerState& workerState() {
    static WorkerState state;
    return state;
}

std::thread startWorker(std::function<int32_t()> job) {
    WorkerState& state = workerState();
    state.worker_running.store(1, std::memory_order_release);
    return std::thread([&state, job = std::move(job)] {
        const int32_t result = job();
        state.worker_result.store(result, std::memory_order_relaxed);
        state.worker_running.store(0, std::memory_order_release);
    });
}

}  // namespace brelka
