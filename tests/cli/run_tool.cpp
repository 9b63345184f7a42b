/*
 * Runs the built tool in a forked child and collects what it prints. run_meltro opens the pipes,
 * and a pseudo-terminal when one is asked for, before the fork; the child then puts them on its
 * standard streams and executes the tool. The parent feeds standard input from a thread while it
 * polls both outputs, and reaps the child for its exit status. foreign_lines sorts through the
 * captured messages afterwards.
 */
#include "run_tool.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace meltro::test {
namespace {

// An end that is -1 was not opened, as for err when a terminal takes its place.
struct Pipe {
    int read = -1;
    int write = -1;
};

Pipe make_pipe() {
    int fds[2];
    // Close-on-exec leaves the tool only the copies dup2 makes, which do not carry the flag.
    // Otherwise it would hold the write end of its own standard input and never see the end of it.
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    return {fds[0], fds[1]};
}

// The pseudo-terminal's controller side and the path of its device side.
struct Terminal {
    int controller = -1;
    std::string device;
};

Terminal make_terminal(int columns) {
    Terminal t;
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
    t.controller = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (t.controller < 0 || ::grantpt(t.controller) != 0 || ::unlockpt(t.controller) != 0)
        throw std::runtime_error("no pseudo-terminal");
    char name[256];
    if (::ptsname_r(t.controller, name, sizeof name) != 0) throw std::runtime_error("no pseudo-terminal name");
    t.device = name;
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = 24;
    ::ioctl(t.controller, TIOCSWINSZ, &size);
    return t;
}

}  // namespace

std::string meltro_binary() { return MELTRO_CLI_BINARY; }

std::vector<std::string> foreign_lines(const std::string& err) {
    std::vector<std::string> foreign;
    std::size_t start = 0;
    while (start < err.size()) {
        std::size_t end = err.find('\n', start);
        // A last line without a line end counts too: "meltro: a\nwarn" is cut at 9 and then at 14,
        // and gives "warn". An empty line is foreign as well, since it has neither prefix.
        if (end == std::string::npos) end = err.size();
        const std::string line = err.substr(start, end - start);
        if (line.rfind("meltro: ", 0) != 0 && line.rfind("Try 'meltro ", 0) != 0) foreign.push_back(line);
        start = end + 1;
    }
    return foreign;
}

ToolRun run_meltro(const std::vector<std::string>& arguments, const ToolSettings& settings) {
    const std::string program = meltro_binary();
    // The pointers borrow from program and arguments, which both outlive the fork. The list ends
    // with a null, as execv requires.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    Pipe out = make_pipe();
    Pipe err;
    Terminal terminal;
    if (settings.error_on_terminal)
        terminal = make_terminal(settings.terminal_columns);
    else
        err = make_pipe();

    Pipe in;
    if (settings.standard_input) {
        // A tool that stops reading gives the writer an error, not a signal.
        std::signal(SIGPIPE, SIG_IGN);
        in = make_pipe();
    }

    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    // A step that fails here ends the child with 127, the same status as a failed execv. _exit
    // skips the exit handlers and stream buffers inherited from the test process.
    if (child == 0) {
        if (settings.standard_output) {
            const int file = ::open(settings.standard_output->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (file < 0) ::_exit(127);
            ::dup2(file, STDOUT_FILENO);
        } else {
            ::dup2(out.write, STDOUT_FILENO);
        }
        if (settings.file_size_limit) {
            const rlimit limit{*settings.file_size_limit, *settings.file_size_limit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(127);
        }
        if (settings.error_on_terminal) {
            ::setsid();
            // After setsid the child leads a session without a terminal, so on Linux this open
            // makes the device its controlling terminal.
            const int device = ::open(terminal.device.c_str(), O_RDWR);
            if (device < 0) ::_exit(127);
            // Output post-processing off: the test sees the bytes as written.
            termios modes{};
            if (::tcgetattr(device, &modes) == 0) {
                modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
                ::tcsetattr(device, TCSANOW, &modes);
            }
            ::dup2(device, STDERR_FILENO);
        } else {
            ::dup2(err.write, STDERR_FILENO);
        }
        if (settings.standard_input) {
            ::dup2(in.read, STDIN_FILENO);
        } else {
            const int null_input = ::open("/dev/null", O_RDONLY);
            if (null_input >= 0) ::dup2(null_input, STDIN_FILENO);
        }
        // The change of folder comes after standard output is opened, so a relative path there is
        // resolved from the test's folder. A relative program path would be resolved from the new
        // one.
        if (settings.folder && ::chdir(settings.folder->c_str()) != 0) ::_exit(127);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out.write);
    // While the parent held a write end, reading the pipe would never report its end.
    if (!settings.error_on_terminal) ::close(err.write);
    // Standard input is written while the output is read: neither waits
    // for the other.
    std::thread feeder;
    if (settings.standard_input) {
        ::close(in.read);
        // The thread has its own copy of the text and closes the descriptor when done, which is
        // how the tool sees the end of its input.
        feeder = std::thread([fd = in.write, text = *settings.standard_input] {
            std::size_t done = 0;
            while (done < text.size()) {
                const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
                if (put < 0 && errno == EINTR) continue;
                if (put <= 0) break;  // the tool stopped reading
                done += static_cast<std::size_t>(put);
            }
            ::close(fd);
        });
    }

    ToolRun run;
    const int err_fd = settings.error_on_terminal ? terminal.controller : err.read;
    pollfd fds[2] = {{out.read, POLLIN, 0}, {err_fd, POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open_streams = 2;
    bool exited = false;
    int wait_status = 0;
    while (open_streams > 0) {
        // A terminal's controller side never reports the end of the stream
        // by itself: once the child has exited and nothing is left, stop.
        const int ready = ::poll(fds, 2, exited ? 0 : 100);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) {
            // The exit is looked for only after 100 ms of silence. One more poll without waiting
            // then picks up output that arrived in between, and only when that finds nothing does
            // the loop stop.
            if (exited) break;
            if (::waitpid(child, &wait_status, WNOHANG) == child) exited = true;
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else {
                ::close(fds[i].fd);
                // poll ignores a negative descriptor, so a finished stream is neither read nor
                // closed again. A read error counts as the end, just like zero bytes.
                fds[i].fd = -1;
                --open_streams;
            }
        }
    }
    for (pollfd& f : fds)
        if (f.fd >= 0) ::close(f.fd);
    // A child can be reaped only once, and the loop may already have done it.
    if (!exited) ::waitpid(child, &wait_status, 0);
    // With the child gone, a feeder still blocked on a full pipe gets a write error and ends, so
    // the join returns.
    if (feeder.joinable()) feeder.join();
    run.exit_status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    return run;
}

}  // namespace meltro::test
