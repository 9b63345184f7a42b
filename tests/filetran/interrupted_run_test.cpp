// A transformation killed half-way: the output of an earlier run survives
// byte for byte, and nothing half-written is left in its folder.  The run
// is a child process reading its points from a pipe that is never closed,
// so it is certainly still running when it is killed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "file_tran_run.h"
#include "meltro.h"

namespace {

using meltro::test::FileTranRun;

constexpr const char* kEarlierOutput = "the output of an earlier run\n";
// More than one block of the engine's reading: the child reads, writes and
// then waits for the rest of the pipe, which never comes.
constexpr int kRecordsSent = 4000;
constexpr std::int32_t kBytesBeforeTheKill = 40000;

// The child's side: report through `ready` once the engine has read well
// into its input, then transform until killed.
[[noreturn]] void transform_in_child(FileTranRun& run, int ready) {
    std::thread watcher([ready] {
        while (MELTRO_GetByteOffset() < kBytesBeforeTheKill)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const char byte = 'r';
        (void)!::write(ready, &byte, 1);
    });
    watcher.detach();
    MELTRO_SetByteOffset();
    MELTRO_FileTran(run.grid.c_str(), "gsb", &run.record);
    ::_exit(0);
}

TEST(InterruptedRun, KilledHalfWayLeavesTheEarlierOutputAndNoPartialFile) {
    FileTranRun run("csv", "csv");
    meltro::test::write_file(run.output_path(), kEarlierOutput);
    ASSERT_EQ(::mkfifo(run.input_path().c_str(), 0600), 0);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) transform_in_child(run, ready[1]);

    // Opening the pipe for writing waits for the child to open it for reading.
    const int points = ::open(run.input_path().c_str(), O_WRONLY);
    ASSERT_GE(points, 0);
    std::string records;
    for (int i = 0; i < kRecordsSent; ++i) records += "PM" + std::to_string(i) + ",-27.5,153.25,short,0,AGD,long\n";
    ASSERT_GT(records.size(), static_cast<std::size_t>(64 * 1024));
    EXPECT_EQ(::write(points, records.data(), records.size()), static_cast<ssize_t>(records.size()));

    pollfd wait_for{ready[0], POLLIN, 0};
    const int reported = ::poll(&wait_for, 1, 60000);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(points);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(reported, 1) << "the child did not read its points";
    ASSERT_TRUE(WIFSIGNALED(status));

    EXPECT_EQ(run.output(), kEarlierOutput);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(run.folder.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"points.csv", "transformed.csv"}));
}

}  // namespace
