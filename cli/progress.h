// Long operations (a file, a folder, a grid export) run on one worker thread
// while the calling thread waits; when standard error is a terminal it
// meanwhile draws a progress bar from the library's progress values.  The
// worker makes its library call undisturbed: the waiting thread only sleeps
// and reads two counters between redraws.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace meltro::cli {

// One line of the bar, without line end: "[#####.....]  45%  label",
// fitted into `width` columns (the label is shortened first).
std::string progress_line(int percent, std::string_view label, int width);

// Where the bar goes.  A display that is not enabled draws nothing.
class ProgressDisplay {
public:
    // Draws on `stream` when `enabled`; `width` is the terminal's width.
    ProgressDisplay(std::FILE* stream, bool enabled, int width);
    // For standard error: enabled when it is a terminal.
    static ProgressDisplay for_standard_error();

    bool enabled() const { return enabled_; }
    void show(int percent, std::string_view label);
    // Clears the bar's line, so that the summary starts on a clean line.
    void finish();

private:
    std::FILE* stream_;
    bool enabled_;
    int width_;
    bool drawn_ = false;
};

// How often the bar is redrawn.
inline constexpr std::chrono::milliseconds kProgressInterval{150};

// Runs `work` on a worker thread and returns its result.  The calling thread
// first does `meanwhile` (when given), then, when the display is enabled,
// reads `percent` and draws it with `label` every interval until the work is
// done; without a display it just waits.  Without a display and without
// `meanwhile`, the work runs on the calling thread itself.  The bar stays on
// the screen until the display's finish().
int run_with_progress(const std::function<int()>& work, const std::function<int()>& percent,
                      const std::function<std::string()>& label, ProgressDisplay& display,
                      const std::function<void()>& meanwhile = {});

}  // namespace meltro::cli
