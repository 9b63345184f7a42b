// brelka-file-worker: the file engine in a process of its own, so that
// Brelka's Cancel can end a file at once. It reads requests on its
// standard input, one file each, runs MELTRO_FileTran on a worker thread
// while its main thread reports the engine's progress every 50 ms, and
// answers with the engine's result and record. It ends when Brelka closes
// its input, and with Brelka should Brelka end first.
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>

#include "batch/file_worker_protocol.h"
#include "shell/worker_state.h"
#include "meltro.h"

namespace {

using namespace brelka;
using namespace brelka::worker;

constexpr std::chrono::milliseconds kProgressInterval{50};

bool writeAll(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// The next frame from standard input; none at its end.
std::optional<Frame> nextFrame(FrameReader& reader) {
    char buffer[4096];
    for (;;) {
        if (std::optional<Frame> frame = reader.next()) return frame;
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return std::nullopt;
        reader.add(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
}

// Runs one file; false when Brelka can no longer be told.
bool transform(Request& request) {
    MELTRO_SetFileTranHeader(request.headerMode);
    MELTRO_SetByteOffset();
    std::thread engine = startWorker([&request] {
        return MELTRO_FileTran(request.gridFile.c_str(), request.gridType.c_str(), &request.record);
    });
    bool told = true;
    while (!waitForWorker(kProgressInterval))
        told = told && writeAll(encode(Progress{MELTRO_ReturnFileProgress(), MELTRO_GetByteOffset()}));
    engine.join();
    const Result result{workerState().worker_result.load(std::memory_order_relaxed), request.record};
    return told && writeAll(encode(result));
}

}  // namespace

int main() {
    // Ended with Brelka: a file of a program that is gone serves no one, and
    // the engine leaves no half-written output behind.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A Brelka that has gone makes writes fail instead of ending the process
    // mid-write; the worker then ends on its own.
    std::signal(SIGPIPE, SIG_IGN);
    FrameReader reader;
    while (std::optional<Frame> frame = nextFrame(reader)) {
        if (frame->tag != Tag::Request) return 2;
        std::optional<Request> request = decodeRequest(frame->payload);
        if (!request) return 2;
        if (!transform(*request)) return 1;
    }
    return 0;
}
