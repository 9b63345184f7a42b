// The worker flags: set before the worker starts, the result stored before
// the running flag clears.
#include <gtest/gtest.h>

#include <future>

#include "shell/worker_state.h"

namespace brelka {
namespace {

TEST(WorkerState, TheResultIsThereOnceTheRunningFlagClears) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    int record = 0;  // stands for the file record the worker fills
    std::thread worker = startWorker([released, &record] {
        released.wait();
        record = 42;
        return int32_t{1};
    });
    EXPECT_EQ(workerState().worker_running.load(), 1);
    release.set_value();
    while (workerState().worker_running.load(std::memory_order_acquire) != 0) std::this_thread::yield();
    EXPECT_EQ(workerState().worker_result.load(), 1);
    EXPECT_EQ(record, 42);
    worker.join();

    worker = startWorker([] { return int32_t{0}; });
    worker.join();
    EXPECT_EQ(workerState().worker_running.load(), 0);
    EXPECT_EQ(workerState().worker_result.load(), 0);
}

// The file worker's main thread reports the engine's progress between
// waits: a worker that ends wakes the wait at once, however long it was to
// be.
TEST(WorkerState, AWorkerThatEndsWakesTheWait) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::thread worker = startWorker([released] {
        released.wait();
        return int32_t{7};
    });
    EXPECT_FALSE(waitForWorker(std::chrono::milliseconds(1)));
    release.set_value();
    EXPECT_TRUE(waitForWorker(std::chrono::hours(24)));
    EXPECT_EQ(workerState().worker_result.load(), 7);
    worker.join();
}

}  // namespace
}  // namespace brelka
