#include "stream_relay.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <vector>

#include "run_failure.h"

namespace meltro::cli {
namespace {

constexpr std::size_t kBlock = 64 * 1024;

// A reader that goes away must give the writer an error, not end the tool.
void ignore_broken_pipes() { std::signal(SIGPIPE, SIG_IGN); }

// Writes all of `data` to `fd`; false when it cannot.
bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace

StandardInputRelay::StandardInputRelay(Observer observe) {
    ignore_broken_pipes();
    original_ = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    if (original_ < 0) throw RunFailure("standard input is closed");
    int data[2];
    int wake[2];
    if (::pipe2(data, O_CLOEXEC) != 0 || ::pipe2(wake, O_CLOEXEC) != 0) {
        ::close(original_);
        throw RunFailure("no pipe for standard input");
    }
    ::dup2(data[0], STDIN_FILENO);
    ::close(data[0]);
    pipe_write_ = data[1];
    // Never blocked in a write: the library may stop reading at any time.
    ::fcntl(pipe_write_, F_SETFL, ::fcntl(pipe_write_, F_GETFL) | O_NONBLOCK);
    wake_read_ = wake[0];
    wake_write_ = wake[1];
    thread_ = std::thread([this, observe = std::move(observe)] { run(observe); });
}

void StandardInputRelay::run(Observer observe) {
    std::vector<char> buffer(kBlock);
    bool going = true;
    while (going) {
        pollfd ready[2] = {{original_, POLLIN, 0}, {wake_read_, POLLIN, 0}};
        if (::poll(ready, 2, -1) < 0) {
            if (errno == EINTR) continue;
            fail(errno);
            break;
        }
        if (ready[1].revents != 0) break;  // the library is done
        const ssize_t got = ::read(original_, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            fail(errno);
            break;
        }
        if (got == 0) break;  // the end of standard input
        const std::string_view bytes(buffer.data(), static_cast<std::size_t>(got));
        if (observe) observe(bytes);
        // Into the pipe, unless the library stops reading first.
        std::size_t done = 0;
        while (done < bytes.size()) {
            pollfd room[2] = {{pipe_write_, POLLOUT, 0}, {wake_read_, POLLIN, 0}};
            if (::poll(room, 2, -1) < 0) {
                if (errno == EINTR) continue;
                going = false;
                break;
            }
            if (room[1].revents != 0 || (room[0].revents & (POLLERR | POLLHUP)) != 0) {
                going = false;
                break;
            }
            const ssize_t put = ::write(pipe_write_, bytes.data() + done, bytes.size() - done);
            if (put < 0) {
                if (errno == EINTR || errno == EAGAIN) continue;
                going = false;
                break;
            }
            done += static_cast<std::size_t>(put);
        }
    }
    // The end of the data for the library.
    ::close(pipe_write_);
    pipe_write_ = -1;
}

void StandardInputRelay::fail(int error) {
    error_ = error;
    failed_ = true;
}

void StandardInputRelay::stop() {
    if (stopped_) return;
    stopped_ = true;
    const char wake = 1;
    (void)!::write(wake_write_, &wake, 1);
    thread_.join();
    ::dup2(original_, STDIN_FILENO);
    ::close(original_);
    ::close(wake_read_);
    ::close(wake_write_);
}

StandardInputRelay::~StandardInputRelay() { stop(); }

StandardOutputRelay::StandardOutputRelay(Observer observe) {
    ignore_broken_pipes();
    std::fflush(stdout);
    original_ = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (original_ < 0) throw RunFailure("standard output is closed");
    int data[2];
    if (::pipe2(data, O_CLOEXEC) != 0) {
        ::close(original_);
        throw RunFailure("no pipe for standard output");
    }
    ::dup2(data[1], STDOUT_FILENO);
    ::close(data[1]);
    pipe_read_ = data[0];
    thread_ = std::thread([this, observe = std::move(observe)] { run(observe); });
}

void StandardOutputRelay::run(Observer observe) {
    std::vector<char> buffer(kBlock);
    for (;;) {
        const ssize_t got = ::read(pipe_read_, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            fail(errno);
            break;
        }
        if (got == 0) break;  // every writer has closed the pipe
        const std::string_view bytes(buffer.data(), static_cast<std::size_t>(got));
        if (observe) observe(bytes);
        // A reader that went away: the rest is drained, so that the library
        // is never left waiting, but goes nowhere.
        if (!failed_ && !write_all(original_, bytes.data(), bytes.size())) fail(errno);
    }
    ::close(pipe_read_);
    pipe_read_ = -1;
}

void StandardOutputRelay::fail(int error) {
    error_ = error;
    failed_ = true;
}

void StandardOutputRelay::stop() {
    if (stopped_) return;
    stopped_ = true;
    std::fflush(stdout);
    // Closes the pipe's last writer: the relay reads to its end.
    ::dup2(original_, STDOUT_FILENO);
    thread_.join();
    ::close(original_);
}

StandardOutputRelay::~StandardOutputRelay() { stop(); }

}  // namespace meltro::cli
