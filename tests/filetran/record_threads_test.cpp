// A long points file is transformed in batches, shared between the
// engine's thread and its helpers: what it writes must be what the same
// records give when transformed one after another, however many threads
// share it.  The reference is the file cut into pieces no longer than a
// batch, each piece a run of its own on the engine's thread alone: the
// outputs and the logs of the pieces, joined in order, and their counts,
// added, are those of the whole file.  The records are of every kind a run
// meets: points inside and outside the grid, records that fail in each way,
// blank lines, lines far longer than a record, a NUL byte, and a last line
// that fails or not.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "file_tran_run.h"
#include "filetran/point_records.h"
#include "meltro.h"

namespace {

using meltro::test::FileTranRun;

// Several batches of the engine (4,096 records, fewer where the lines are
// long) and a part of one.
constexpr int kRecords = 3 * 4096 + 777;
// Pieces of the reference: short enough for the engine's thread alone.
constexpr int kPieceRecords = 400;

// Lines of a CSV points file in decimal degrees, the kinds mixed.
std::vector<std::string> mixed_lines() {
    std::mt19937 random(20261215);
    std::uniform_real_distribution<double> latitude(-39.0, -12.0);
    std::uniform_real_distribution<double> longitude(116.0, 152.0);
    std::vector<std::string> lines;
    char line[200];
    for (int i = 0; i < kRecords - 1; ++i) {
        const double phi = latitude(random);
        const double lambda = longitude(random);
        switch (i % 41) {
            case 3:  // in the Coral Sea, off the grid: the 7-parameter set and its note
                std::snprintf(line, sizeof line, "SEA%05d,%.9f,%.9f,BM,0,AGD,outside\n", i, -18.0 - phi / 100,
                              160.0 + (lambda - 116.0) / 20.0);
                break;
            case 7:
                std::snprintf(line, sizeof line, "BAD%05d,l%.6f,%.6f,BM,0,AGD,letter\n", i, phi, lambda);
                break;
            case 11:
                std::snprintf(line, sizeof line, "FEW%05d,%.6f\n", i, phi);
                break;
            case 13:
                std::snprintf(line, sizeof line, "\n");
                break;
            case 17:
                std::snprintf(line, sizeof line, "ZERO%05d,0,0,BM,0,AGD,nothing\n", i);
                break;
            case 19:
                std::snprintf(line, sizeof line, "FAR%05d,95.0,%.6f,BM,0,AGD,implausible\n", i, lambda);
                break;
            case 23: {
                // Longer than a record: cut down field by field.
                std::snprintf(line, sizeof line, "LONG%05d,%.9f,%.9f,BM,0,AGD,", i, phi, lambda);
                lines.push_back(std::string(line) + std::string(300 + i % 7, 'x') + "\n");
                continue;
            }
            case 29:
                std::snprintf(line, sizeof line, "LONGBAD%05d,%.9f,%s\n", i, phi, std::string(170, '9').c_str());
                break;
            case 31: {
                std::snprintf(line, sizeof line, "NUL%05d,%.9f,%.9f,BM,0,AGD,", i, phi, lambda);
                lines.push_back(std::string(line) + '\0' + "after the NUL\n");
                continue;
            }
            default:
                std::snprintf(line, sizeof line, "PT%06d,%.9f,%.9f,BM,%d,AGD,traverse %d\n", i, phi, lambda, i % 60,
                              i);
                break;
        }
        lines.push_back(line);
    }
    lines.push_back("LAST,not,a number");  // no line end, and it fails
    return lines;
}

// Lines of a man file: 45 fields, the position as "d m s" in fields 37
// (south) and 38, every 37th record with a latitude that is no number.
std::vector<std::string> man_lines() {
    std::mt19937 random(19940101);
    std::uniform_int_distribution<int> degrees_south(12, 38), degrees_east(116, 151), minutes(0, 59);
    std::uniform_real_distribution<double> seconds(0.0, 59.9999);
    auto angle = [&](int degrees) {
        char text[40];
        std::snprintf(text, sizeof text, "%d %d %.4f", degrees, minutes(random), seconds(random));
        return std::string(text);
    };
    std::vector<std::string> lines;
    for (int i = 0; i < kRecords; ++i) {
        std::string line;
        for (int field = 1; field <= 45; ++field) {
            if (field > 1) line += ',';
            if (field == 37) line += i % 37 == 5 ? std::string("south") : angle(degrees_south(random));
            else if (field == 38) line += angle(degrees_east(random));
            else line.append("F").append(std::to_string(field)).append(".").append(std::to_string(i));
        }
        lines.push_back(line + "\n");
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i) text += lines[i];
    return text;
}

struct Outcome {
    int result = 0;
    std::string output, log;
    FileTranRecord record{};
};

using Settings = void (*)(FileTranRun&);

// The engine's threads set for a test, whatever the processors of the
// machine, and given back to them afterwards.
class ForcedThreads {
public:
    explicit ForcedThreads(std::size_t threads) { meltro::force_record_threads(threads); }
    ~ForcedThreads() { meltro::force_record_threads(0); }
    ForcedThreads(const ForcedThreads&) = delete;
    ForcedThreads& operator=(const ForcedThreads&) = delete;
};

// As many threads as the machine gives, and three and four whatever it
// has: batches then finish out of turn more often than on two.
constexpr std::size_t kThreadChoices[] = {0, 3, 4};

Outcome whole_file(const std::string& output_type, Settings settings, const std::vector<std::string>& lines,
                   const std::string& input_type = "csv") {
    FileTranRun run(input_type, output_type);
    settings(run);
    Outcome whole;
    whole.result = run.run(joined(lines, 0, lines.size()));
    whole.output = run.output();
    whole.log = run.log();
    whole.record = run.record;
    return whole;
}

Outcome in_pieces(const std::string& output_type, Settings settings, const std::vector<std::string>& lines,
                  const std::string& input_type = "csv") {
    FileTranRun run(input_type, output_type);
    settings(run);
    Outcome pieces;
    pieces.result = 1;
    for (std::size_t from = 0; from < lines.size(); from += kPieceRecords) {
        const std::size_t to = std::min(lines.size(), from + kPieceRecords);
        if (run.run(joined(lines, from, to)) != 1) pieces.result = 0;
        pieces.output += run.output();
        pieces.record.points_read += run.record.points_read;
        pieces.record.points_transformed += run.record.points_transformed;
        pieces.record.points_transformed_grid += run.record.points_transformed_grid;
        pieces.record.status = run.record.status;
    }
    pieces.log = run.log();  // appended to by every piece
    return pieces;
}

void agd66_to_gda94(FileTranRun&) {}

void gda94_to_agd66(FileTranRun& run) {
    run.record.input_datum = MELTRO_GDA94;
    run.record.output_datum = MELTRO_AGD;
}

// No grid at all: the similarity alone.
void gda94_to_gda2020(FileTranRun& run) {
    run.record.input_datum = MELTRO_GDA94;
    run.record.output_datum = MELTRO_GDA2020;
    run.grid.clear();
}

void to_map_grid(FileTranRun& run) { run.record.output_zone = -1; }

TEST(RecordThreads, ALongFileWritesWhatItsRecordsWriteOneAfterAnother) {
    std::vector<std::string> lines = mixed_lines();
    struct Case {
        const char* name;
        const char* output_type;
        Settings settings;
        bool grid;
    };
    for (const Case& c : {Case{"AGD66 to GDA94, CSV", "csv", agd66_to_gda94, true},
                          Case{"GDA94 to AGD66, formatted text", "dat", gda94_to_agd66, true},
                          Case{"AGD66 to GDA94 on the map grid, CSV", "csv", to_map_grid, true},
                          Case{"GDA94 to GDA2020 without a grid, CSV", "csv", gda94_to_gda2020, false}}) {
        SCOPED_TRACE(c.name);
        auto settings = c.settings;
        const Outcome pieces = in_pieces(c.output_type, settings, lines);
        EXPECT_EQ(pieces.result, 1);
        for (const std::size_t threads : kThreadChoices) {
            SCOPED_TRACE("threads " + std::to_string(threads) + " (0: as the machine gives)");
            const ForcedThreads forced(threads);
            const Outcome whole = whole_file(c.output_type, settings, lines);

            EXPECT_EQ(whole.result, 1);
            EXPECT_EQ(whole.record.points_read, pieces.record.points_read);
            EXPECT_EQ(whole.record.points_transformed, pieces.record.points_transformed);
            EXPECT_EQ(whole.record.points_transformed_grid, pieces.record.points_transformed_grid);
            // The last record's status, as after a run on one thread.
            EXPECT_EQ(whole.record.status, ST_NOT_NUMERIC);
            EXPECT_EQ(whole.record.status, pieces.record.status);
            EXPECT_TRUE(whole.output == pieces.output) << "outputs of " << whole.output.size() << " and "
                                                       << pieces.output.size() << " bytes differ";
            EXPECT_TRUE(whole.log == pieces.log) << "logs of " << whole.log.size() << " and " << pieces.log.size()
                                                 << " bytes differ";

            // The file held what it should: points through the grid and,
            // with a grid, with the 7-parameter set outside it; failures
            // logged.
            EXPECT_GT(whole.record.points_transformed_grid, kRecords / 2);
            if (c.grid) {
                EXPECT_LT(whole.record.points_transformed_grid, whole.record.points_transformed);
                EXPECT_NE(whole.log.find("NOTE: A 7-Parameter transformation has been performed."),
                          std::string::npos);
            }
            EXPECT_NE(whole.log.find("LONGBAD"), std::string::npos);
            EXPECT_NE(whole.log.find("LAST,not,a number"), std::string::npos);
        }
    }

    // Ending with a point transformed, after failures in the same batch:
    // the run ends with its status.
    lines.back() = "END,-33.5,151.25,BM,0,AGD,good\n";
    const Outcome pieces = in_pieces("csv", agd66_to_gda94, lines);
    for (const std::size_t threads : kThreadChoices) {
        const ForcedThreads forced(threads);
        const Outcome whole = whole_file("csv", agd66_to_gda94, lines);
        EXPECT_EQ(whole.result, 1);
        EXPECT_EQ(whole.record.status, ST_OK);
        EXPECT_TRUE(whole.output == pieces.output) << "threads " << threads;
        EXPECT_TRUE(whole.log == pieces.log) << "threads " << threads;
    }
}

TEST(RecordThreads, ALongManFileWritesWhatItsRecordsWriteOneAfterAnother) {
    const std::vector<std::string> lines = man_lines();
    const Outcome pieces = in_pieces("man", agd66_to_gda94, lines, "man");
    for (const std::size_t threads : kThreadChoices) {
        SCOPED_TRACE("threads " + std::to_string(threads) + " (0: as the machine gives)");
        const ForcedThreads forced(threads);
        const Outcome whole = whole_file("man", agd66_to_gda94, lines, "man");
        EXPECT_EQ(whole.result, 1);
        EXPECT_EQ(whole.record.points_read, pieces.record.points_read);
        EXPECT_EQ(whole.record.points_transformed, pieces.record.points_transformed);
        EXPECT_GT(whole.record.points_transformed, kRecords * 9 / 10);
        EXPECT_LT(whole.record.points_transformed, kRecords);
        EXPECT_EQ(whole.record.status, pieces.record.status);
        EXPECT_TRUE(whole.output == pieces.output);
        EXPECT_TRUE(whole.log == pieces.log);
        EXPECT_NE(whole.log.find("F1.5,F2.5,"), std::string::npos);  // the log quotes the record's start
    }
}

// Helper threads that cannot be had (the system has no thread, or no
// memory, left to give): the run goes on with those that started, or on
// the calling thread alone, with the same output, and the caller's signal
// mask as it was.
TEST(RecordThreads, ARunWhoseHelpersCannotStartGoesOnWithoutThem) {
    const std::vector<std::string> lines = mixed_lines();
    const Outcome pieces = in_pieces("csv", agd66_to_gda94, lines);
    sigset_t callers, only_usr2;
    sigemptyset(&only_usr2);
    sigaddset(&only_usr2, SIGUSR2);
    ASSERT_EQ(pthread_sigmask(SIG_SETMASK, &only_usr2, &callers), 0);
    const ForcedThreads forced(4);
    for (const bool for_memory : {false, true}) {
        for (const std::size_t started : {0u, 1u, 2u}) {
            SCOPED_TRACE((for_memory ? "no memory after " : "no thread after ") + std::to_string(started));
            meltro::fail_record_helper_starts(started, for_memory);
            const Outcome whole = whole_file("csv", agd66_to_gda94, lines);
            meltro::fail_record_helper_starts(SIZE_MAX);
            EXPECT_EQ(whole.result, 1);
            EXPECT_EQ(whole.record.points_transformed, pieces.record.points_transformed);
            EXPECT_TRUE(whole.output == pieces.output);
            EXPECT_TRUE(whole.log == pieces.log);
            sigset_t now;
            ASSERT_EQ(pthread_sigmask(SIG_SETMASK, nullptr, &now), 0);
            EXPECT_EQ(sigismember(&now, SIGUSR2), 1);
            EXPECT_EQ(sigismember(&now, SIGINT), 0);
            EXPECT_EQ(sigismember(&now, SIGTERM), 0);
        }
    }
    pthread_sigmask(SIG_SETMASK, &callers, nullptr);
}

// The signals a thread of this program blocks, from the kernel's account
// of it; empty when the thread has ended.
std::string blocked_signals(const std::filesystem::path& task) {
    std::ifstream status(task / "status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("SigBlk:", 0) == 0) return line.substr(line.find_first_not_of(" \t", 7));
    return {};
}

// The engine's helper thread takes no signals: a signal sent to the
// program while a long file is transformed reaches one of the caller's
// threads, which are the ones that expect it.
TEST(RecordThreads, TheHelperThreadBlocksEverySignal) {
    FileTranRun run("csv", "csv");
    std::vector<std::string> lines = mixed_lines();
    for (int copy = 0; copy < 8; ++copy) lines.insert(lines.end(), lines.begin(), lines.begin() + kRecords - 1);
    meltro::test::write_file(run.input_path(), joined(lines, 0, lines.size()));

    const std::string own_task = std::to_string(::gettid());
    std::vector<std::string> helper_masks;
    MELTRO_SetByteOffset();
    std::thread watcher([&] {
        const std::string watcher_task = std::to_string(::gettid());
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (helper_masks.empty() && std::chrono::steady_clock::now() < give_up) {
            for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
                const std::string name = task.path().filename().string();
                if (name == own_task || name == watcher_task) continue;
                if (const std::string mask = blocked_signals(task.path()); !mask.empty()) helper_masks.push_back(mask);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    EXPECT_EQ(run.run_again(), 1);
    watcher.join();
    ASSERT_FALSE(helper_masks.empty()) << "no helper thread was seen";
    for (const std::string& mask : helper_masks) {
        // SIGINT, SIGTERM and SIGUSR1 among them (bits 1, 14 and 9 from 0).
        const unsigned long long bits = std::stoull(mask, nullptr, 16);
        EXPECT_NE(bits & (1ull << (SIGINT - 1)), 0u) << mask;
        EXPECT_NE(bits & (1ull << (SIGTERM - 1)), 0u) << mask;
        EXPECT_NE(bits & (1ull << (SIGUSR1 - 1)), 0u) << mask;
    }
}

}  // namespace
