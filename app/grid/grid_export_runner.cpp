/*
 * Runs a job on its own thread while a local event loop polls a flag, and returns the job's status
 * once the thread is joined.
 */
#include "grid/grid_export_runner.h"

#include <QEventLoop>
#include <QTimer>

#include <thread>

#include "meltro.h"

namespace brelka {

GridExportState& gridExportState() {
    static GridExportState state;
    return state;
}

int32_t runGridExport(const std::function<int32_t()>& job, const std::function<void(int percent)>& progress,
                      std::chrono::milliseconds interval) {
    GridExportState& state = gridExportState();
    state.export_running.store(1, std::memory_order_release);
    // The job is captured by reference, which holds because this function joins the worker before
    // it returns.
    std::thread worker([&state, &job] {
        state.export_status.store(job(), std::memory_order_relaxed);
        state.export_running.store(0, std::memory_order_release);
    });

    QEventLoop loop;
    QTimer poll;
    poll.setInterval(interval);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // The tick that finds the flag cleared quits without reporting progress, so the last
        // percentage given may be below 100.
        if (state.export_running.load(std::memory_order_acquire) == 0) {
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
    return state.export_status.load(std::memory_order_relaxed);
}

}  // namespace brelka
