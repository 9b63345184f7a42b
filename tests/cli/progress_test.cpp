// The progress bar and the worker that runs a long operation beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>

#include "progress.h"

namespace {

using namespace meltro::cli;

// The bar must stay strictly shorter than the terminal at each width, and a percent outside 0 to
// 100 must show as the nearest bound: -5 as 0%, 250 as 100%. The label has 34 characters, so at 20
// columns it cannot fit whole and has to give way to the number.
TEST(Progress, TheLineFitsTheTerminalAndShowsThePercent) {
    for (int width : {20, 40, 80, 200}) {
        for (int percent : {-5, 0, 37, 100, 250}) {
            const std::string line = progress_line(percent, "survey_with_a_rather_long_name.dat", width);
            EXPECT_LT(static_cast<int>(line.size()), width) << width;
            const int shown = percent < 0 ? 0 : percent > 100 ? 100 : percent;
            EXPECT_NE(line.find(std::to_string(shown) + "%"), std::string::npos) << line;
        }
    }
}

TEST(Progress, TheBarFillsWithThePercent) {
    auto filled = [](const std::string& line) { return std::count(line.begin(), line.end(), '#'); };
    EXPECT_EQ(filled(progress_line(0, "", 80)), 0);
    // The empty label matters here: a "." in a file name would be taken for an unfilled cell of
    // the bar.
    const std::string full = progress_line(100, "", 80);
    EXPECT_EQ(full.find('.'), std::string::npos);
    EXPECT_LT(filled(progress_line(30, "", 80)), filled(progress_line(60, "", 80)));
}

TEST(Progress, ALongLabelKeepsItsEnd) {
    const std::string line = progress_line(50, "jobs/2024/northern/a_very_long_file_name.dat", 60);
    EXPECT_NE(line.find("...") , std::string::npos) << line;
    EXPECT_NE(line.find("name.dat"), std::string::npos) << line;
}

// A display that writes into memory, as a terminal would receive it.
struct Captured {
    char* data = nullptr;
    std::size_t size = 0;
    // The stream keeps the addresses of data and size and writes to them later, so a Captured must
    // stay where it was built and not be copied. Both are declared before the stream because
    // members are initialised in that order.
    std::FILE* stream = open_memstream(&data, &size);
    ~Captured() {
        // Closing comes first: the stream may still write to or move its buffer until then, and
        // the closed buffer is left for the caller to free.
        if (stream != nullptr) std::fclose(stream);
        std::free(data);
    }
    std::string text() {
        // The C library brings data and size up to date only on a flush or a close.
        std::fflush(stream);
        return std::string(data, size);
    }
};

TEST(Progress, TheWorkersResultComesBack) {
    Captured captured;
    ProgressDisplay display(captured.stream, false, 80);
    bool meanwhile_ran = false;
    const int result = run_with_progress([] { return 42; }, [] { return 0; }, [] { return std::string(); }, display,
                                         [&] { meanwhile_ran = true; });
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(meanwhile_ran);
    EXPECT_EQ(captured.text(), "");  // no display, no bar
}

TEST(Progress, AnEnabledDisplayDrawsUntilTheWorkIsDoneAndFinishClearsTheLine) {
    Captured captured;
    ProgressDisplay display(captured.stream, true, 80);
    // The work spins on release, which the percent callback sets at its second call. The test
    // therefore ends only if the work runs beside the drawing; on one thread it would wait
    // forever.
    std::atomic<bool> release{false};
    std::atomic<int> reads{0};
    const int result = run_with_progress(
        [&] {
            while (!release) std::this_thread::yield();
            return 7;
        },
        [&] {
            // The worker is let go only after the bar was drawn twice.
            if (++reads >= 2) release = true;
            return 12;
        },
        [] { return std::string("a.dat"); }, display);
    EXPECT_EQ(result, 7);
    std::string text = captured.text();
    EXPECT_NE(text.find("\r["), std::string::npos);
    EXPECT_NE(text.find(" 12%  a.dat"), std::string::npos) << text;
    display.finish();
    text = captured.text();
    // These four bytes return to the first column and erase to the end of the line.
    EXPECT_EQ(text.substr(text.size() - 4), "\r\033[K");
}

TEST(Progress, WithNothingToDrawOrDoMeanwhileTheWorkRunsOnTheCallingThread) {
    Captured captured;
    ProgressDisplay display(captured.stream, false, 80);
    // A default id equals that of no running thread, so the comparison below also fails if the
    // work never ran.
    std::thread::id worker;
    EXPECT_EQ(run_with_progress([&] { worker = std::this_thread::get_id(); return 5; }, [] { return 0; },
                                [] { return std::string(); }, display),
              5);
    EXPECT_EQ(worker, std::this_thread::get_id());
    EXPECT_EQ(captured.text(), "");
}

TEST(Progress, AFailureOfTheWorkReachesTheCaller) {
    Captured captured;
    ProgressDisplay display(captured.stream, false, 80);
    // The return type is spelled out because a lambda that only throws would be deduced as void,
    // not int.
    EXPECT_THROW(run_with_progress([]() -> int { throw std::runtime_error("broken"); }, [] { return 0; },
                                   [] { return std::string(); }, display),
                 std::runtime_error);
}

}  // namespace
