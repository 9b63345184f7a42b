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
//
// The runs are given their threads and batches as the driver gives them
// to the record loop; small batches make every input some hundreds of
// batches long.  A probe puts failures in a run's way (a helper that cannot
// start, a batch that cannot be read, transformed or written, a helper
// that fails outside its batches): the run must end as one thread ends on
// that failure, or fail as a whole, and never hang or lose the failure.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <new>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "file_tran_run.h"
#include "filetran/file_tran.h"
#include "filetran/point_records.h"
#include "grid/grid_state.h"
#include "meltro.h"

namespace {

using meltro::LoopStep;
using meltro::RecordLoopOptions;
using meltro::test::FileTranRun;

// Several batches of the engine as MELTRO_FileTran runs it (4,096 records,
// fewer where the lines are long) and a part of one.
constexpr int kRecords = 3 * 4096 + 777;
// Pieces of the reference: short enough for the engine's thread alone.
constexpr int kPieceRecords = 400;
// The small batches of the runs given their threads: 97 records, or fewer
// where long lines reach 8 KiB first (a man batch holds about a dozen).
constexpr std::size_t kSmallBatchRecords = 97;
constexpr std::size_t kSmallBatchBytes = 8 * 1024;

// `threads` threads, the engine's own included, on small batches.
RecordLoopOptions small_batches(std::size_t threads, std::size_t batch_records = kSmallBatchRecords) {
    RecordLoopOptions options;
    options.threads = [threads] { return threads; };
    options.batch_records = batch_records;
    options.batch_bytes = kSmallBatchBytes;
    return options;
}

// The ways a long file is shared in the tests: as MELTRO_FileTran shares
// it on this machine, and on one to four threads whatever the machine has
// (on three and four, batches finish out of turn more often than on two),
// down to batches of one record.
struct Sharing {
    const char* name;
    RecordLoopOptions options;
};

std::vector<Sharing> sharings() {
    return {{"as MELTRO_FileTran shares it", meltro::record_loop_options()},
            {"one thread", small_batches(1)},
            {"two threads", small_batches(2)},
            {"three threads", small_batches(3)},
            {"four threads", small_batches(4)},
            {"four threads, a record a batch", small_batches(4, 1)}};
}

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
    bool output_kept = false;
    std::string output, log;
    FileTranRecord record{};
};

using Settings = void (*)(FileTranRun&);

// Runs the driver on the input as it stands, as MELTRO_FileTran does but
// with the record loop's options given, after removing the output and the
// log of any earlier run.
Outcome run_with(FileTranRun& run, const RecordLoopOptions& options) {
    std::filesystem::remove(run.output_path());
    std::filesystem::remove(run.log_path());
    Outcome outcome;
    outcome.result = meltro::transform_points_file(meltro::grid_state(), run.grid.c_str(), "gsb", run.record, options);
    outcome.output_kept = std::filesystem::exists(run.output_path());
    outcome.output = run.output();
    outcome.log = run.log();
    outcome.record = run.record;
    return outcome;
}

