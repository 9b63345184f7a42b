// Standard input and standard output as files the library can open by path.
// The library takes paths and writes a file that is not a regular file
// directly; the tool gives it "/dev/stdin" and "/dev/stdout" with a pipe of
// its own on descriptors 0 and 1 for the run, and a thread that copies the
// real standard input into the pipe (or the pipe into the real standard
// output).  The library thus always reads and writes a pipe, whatever the
// tool's own standard input and output are (a terminal, a pipe, a file
// opened for appending), and the tool sees every byte that passes: the
// records of the input are counted, and the points written are checked, on
// the way, without reading anything twice.
#pragma once

#include <atomic>
#include <functional>
#include <string_view>
#include <thread>

namespace meltro::cli {

// The operand that stands for standard input or output.
inline constexpr std::string_view kStandardStream = "-";

// The paths the library is given for them.
inline constexpr const char* kStandardInputPath = "/dev/stdin";
inline constexpr const char* kStandardOutputPath = "/dev/stdout";

class StandardInputRelay {
public:
    using Observer = std::function<void(std::string_view)>;
    // Starts the relay; `observe` sees every byte read, in order, on the
    // relay's thread.  Throws RunFailure when standard input is closed.
    explicit StandardInputRelay(Observer observe);
    ~StandardInputRelay();
    StandardInputRelay(const StandardInputRelay&) = delete;
    StandardInputRelay& operator=(const StandardInputRelay&) = delete;

    // The path the library opens.
    const char* path() const { return kStandardInputPath; }
    // Once the library is done: stops the copying and gives descriptor 0 its
    // standard input back.
    void stop();
    // Standard input could not be read.
    bool failed() const { return failed_.load(); }
    // The system's error number of that failure; 0 when there is none.
    int error() const { return error_.load(); }

private:
    void run(Observer observe);
    void fail(int error);
    int original_ = -1;  // the real standard input
    int pipe_write_ = -1;
    int wake_read_ = -1, wake_write_ = -1;
    std::thread thread_;
    std::atomic<bool> failed_{false};
    std::atomic<int> error_{0};
    bool stopped_ = false;
};

class StandardOutputRelay {
public:
    using Observer = std::function<void(std::string_view)>;
    // Starts the relay; `observe` sees every byte written, in order.
    // Throws RunFailure when standard output is closed.
    explicit StandardOutputRelay(Observer observe);
    ~StandardOutputRelay();
    StandardOutputRelay(const StandardOutputRelay&) = delete;
    StandardOutputRelay& operator=(const StandardOutputRelay&) = delete;

    const char* path() const { return kStandardOutputPath; }
    // Once the library has closed its output: gives descriptor 1 its
    // standard output back and waits until every byte is passed on.
    void stop();
    // Standard output could not be written (the reader went away).
    bool failed() const { return failed_.load(); }
    // The system's error number of that failure; 0 when there is none.
    int error() const { return error_.load(); }

private:
    void run(Observer observe);
    void fail(int error);
    int original_ = -1;  // the real standard output
    int pipe_read_ = -1;
    std::thread thread_;
    std::atomic<bool> failed_{false};
    std::atomic<int> error_{0};
    bool stopped_ = false;
};

}  // namespace meltro::cli
