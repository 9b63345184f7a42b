/*
 * Starts the job, then runs a local event loop whose timer reports progress until the worker's
 * running flag reads zero; the thread is joined before its result is returned.
 */
#include "shell/job_runner.h"

#include <QEventLoop>
#include <QTimer>

#include "meltro.h"
#include "shell/worker_state.h"

namespace brelka {

int32_t runJob(const std::function<int32_t()>& job, const std::function<void(int percent)>& progress,
               std::chrono::milliseconds interval) {
    WorkerState& state = workerState();
    std::thread worker = startWorker(job);

    QEventLoop loop;
    QTimer poll;
    poll.setInterval(interval);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (state.worker_running.load(std::memory_order_acquire) == 0) {
            loop.quit();
            return;
        }
        if (progress) progress(MELTRO_ReturnFileProgress());
    });
    poll.start();
    // A job that ended before the loop began is seen at the first tick.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    poll.stop();
    worker.join();
    // join() has already ordered the worker's writes before this read, so a relaxed load is
    // enough.
    return state.worker_result.load(std::memory_order_relaxed);
}

}  // namespace brelka