Outcome whole_file(const std::string& output_type, Settings settings, const std::vector<std::string>& lines,
                   const RecordLoopOptions& options, const std::string& input_type = "csv") {
    FileTranRun run(input_type, output_type);
    settings(run);
    meltro::test::write_file(run.input_path(), joined(lines, 0, lines.size()));
    return run_with(run, options);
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
        for (const Sharing& sharing : sharings()) {
            SCOPED_TRACE(sharing.name);
            const Outcome whole = whole_file(c.output_type, settings, lines, sharing.options);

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
    for (const Sharing& sharing : sharings()) {
        const Outcome whole = whole_file("csv", agd66_to_gda94, lines, sharing.options);
        EXPECT_EQ(whole.result, 1);
        EXPECT_EQ(whole.record.status, ST_OK);
        EXPECT_TRUE(whole.output == pieces.output) << sharing.name;
        EXPECT_TRUE(whole.log == pieces.log) << sharing.name;
    }
}

TEST(RecordThreads, ALongManFileWritesWhatItsRecordsWriteOneAfterAnother) {
    const std::vector<std::string> lines = man_lines();
    const Outcome pieces = in_pieces("man", agd66_to_gda94, lines, "man");
    for (const Sharing& sharing : sharings()) {
        SCOPED_TRACE(sharing.name);
        const Outcome whole = whole_file("man", agd66_to_gda94, lines, sharing.options, "man");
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

[[noreturn]] void out_of_memory() { throw std::bad_alloc(); }
[[noreturn]] void no_thread_left() {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

// The threads a fault strikes.
enum class Strikes { AnyThread, Helpers, EnginesThread };

// A failure put in a run's way: at `step` of every batch numbered `from` or
// later (for the helpers' own steps, of every helper from helper `from`
// on), on the threads it strikes, it throws as `thrown` does.  A fault
// that strikes only helpers, or only the engine's thread, holds the other
// side at that step of its first batch from `from` on until it has struck,
// so that the run meets it whichever threads take which batches.
class Fault final : public meltro::RecordLoopProbe {
public:
    Fault(LoopStep step, std::uint64_t from, Strikes strikes = Strikes::AnyThread, void (*thrown)() = out_of_memory)
        : step_(step), from_(from), strikes_(strikes), thrown_(thrown) {}

    void at(LoopStep step, std::uint64_t number, bool on_helper) override {
        std::unique_lock<std::mutex> lock(mutex_);
        if (step == LoopStep::HelperRunning) ++helpers_running_;
        if (step != step_ || number < from_) {
            if (step == LoopStep::StartingHelper) ++helpers_started_;
            return;
        }
        const bool strikes_here = strikes_ == Strikes::AnyThread || (strikes_ == Strikes::Helpers) == on_helper;
        if (!strikes_here) {
            const bool has_other_side = on_helper || helpers_started_ > 0;
            if (has_other_side) struck_now_.wait(lock, [&] { return struck_ != kNone; });
            return;
        }
        if (number < struck_) struck_ = number;
        struck_now_.notify_all();
        lock.unlock();
        thrown_();
    }

    // The first batch (or helper) struck.
    bool struck() const { return struck_ != kNone; }
    std::uint64_t first_struck() const { return struck_; }
    // The helpers that started and ran.
    std::size_t helpers_running() const { return helpers_running_; }

private:
    static constexpr std::uint64_t kNone = UINT64_MAX;

    const LoopStep step_;
    const std::uint64_t from_;
    const Strikes strikes_;
    void (*const thrown_)();
    std::mutex mutex_;
    std::condition_variable struck_now_;
    std::uint64_t struck_ = kNone;
    std::size_t helpers_started_ = 0;
    std::size_t helpers_running_ = 0;
};

RecordLoopOptions with_probe(RecordLoopOptions options, meltro::RecordLoopProbe& probe) {
    options.probe = &probe;
    return options;
}

// Helper threads that cannot be had (the system has no thread, or no
// memory, left to give): the run goes on with those that started, or on
// the calling thread alone, with the output and the log of one thread,
// and the caller's signal mask as it was.
TEST(RecordThreads, ARunWhoseHelpersCannotStartGoesOnWithoutThem) {
    FileTranRun run("csv", "csv");
    meltro::test::write_file(run.input_path(), joined(mixed_lines(), 0, kRecords));
    const Outcome one_thread = run_with(run, small_batches(1));
    ASSERT_EQ(one_thread.result, 1);

    sigset_t callers, only_usr2;
    sigemptyset(&only_usr2);
    sigaddset(&only_usr2, SIGUSR2);
    ASSERT_EQ(pthread_sigmask(SIG_SETMASK, &only_usr2, &callers), 0);
    struct Case {
        const char* name;
        void (*thrown)();
        std::size_t started;  // of the three helpers of four threads
    };
    for (const Case& c : {Case{"no thread for any helper", no_thread_left, 0},
                          Case{"no thread after the first helper", no_thread_left, 1},
                          Case{"no thread after the second helper", no_thread_left, 2},
                          Case{"no memory for any helper", out_of_memory, 0},
                          Case{"no memory after the first helper", out_of_memory, 1},
                          Case{"no memory after the second helper", out_of_memory, 2}}) {
        SCOPED_TRACE(c.name);
        Fault fault(LoopStep::StartingHelper, c.started, Strikes::AnyThread, c.thrown);
        const Outcome shared = run_with(run, with_probe(small_batches(4), fault));
        EXPECT_TRUE(fault.struck());
        EXPECT_EQ(fault.helpers_running(), c.started);
        EXPECT_EQ(shared.result, 1);
        EXPECT_EQ(shared.record.status, one_thread.record.status);
        EXPECT_EQ(shared.record.points_read, one_thread.record.points_read);
        EXPECT_EQ(shared.record.points_transformed, one_thread.record.points_transformed);
        EXPECT_EQ(shared.record.points_transformed_grid, one_thread.record.points_transformed_grid);
        EXPECT_TRUE(shared.output == one_thread.output);
        EXPECT_TRUE(shared.log == one_thread.log);
        sigset_t now;
        ASSERT_EQ(pthread_sigmask(SIG_SETMASK, nullptr, &now), 0);
        EXPECT_EQ(sigismember(&now, SIGUSR2), 1);
        EXPECT_EQ(sigismember(&now, SIGINT), 0);
        EXPECT_EQ(sigismember(&now, SIGTERM), 0);
    }
    pthread_sigmask(SIG_SETMASK, &callers, nullptr);
}

// A CSV file of the mixed lines, and what a run stopped half-way on it is
// held to: the run complete on one thread, and the log of a run that
// failed before its first batch, which holds the failure's report alone.
struct MixedFile {
    MixedFile() {
        meltro::test::write_file(run.input_path(), joined(mixed_lines(), 0, kRecords));
        complete = run_with(run, small_batches(1));
        Fault at_the_start(LoopStep::Reading, 0);
        failure_report = run_with(run, with_probe(small_batches(1), at_the_start)).log;
    }

    FileTranRun run{"csv", "csv"};
    Outcome complete;
    std::string failure_report;
};

// What a run that failed half-way leaves: no output, and in the log the
// reports of the records before the failure, as a complete run has them,
// then the report of the failure itself.
void expect_stopped_run(const Outcome& stopped, const MixedFile& file) {
    ASSERT_EQ(file.complete.result, 1);
    ASSERT_NE(file.failure_report, "");
    EXPECT_EQ(stopped.result, 0);
    EXPECT_EQ(stopped.record.status, ST_INPUT_NOT_OPENED);
    EXPECT_FALSE(stopped.output_kept);
    ASSERT_GE(stopped.log.size(), file.failure_report.size());
    const std::size_t before = stopped.log.size() - file.failure_report.size();
    EXPECT_EQ(stopped.log.substr(before), file.failure_report);
    EXPECT_EQ(file.complete.log.compare(0, before, stopped.log, 0, before), 0)
        << "the reports before the failure differ";
    EXPECT_LT(before, file.complete.log.size());
}

// A batch that cannot be read, transformed or written, on whichever thread
// holds it, stops the run there: it fails as a whole, and its log holds
// the reports of the batches before that one, which are all written, as
// one thread that failed on the same batch leaves it.
TEST(RecordThreads, AFailedBatchStopsTheRunWhereOneThreadWouldStop) {
    MixedFile file;
    FileTranRun& run = file.run;

    struct Case {
        const char* name;
        LoopStep step;
        std::uint64_t from;
        Strikes strikes;
    };
    for (const Case& c : {Case{"a batch that cannot be read", LoopStep::Reading, 5, Strikes::AnyThread},
                          Case{"the first batch cannot be read", LoopStep::Reading, 0, Strikes::AnyThread},
                          Case{"a batch that cannot be transformed", LoopStep::Transforming, 5, Strikes::AnyThread},
                          Case{"a helper's batch", LoopStep::Transforming, 5, Strikes::Helpers},
                          Case{"a batch of the engine's thread", LoopStep::Transforming, 5, Strikes::EnginesThread},
                          Case{"a batch that cannot be written", LoopStep::Writing, 5, Strikes::AnyThread},
                          Case{"the first batch cannot be written", LoopStep::Writing, 0, Strikes::AnyThread}}) {
        for (const std::size_t threads : {2u, 4u}) {
            SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(threads) + " threads");
            Fault fault(c.step, c.from, c.strikes);
            const Outcome stopped = run_with(run, with_probe(small_batches(threads), fault));
            ASSERT_TRUE(fault.struck());
            expect_stopped_run(stopped, file);
            if (c.from > 0) {
                EXPECT_NE(stopped.log.find("BAD"), std::string::npos);
            }

            Fault same_batch(c.step, fault.first_struck());
            const Outcome one_thread = run_with(run, with_probe(small_batches(1), same_batch));
            EXPECT_EQ(stopped.result, one_thread.result);
            EXPECT_EQ(stopped.record.status, one_thread.record.status);
            EXPECT_EQ(stopped.record.points_read, one_thread.record.points_read);
            EXPECT_EQ(stopped.record.points_transformed, one_thread.record.points_transformed);
            EXPECT_EQ(stopped.record.points_transformed_grid, one_thread.record.points_transformed_grid);
            EXPECT_EQ(stopped.output_kept, one_thread.output_kept);
            EXPECT_TRUE(stopped.log == one_thread.log);
        }
    }
}

// A helper that fails outside any batch fails the run: the failure is
// neither lost nor the end of the process, and what was written before it
// is what a complete run writes first.
TEST(RecordThreads, AHelperThatFailsOutsideItsBatchesFailsTheRun) {
    MixedFile file;

    struct Case {
        const char* name;
        std::size_t threads;
        std::uint64_t helper;
    };
    for (const Case& c : {Case{"the one helper of two threads", 2, 0}, Case{"the last helper of four threads", 4, 2},
                          Case{"every helper of four threads", 4, 0}}) {
        SCOPED_TRACE(c.name);
        Fault fault(LoopStep::HelperRunning, c.helper);
        const Outcome stopped = run_with(file.run, with_probe(small_batches(c.threads), fault));
        ASSERT_TRUE(fault.struck());
        expect_stopped_run(stopped, file);
    }
}

// The signals a thread of this program blocks, from the kernel's account
// of it.
std::string blocked_signals(const std::filesystem::path& task) {
    std::ifstream status(task / "status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("SigBlk:", 0) == 0) return line.substr(line.find_first_not_of(" \t", 7));
    return {};
}

// Each helper, as it begins, notes the signals it blocks.
class HelperMasks final : public meltro::RecordLoopProbe {
public:
    void at(LoopStep step, std::uint64_t, bool) override {
        if (step != LoopStep::HelperRunning) return;
        const std::string mask = blocked_signals("/proc/thread-self");
        const std::lock_guard<std::mutex> lock(mutex_);
        masks.push_back(mask);
    }

    std::vector<std::string> masks;

private:
    std::mutex mutex_;
};

// The engine's helper threads take no signals: a signal sent to the
// program while a long file is transformed reaches one of the caller's
// threads, which are the ones that expect it.
TEST(RecordThreads, TheHelperThreadsBlockEverySignal) {
    FileTranRun run("csv", "csv");
    meltro::test::write_file(run.input_path(), joined(mixed_lines(), 0, kRecords));
    HelperMasks helpers;
    EXPECT_EQ(run_with(run, with_probe(small_batches(3), helpers)).result, 1);
    ASSERT_EQ(helpers.masks.size(), 2u);
    for (const std::string& mask : helpers.masks) {
        // SIGINT, SIGTERM and SIGUSR1 among them (bits 1, 14 and 9 from 0).
        const unsigned long long bits = std::stoull(mask, nullptr, 16);
        EXPECT_NE(bits & (1ull << (SIGINT - 1)), 0u) << mask;
        EXPECT_NE(bits & (1ull << (SIGTERM - 1)), 0u) << mask;
        EXPECT_NE(bits & (1ull << (SIGUSR1 - 1)), 0u) << mask;
    }
}

}  // namespace
