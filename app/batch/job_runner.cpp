/*
 * Keeps the user interface alive while a job runs on another thread: a timer in a local event loop
 * watches the worker's flag, and the result is read only after the join.
 */
#include "batch/job_runner.h"

#include <QEventLoop>
#include <QTimer>

#include "batch/worker_state.h"

namespace brelka {

int32_t runJob(const std::function<int32_t()>& job, WaitMode mode, const std::function<void()>& poll) {
    WorkerState& state = workerState();
    std::thread worker = startWorker(job);
    QEventLoop loop;
    QTimer timer;
    timer.setInterval(kPollMilliseconds);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        // The poll comes before the test, so the last tick polls too.
        if (poll) poll();
        if (state.worker_running.load(std::memory_order_acquire) == 0) loop.quit();
    });
    timer.start();
    loop.exec(mode == WaitMode::RepaintOnly ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
    timer.stop();
    worker.join();
    return state.worker_result.load(std::memory_order_relaxed);
}

}  // namespace brelka
