// Brelka's file worker: the frames of its conversation with Brelka, and
// where Brelka finds the program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "batch/file_tran_worker.h"
#include "batch/file_worker_protocol.h"
#include "support/app_test_support.h"
#include "support/test_files.h"

namespace brelka {
namespace {

using namespace brelka::worker;

// Encodes a request, a progress report and a result, and checks that decoding gives the same
// values back however the byte stream is cut. Bytes go into a FrameReader with add(), next() hands
// out each finished frame, and the frame's tag tells which decode function takes its payload. A
// decoder answers nullopt for a payload it cannot accept, while unreadable framing comes out as a
// Broken frame. The last test creates worker programs in a temporary prefix step by step to show
// the order in which locateFileWorker looks.
TEST(FileWorkerProtocol, MessagesArriveWholeWhateverThePiecesTheyComeIn) {
    Request request;
    request.headerMode = 2;
    request.gridFile = "/grids/A66 National.gsb";
    request.gridType = "gsb";
    std::snprintf(request.record.input_file, sizeof request.record.input_file, "%s", "/jobs/in.dat");
    request.record.output_zone = 56;
    Result result;
    result.result = 1;
    result.record.points_read = 12;
    result.record.points_transformed = 10;
    const std::string stream = encode(request) + encode(Progress{42, 123456}) + encode(result);

    // Pieces of 1, 3 and 7 bytes cut frames at many different places, while stream.size() delivers
    // all three messages in a single add(). That last case is why the frames are drained in a loop
    // and not one per piece.
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{7}, stream.size()}) {
        SCOPED_TRACE(piece);
        FrameReader reader;
        std::vector<Frame> frames;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            reader.add(std::string_view(stream).substr(at, piece));
            while (std::optional<Frame> frame = reader.next()) frames.push_back(*frame);
        }
        // No bytes may be left over once the last message is out. A reader that held some back
        // would report that it is still inside a frame.
        EXPECT_FALSE(reader.midFrame());
        ASSERT_EQ(frames.size(), 3u);
        ASSERT_EQ(frames[0].tag, Tag::Request);
        const std::optional<Request> sent = decodeRequest(frames[0].payload);
        ASSERT_TRUE(sent.has_value());
        EXPECT_EQ(sent->headerMode, 2);
        EXPECT_EQ(sent->gridFile, request.gridFile);
        EXPECT_EQ(sent->gridType, "gsb");
        // This compares every byte of the record, including padding and the unused tails of its
        // character arrays, so the record has to travel as one block of memory.
        EXPECT_EQ(std::memcmp(&sent->record, &request.record, sizeof request.record), 0);
        ASSERT_EQ(frames[1].tag, Tag::Progress);
        const std::optional<Progress> progress = decodeProgress(frames[1].payload);
        ASSERT_TRUE(progress.has_value());
        EXPECT_EQ(progress->percent, 42);
        EXPECT_EQ(progress->byteOffset, 123456);
        ASSERT_EQ(frames[2].tag, Tag::Result);
        const std::optional<Result> answer = decodeResult(frames[2].payload);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->result, 1);
        EXPECT_EQ(answer->record.points_transformed, 10);
    }
}

// Each encoded frame loses its first five bytes here, which leaves the bare payload the decode
// functions expect. Payloads one byte short and one byte long are both tried, so the size has to
// match exactly.
TEST(FileWorkerProtocol, WhatIsNoMessageIsRefused) {
    // Payloads of the wrong size.
    const std::string progress = encode(Progress{1, 2}).substr(5);
    EXPECT_FALSE(decodeProgress(progress.substr(1)).has_value());
    EXPECT_FALSE(decodeProgress(progress + "x").has_value());
    const std::string result = encode(Result{}).substr(5);
    EXPECT_FALSE(decodeResult(result.substr(0, result.size() - 1)).has_value());
    // A grid path said to be longer than the request.
    std::string request = encode(Request{}).substr(5);
    // The path in a default request is empty, so raising a byte of its stored length claims
    // characters that the payload does not hold. The decoder must compare the length with what
    // remains before it reads the path.
    request[7] = '\x7F';
    EXPECT_FALSE(decodeRequest(request).has_value());
    // Bytes that are no frame: what follows them cannot be trusted.
    FrameReader reader;
    reader.add("hello, worker");
    const std::optional<Frame> frame = reader.next();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->tag, Tag::Broken);
    // The broken frame is reported once. After it the reader yields nothing more, so a loop over
    // next() ends.
    EXPECT_FALSE(reader.next().has_value());
}

// A program in the build tree sits beside brelka; an installed one in the
// helpers' folder beside brelka's bin folder.
TEST(FileWorkerProgram, IsFoundBesideBrelkaThenInTheHelpersFolder) {
    test::ensureApplication();
    const char* named = std::getenv("BRELKA_FILE_WORKER");
    // The value is copied because the pointer from getenv may no longer be valid once the
    // environment is changed.
    const std::string kept = named != nullptr ? named : "";
    unsetenv("BRELKA_FILE_WORKER");
    meltro::test::TempDir prefix;
    namespace fs = std::filesystem;
    // Writes a small script with or without the execute permission and returns its path. Calling
    // it again for the same path replaces the permissions, which is how the installed program
    // becomes runnable below.
    auto program = [](const fs::path& path, bool executable) {
        fs::create_directories(path.parent_path());
        meltro::test::write_file(path, "#!/bin/sh\n");
        fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
        return path.string();
    };
    const std::string bin = prefix.file("bin");
    fs::create_directories(bin);
    EXPECT_EQ(locateFileWorker(bin), std::nullopt);
    program(prefix.path() / "libexec/brelka/brelka-file-worker", false);
    EXPECT_EQ(locateFileWorker(bin), std::nullopt) << "a file that cannot be run is no program";
    const std::string installed = program(prefix.path() / "libexec/brelka/brelka-file-worker", true);
    EXPECT_EQ(locateFileWorker(bin), installed);
    const std::string beside = program(prefix.path() / "bin/brelka-file-worker", true);
    // Both programs exist now, and the one in the bin folder wins over the one in libexec.
    EXPECT_EQ(locateFileWorker(bin), beside);
    // Named, it is that program or none.
    setenv("BRELKA_FILE_WORKER", installed.c_str(), 1);
    EXPECT_EQ(locateFileWorker(bin), installed);
    setenv("BRELKA_FILE_WORKER", prefix.file("nowhere").c_str(), 1);
    // Two runnable programs are still in the usual places, yet a named path that does not exist
    // gives nothing: there is no fallback.
    EXPECT_EQ(locateFileWorker(bin), std::nullopt);
    // The checks above are EXPECT, which do not leave the test on failure, so the variable is
    // still put back for later tests in the same process.
    if (kept.empty()) unsetenv("BRELKA_FILE_WORKER");
    else setenv("BRELKA_FILE_WORKER", kept.c_str(), 1);
}

}  // namespace
}  // namespace brelka
