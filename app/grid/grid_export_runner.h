// Runs a grid export on a worker thread while the user-interface thread
// waits in a local event loop that takes no user input: the window goes on
// repainting and a timer moves the progress, but clicks and keys wait until
// the export is over. The handler that starts it does not return before the
// worker has finished, so at most one export runs at a time.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

namespace brelka {

// Where the user-interface thread and the export's worker meet. The worker
// stores the status and then clears the running flag with release order; the
// user-interface thread reads the status only after it has seen the flag
// cleared (acquire).
struct GridExportState {
    std::atomic<int32_t> export_running{0};
    std::atomic<int32_t> export_status{0};
};

GridExportState& gridExportState();

// How often the waiting thread looks at the worker and the progress: as
// often as for a file transformation, so that the bar moves smoothly even
// on a grid that converts in a second or two.
inline constexpr std::chrono::milliseconds kExportPollInterval{150};

// Starts `job` on a worker thread and waits for it; every `interval` while it
// runs, `progress` is given the library's progress (0 to 100). Returns the
// job's status.
int32_t runGridExport(const std::function<int32_t()>& job, const std::function<void(int percent)>& progress,
                      std::chrono::milliseconds interval = kExportPollInterval);

}  // namespace brelka
