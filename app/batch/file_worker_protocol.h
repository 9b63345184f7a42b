// What Brelka and its file worker (brelka-file-worker) say to each other
// over the worker's standard input and output. The file engine cannot be
// stopped from another thread once it runs; in a process of its own it can
// be ended at once, and the engine, which writes beside the output and
// moves the finished file into place, then leaves an earlier output as it
// was. Brelka sends one request per file; the worker answers with the
// engine's progress while it runs and with the engine's result and record
// at the end. Both sides are built together, so the record travels as the
// bytes it is. Plain C++: the worker has no Qt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "meltro.h"

namespace brelka::worker {

// One file for the engine: MELTRO_SetFileTranHeader's value, then
// MELTRO_FileTran's arguments.
struct Request {
    int32_t headerMode = 0;
    std::string gridFile;
    std::string gridType;
    FileTranRecord record{};
};

// How far the engine has read: MELTRO_ReturnFileProgress (a percentage of
// the input) and MELTRO_GetByteOffset (bytes).
struct Progress {
    int32_t percent = 0;
    int32_t byteOffset = 0;
};

// What MELTRO_FileTran returned, with the record as it left it.
struct Result {
    int32_t result = 0;
    FileTranRecord record{};
};

// The messages, each one frame: a tag, the payload's length and the payload.
std::string encode(const Request& request);
std::string encode(const Progress& progress);
std::string encode(const Result& result);

// Broken: bytes that are no frame of this conversation.
enum class Tag : char { Broken = 0, Request = 'T', Progress = 'P', Result = 'R' };

struct Frame {
    Tag tag{};
    std::string payload;
};

// Frames out of a stream that arrives in pieces of any size.
class FrameReader {
public:
    void add(std::string_view bytes) { pending_.append(bytes); }
    // The next whole frame, when one has arrived; a Broken one when the
    // stream holds no frame, and nothing after it can be trusted.
    std::optional<Frame> next();
    // True when a frame has begun to arrive but is not whole yet.
    bool midFrame() const { return !pending_.empty(); }

private:
    std::string pending_;
};

// The payloads of the frames; none when a payload has not the size or form
// of its message.
std::optional<Request> decodeRequest(std::string_view payload);
std::optional<Progress> decodeProgress(std::string_view payload);
std::optional<Result> decodeResult(std::string_view payload);

}  // namespace brelka::worker
