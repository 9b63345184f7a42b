#include "progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace meltro::cli {

std::string progress_line(int percent, std::string_view label, int width) {
    percent = std::clamp(percent, 0, 100);
    width = std::max(width, 20);
    char number[8];
    std::snprintf(number, sizeof number, "%3d%%", percent);
    // "[" bar "] " number "  " label
    const int bar = std::clamp(width / 3, 10, 50);
    const int fixed = bar + 2 + 1 + 4;
    std::string line = "[";
    const int filled = bar * percent / 100;
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(bar - filled), '.');
    line += "] ";
    line += number;
    const int room = width - 1 - fixed - 2;  // keep the last column free: no wrap
    if (!label.empty() && room >= 4) {
        line += "  ";
        if (static_cast<int>(label.size()) <= room) {
            line += label;
        } else {
            line += "...";
            line += label.substr(label.size() - static_cast<std::size_t>(room - 3));
        }
    }
    return line;
}

ProgressDisplay::ProgressDisplay(std::FILE* stream, bool enabled, int width)
    : stream_(stream), enabled_(enabled), width_(width) {}

ProgressDisplay ProgressDisplay::for_standard_error() {
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    int width = 80;
    if (terminal) {
        winsize size{};
        if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) width = size.ws_col;
    }
    return ProgressDisplay(stderr, terminal, width);
}

void ProgressDisplay::show(int percent, std::string_view label) {
    if (!enabled_) return;
    const std::string line = progress_line(percent, label, width_);
    // "\r" returns to the start of the line; "\033[K" clears what a longer
    // line before left behind.
    std::fprintf(stream_, "\r%s\033[K", line.c_str());
    std::fflush(stream_);
    drawn_ = true;
}

void ProgressDisplay::finish() {
    if (!enabled_ || !drawn_) return;
    std::fputs("\r\033[K", stream_);
    std::fflush(stream_);
    drawn_ = false;
}

int run_with_progress(const std::function<int()>& work, const std::function<int()>& percent,
                      const std::function<std::string()>& label, ProgressDisplay& display,
                      const std::function<void()>& meanwhile) {
    // Nothing to draw and nothing else to do: a thread would only wait.  A
    // folder of many small files would start one for each.
    if (!display.enabled() && !meanwhile) return work();

    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    int result = 0;
    std::exception_ptr failure;
    std::thread worker([&] {
        int value = 0;
        std::exception_ptr caught;
        try {
            value = work();
        } catch (...) {
            caught = std::current_exception();
        }
        {
            std::lock_guard lock(mutex);
            result = value;
            failure = caught;
            done = true;
        }
        finished.notify_one();
    });
    if (meanwhile) {
        try {
            meanwhile();
        } catch (...) {
            worker.join();
            throw;
        }
    }
    {
        std::unique_lock lock(mutex);
        if (display.enabled()) {
            // Drawn at least once, however quick the work: a terminal shows
            // what was done even when the worker finished first.
            do {
                lock.unlock();
                display.show(percent(), label());
                lock.lock();
                finished.wait_for(lock, kProgressInterval, [&] { return done; });
            } while (!done);
        } else {
            finished.wait(lock, [&] { return done; });
        }
    }
    worker.join();
    if (failure) std::rethrow_exception(failure);
    return result;
}

}  // namespace meltro::cli
