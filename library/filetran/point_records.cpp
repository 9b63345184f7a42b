#include "filetran/point_records.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdint>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "filetran/csv_file.h"
#include "filetran/formatted_text_file.h"
#include "filetran/input_progress.h"
#include "filetran/man_file.h"
#include "filetran/point_files.h"
#include "filetran/res_file.h"
#include "filetran/record_columns.h"
#include "grid/grid_open.h"
#include "meltro_output_header.h"

namespace meltro {

namespace {

// The longest man or RES line written back whole: many times the longest
// record these layouts hold (a man record runs to about a thousand
// characters), and little memory in a batch.
constexpr std::size_t kLongestCopiedLine = 64 * 1024;

}  // namespace

const RecordFamily kFormattedTextRecords{read_formatted_text_record, 149, false, false, true, true};
const RecordFamily kCsvRecords{read_csv_record, kCsvLineLimit, true, false, true, true};
const RecordFamily kManRecords{read_man_record, kLongestCopiedLine, false, true, false, false};
const RecordFamily kResRecords{read_res_record, kLongestCopiedLine, false, true, false, false};

namespace {

constexpr const char* kParameterNote = "NOTE: A 7-Parameter transformation has been performed.\n\n";

// The log quotes at most this many characters of a record, and its line end.
constexpr std::size_t kQuotedLength = 149;

std::string quoted_record(std::string_view line) {
    if (line.size() <= kQuotedLength + 1) return std::string(line);
    std::string quote(line.substr(0, kQuotedLength));
    if (line.back() == '\n') quote += '\n';
    return quote;
}

// Records one after another as they were read, line ends included.
struct RecordBatch {
    std::string text;
    std::vector<std::size_t> ends;  // record i ends at ends[i]
    // The quotes of CSV lines that were cut down, by record number.
    std::vector<std::pair<std::size_t, std::string>> long_lines;
    // The records, by number, whose lines were too long to be kept whole
    // where the whole line is the record.
    std::vector<std::size_t> overlong;

    std::size_t size() const { return ends.size(); }
    std::string_view record(std::size_t i) const {
        const std::size_t start = i == 0 ? 0 : ends[i - 1];
        return std::string_view(text).substr(start, ends[i] - start);
    }
    // What the log quotes of record i, before it is cut to kQuotedLength.
    std::string_view quote_source(std::size_t i) const {
        const auto cut = std::lower_bound(long_lines.begin(), long_lines.end(), i,
                                          [](const auto& entry, std::size_t number) { return entry.first < number; });
        if (cut != long_lines.end() && cut->first == i) return cut->second;
        return record(i);
    }
};

// What a record's reader is given: text records end at their first NUL.
std::string_view reader_line(std::string_view record, const RecordFamily& family) {
    return family.transforms_outside_grid ? record.substr(0, record.find('\0')) : record;
}

struct Failure {
    std::size_t record;
    std::int32_t status;
};

// What a thread writes as it goes starts on a cache line of its own, so
// that the threads working beside it do not take the line from under it
// at every record.
constexpr std::size_t kCacheLine = 64;

struct Lane;

// Where a batch is in its round: taken from the free ones, read, then
// transformed by the thread that read it, waiting for its turn, written,
// and free again.  Kept in debug builds only, to check that each batch is
// in one place at a time and moves only as the round goes.
enum class Stage { Free, Reading, Transforming, Waiting, Writing };

// A batch of records and what became of them: its lines, failures and
// counts wait in it, once it is transformed, for its turn to be written.
// Its number is its place in the input.
struct alignas(kCacheLine) Batch {
    RecordBatch input;
    std::uint64_t number = 0;
    std::string lines;
    std::vector<Failure> failures;  // and the warnings of records written
    std::int32_t points_read = 0;
    std::int32_t points_transformed = 0;
    std::int32_t points_transformed_grid = 0;
    std::int32_t status = 0;  // of its last record
    const Lane* transformed_by = nullptr;
#ifndef NDEBUG
    Stage stage = Stage::Free;
#endif
};

// In a debug build, whether the batch is at that stage of its round.
[[maybe_unused]] inline bool at_stage([[maybe_unused]] const Batch& batch, [[maybe_unused]] Stage stage) {
#ifndef NDEBUG
    return batch.stage == stage;
#else
    return true;
#endif
}

// Moves a batch on in its round; a debug build checks where it was.  The
// thread that moves it is the one that holds it, or holds the turns' lock
// as it takes it from free_ or waiting_ or puts it there.
inline void move_on([[maybe_unused]] Batch& batch, [[maybe_unused]] Stage from, [[maybe_unused]] Stage to) {
    assert(at_stage(batch, from));
#ifndef NDEBUG
    batch.stage = to;
#endif
}

// Batches that may be read, transformed or waiting at once, for each
// thread.  More than one, so that a thread that finishes a batch before the
// batches ahead of it are written goes on with the next instead of waiting:
// the threads rarely run at quite the same pace.
constexpr std::size_t kBatchesPerThread = 2;

// The writers' sink of a lane: the lines of the batch it is transforming.
class LaneText final : public TextSink {
public:
    void write(std::string_view text) override { lines_->append(text); }
    void set(std::string& lines) { lines_ = &lines; }

private:
    std::string* lines_ = nullptr;
};

// What a thread's points leave as they go: their working values and the
// sub-grids of the last point, begun from the engine's.
struct CursorValues {
    explicit CursorValues(const GridCursor& from)
        : has_grid(from.work != nullptr),
          work(has_grid ? *from.work : GridWork{}),
          last_sub_grid_path(*from.last_sub_grid_path) {}

    GridCursor cursor(const GridView& grid) { return {grid, has_grid ? &work : nullptr, &last_sub_grid_path}; }

    bool has_grid;
    GridWork work;
    std::vector<int> last_sub_grid_path;
};

// One thread's way through the file: a run of its own on a copy of the
// caller's record (whose counts and status go with each batch) with
// cursor values of its own.  Only its thread touches it while the run
// lasts; the grid, shared by every lane, is only read.
struct alignas(kCacheLine) Lane {
    explicit Lane(const PointFileRun& own)
        : record(own.record),
          values(own.cursor),
          run(values.cursor(own.cursor.grid), record, text, own.output_type) {}

    void transform(const RecordFamily& family, Batch& batch) {
        batch.lines.clear();
        batch.failures.clear();
        text.set(batch.lines);
        record.points_read = record.points_transformed = record.points_transformed_grid = 0;
        auto overlong = batch.input.overlong.begin();
        for (std::size_t i = 0; i < batch.input.size(); ++i) {
            run.point.datum = record.input_datum;
            if (overlong != batch.input.overlong.end() && *overlong == i) {
                ++overlong;
                record.status = ST_NOT_EXTRACTED;
            } else if (family.read(run, reader_line(batch.input.record(i), family)) != 0) {
                report_cut_text(batch, i);
                continue;
            }
            batch.failures.push_back({i, record.status});
            report_cut_text(batch, i);
        }
        batch.points_read = record.points_read;
        batch.points_transformed = record.points_transformed;
        batch.points_transformed_grid = record.points_transformed_grid;
        batch.status = record.status;
        batch.transformed_by = this;
    }

    // A record written with a carried text cut to fit is logged after any
    // report of its own.
    void report_cut_text(Batch& batch, std::size_t i) {
        if (!run.text_cut) return;
        run.text_cut = false;
        batch.failures.push_back({i, ST_TEXT_CUT});
    }

    FileTranRecord record;
    CursorValues values;
    LaneText text;
    PointFileRun run;
};

// The records of one file, read, transformed and written by the engine's
// thread alone or with helpers, in batches.  Each thread goes round the
// same way (work()): it takes a free batch, reads it, transforms it and
// hands it in; whichever thread hands in the batch whose turn has come
// writes it, and every batch after it that is waiting.
//
// Who does what:
// - Reading: any thread, one at a time (reading_), from the start of the
//   input on; the batches are numbered as they are read, from 0 and
//   without a gap (a batch that finds no record takes no number).
// - Transforming: the thread that read the batch, in a lane of its own;
//   what the threads share there, the grid, is only read.
// - Writing: one thread at a time, the one that set writer_busy_, in the
//   order of the numbers: the output, the log and the caller's record are
//   written by it alone, so they get the bytes and the counts one thread
//   would give them.
// - Each batch is in one place at a time: free_, held by the thread that
//   reads or transforms it, waiting_, or held by the writer.
//
// No thread ever waits for another's batch: a thread that hands in a batch
// out of turn leaves it waiting and goes on.  Reading waits for nothing but
// the input.  The one wait is for a free batch (take_free_batch), and it
// ends: while no batch is free, the batch whose turn has come to be written
// is held by a thread (it is never left waiting while no thread writes,
// turn_kept()), which is reading or transforming it and will hand it in
// and write it, or is writing it and will free it.  A failure ends the
// wait at once.
//
// A run stops on the first failure (an exception while a batch is read,
// transformed or written, or on a helper outside any batch): no batch is
// read after it, the batches before the one it struck are all written, as
// one thread would have written them before it failed there, and none
// from it on.  finish() then throws that failure on the engine's thread.
class RecordRun {
public:
    // The batches of the engine's thread alone; add_batches() makes room
    // for helpers.
    RecordRun(PointFileJob& job, LineReader& lines, std::int64_t length, const RecordFamily& family, RunLog& log,
              const RecordLoopOptions& options)
        : job_(job), lines_(lines), length_(length), family_(family), log_(log),
          batch_records_(options.batch_records), batch_bytes_(options.batch_bytes), probe_(options.probe) {
        assert(batch_records_ > 0 && batch_bytes_ > 0);
        add_batches(kBatchesPerThread);
    }

    // Room for `count` more batches.  Nothing that moves batches between
    // free_ and waiting_ allocates afterwards: they hold room for all.
    void add_batches(std::size_t count) {
        const std::lock_guard<std::mutex> lock(turns_);
        const std::size_t total = batches_.size() + count;
        batches_.reserve(total);
        free_.reserve(total);
        waiting_.reserve(total);
        for (std::size_t i = 0; i < count; ++i) {
            batches_.push_back(std::make_unique<Batch>());
            free_.push_back(batches_.back().get());
        }
        batch_freed_.notify_all();
    }

    // The next batch of the input, read; null when the input is over or
    // the run stopped.
    Batch* next_batch(bool on_helper) {
        Batch* const batch = take_free_batch();
        if (batch == nullptr) return nullptr;
        try {
            if (read(*batch, on_helper)) {
                move_on(*batch, Stage::Reading, Stage::Transforming);
                return batch;
            }
        } catch (...) {
            fail(batch->number, std::current_exception());
        }
        give_back(*batch, Stage::Reading);
        return nullptr;
    }

    // True when the input ended within the batches read so far.
    bool input_over() {
        const std::lock_guard<std::mutex> lock(reading_);
        return input_over_;
    }

    // The round of one thread: transforms `batch` (read, or null) and hands
    // it in, then every batch it can read, until no more are read.  A
    // failure in a batch stops the run; the thread goes on to the end of
    // its round, which then comes at once.
    void work(Lane& lane, Batch* batch, bool on_helper) {
        for (; batch != nullptr; batch = next_batch(on_helper))
            if (transform(lane, *batch, on_helper)) hand_in(*batch, on_helper);
    }

    // Stops the run for a failure on a thread outside any batch: the batch
    // being written, if one is, is the last written.
    void abandon(std::exception_ptr failure) {
        const std::lock_guard<std::mutex> lock(turns_);
        stop_at(batches_written_ + (writer_busy_ ? 1 : 0), std::move(failure));
    }

    // No batch is read from now on, and the threads that wait for a free
    // one go to the end of their round: for a run given up on the engine's
    // thread, whose helpers must end before the run's data goes.
    void stop_reading() {
        const std::lock_guard<std::mutex> lock(turns_);
        stopped_.store(true);
        batch_freed_.notify_all();
    }

    // Once every thread has ended: throws the failure that stopped the
    // run, if one did.
    void finish() {
        const std::lock_guard<std::mutex> lock(turns_);
        assert(!writer_busy_ && waiting_.empty() && free_.size() == batches_.size());
        assert(batches_written_ == std::min(failed_from_, batches_read_));
        if (failure_) std::rethrow_exception(failure_);
    }

    // The lane that transformed the last batch written; null before any
    // was written.
    const Lane* last_transformer() const { return last_transformer_; }

private:
    bool stopped() const { return stopped_.load(); }

    Batch* take_free_batch() {
        std::unique_lock<std::mutex> lock(turns_);
        assert(turn_kept());
        batch_freed_.wait(lock, [&] { return !free_.empty() || stopped(); });
        if (stopped()) return nullptr;
        Batch* const batch = free_.back();  // the one used last, still in the cache
        free_.pop_back();
        move_on(*batch, Stage::Free, Stage::Reading);
        return batch;
    }

    // A batch that was not handed in, or will not be written, back among
    // the free ones.
    void give_back(Batch& batch, Stage from) {
        const std::lock_guard<std::mutex> lock(turns_);
        free(batch, from);
    }

    // Under turns_.
    void free(Batch& batch, Stage from) {
        move_on(batch, from, Stage::Free);
        free_.push_back(&batch);
        batch_freed_.notify_all();
    }

    // Transforms a batch in the lane; false, with the run stopped there
    // and the batch free again, when that failed.
    bool transform(Lane& lane, Batch& batch, bool on_helper) {
        try {
            if (probe_ != nullptr) probe_->at(LoopStep::Transforming, batch.number, on_helper);
            lane.transform(family_, batch);
            return true;
        } catch (...) {
            fail(batch.number, std::current_exception());
            give_back(batch, Stage::Transforming);
            return false;
        }
    }

    // Takes a transformed batch in.  Unless another thread is writing, the
    // batches that are next in the input are written, this one among them
    // when its turn has come.  A batch handed in out of turn waits: the
    // thread that hands in the batch before it, or the writer, which looks
    // again after each batch, writes it.
    void hand_in(Batch& batch, bool on_helper) {
        std::unique_lock<std::mutex> lock(turns_);
        if (batch.number >= failed_from_) return free(batch, Stage::Transforming);
        move_on(batch, Stage::Transforming, Stage::Waiting);
        waiting_.push_back(&batch);
        if (writer_busy_) return;
        writer_busy_ = true;
        while (Batch* const turn = take_turn()) {
            lock.unlock();
            std::exception_ptr failure;
            try {
                if (probe_ != nullptr) probe_->at(LoopStep::Writing, turn->number, on_helper);
                write(*turn);
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            if (failure) {
                stop_at(turn->number, std::move(failure));
                free(*turn, Stage::Writing);
                break;
            }
            ++batches_written_;
            last_transformer_ = turn->transformed_by;
            free(*turn, Stage::Writing);
        }
        writer_busy_ = false;
        assert(turn_kept());
    }

    // Under turns_, for the writer: the batch whose turn has come, taken
    // from those waiting; null when it is not there yet, or the run
    // stopped before it.
    Batch* take_turn() {
        if (batches_written_ >= failed_from_) return nullptr;
        const auto next = std::find_if(waiting_.begin(), waiting_.end(),
                                       [&](const Batch* b) { return b->number == batches_written_; });
        if (next == waiting_.end()) return nullptr;
        Batch* const turn = *next;
        waiting_.erase(next);
        move_on(*turn, Stage::Waiting, Stage::Writing);
        return turn;
    }

    // Under turns_: the batch whose turn has come is not left waiting
    // while no thread writes, or a thread waiting for a free batch might
    // wait for ever.
    bool turn_kept() const {
        return writer_busy_ || batches_written_ >= failed_from_ ||
               std::none_of(waiting_.begin(), waiting_.end(),
                            [&](const Batch* b) { return b->number == batches_written_; });
    }

    // Stops the run for a failure that struck batch `number`.
    void fail(std::uint64_t number, std::exception_ptr failure) {
        const std::lock_guard<std::mutex> lock(turns_);
        stop_at(number, std::move(failure));
    }

    // Under turns_: the run stops before batch `number`, unless it stopped
    // before an earlier one, whose failure then stands.  The batches
    // waiting from there on will not be written.
    void stop_at(std::uint64_t number, std::exception_ptr failure) {
        assert(number >= batches_written_);
        if (number < failed_from_) {
            failed_from_ = number;
            failure_ = std::move(failure);
        }
        stopped_.store(true);
        for (auto b = waiting_.begin(); b != waiting_.end();) {
            if ((*b)->number < failed_from_) {
                ++b;
                continue;
            }
            free(**b, Stage::Waiting);
            b = waiting_.erase(b);
        }
        batch_freed_.notify_all();
    }

    // Reads the next records of the input into the batch, numbered in
    // turn; false when there are none, the input being over, or the run
    // stopped.  Nothing is read after a read that failed: the input may be
    // half-way through a line.
    bool read(Batch& batch, bool on_helper) {
        const std::lock_guard<std::mutex> lock(reading_);
        if (input_over_ || stopped()) return false;
        batch.number = batches_read_;
        try {
            if (probe_ != nullptr) probe_->at(LoopStep::Reading, batch.number, on_helper);
            read_records(batch.input);
        } catch (...) {
            input_over_ = true;
            throw;
        }
        if (batch.input.size() == 0) return false;
        ++batches_read_;
        return true;
    }

    // Under reading_.
    void read_records(RecordBatch& input) {
        input.text.clear();
        input.ends.clear();
        input.long_lines.clear();
        input.overlong.clear();
        if (at_start_ && family_.passes_output_header) pass_output_header(input);
        at_start_ = false;
        while (!input_over_ && input.size() < batch_records_ && input.text.size() < batch_bytes_) {
            if (!read_line()) break;
            add_line(input);
        }
    }

    // Reads the next line into record_ (and quote_, cut_); false, with the
    // input over, at its end.
    bool read_line() {
        quote_.clear();
        cut_ = false;
        const bool read = family_.csv_fields ? read_csv_line(lines_, record_, quote_)
                                             : lines_.read_record(record_, family_.line_limit, &cut_);
        if (!read) input_over_ = true;
        return read;
    }

    // The line just read as the batch's next record.
    void add_line(RecordBatch& input) {
        if (!quote_.empty()) input.long_lines.emplace_back(input.size(), quote_);
        if (cut_ && family_.copies_whole_line) input.overlong.push_back(input.size());
        input.text += record_;
        input.ends.push_back(input.text.size());
        publish_progress(job_.grid, lines_.consumed(), length_);
    }

    // A header that the engine wrote at the start of a text or CSV file is
    // passed over: its lines are no records.  Lines that only begin like
    // one are records, as any other lines are.
    void pass_output_header(RecordBatch& input) {
        RecordBatch held;
        for (int index = 0; index < MELTRO_OUTPUT_HEADER_LINES; ++index) {
            if (!read_line()) break;
            add_line(held);
            const std::string_view text = split_line_end(reader_line(record_, family_)).text;
            if (!meltro_is_output_header_line(index, text.data(), text.size())) break;
            if (index == MELTRO_OUTPUT_HEADER_LINES - 1) return;
        }
        input = std::move(held);
    }

    // Writes a batch's lines and log entries and adds its counts; the
    // record keeps the status of the last record written.  The writer's
    // alone, in the order of the input.
    void write(const Batch& batch) {
        assert(at_stage(batch, Stage::Writing));
        job_.output.write(batch.lines);
        FileTranRecord& total = job_.run.record;
        for (const Failure& failure : batch.failures) report(batch.input, failure);
        total.points_read += batch.points_read;
        total.points_transformed += batch.points_transformed;
        total.points_transformed_grid += batch.points_transformed_grid;
        total.status = batch.status;
    }

    // The log entry of a failed record, as the loop on one thread writes it.
    void report(const RecordBatch& batch, const Failure& failure) {
        job_.run.record.status = failure.status;
        const std::string quote = quoted_record(batch.quote_source(failure.record));
        if (!family_.transforms_outside_grid) {
            log_.report_record(quote.c_str());
            return;
        }
        if (reader_line(batch.record(failure.record), family_) != "\n") log_.report_record(quote.c_str());
        if (failure.status == ST_OUTSIDE_GRID) log_.write(kParameterNote);
    }

    // Written by the writer alone (see write()): the output, the log and
    // the caller's record in job_.
    PointFileJob& job_;
    LineReader& lines_;
    const std::int64_t length_;
    const RecordFamily& family_;
    RunLog& log_;
    const std::size_t batch_records_;
    const std::size_t batch_bytes_;
    RecordLoopProbe* const probe_;

    // The reading turn: the input and what is read of it, one thread's at
    // a time.  input_over_ also stands after a read that failed.
    std::mutex reading_;
    std::string record_, quote_;
    bool cut_ = false;
    bool at_start_ = true;
    bool input_over_ = false;
    std::uint64_t batches_read_ = 0;

    // The batches, and under turns_ which are free and which wait to be
    // written.  Whenever a thread holds turns_ and finds writer_busy_ set,
    // the writer is writing the batch numbered batches_written_, outside
    // the lock.
    std::vector<std::unique_ptr<Batch>> batches_;
    std::mutex turns_;
    std::condition_variable batch_freed_;
    std::vector<Batch*> free_;
    std::vector<Batch*> waiting_;
    bool writer_busy_ = false;
    std::uint64_t batches_written_ = 0;
    const Lane* last_transformer_ = nullptr;
    // The first batch not to be written after a failure (none before it
    // failed), and that failure.
    std::uint64_t failed_from_ = UINT64_MAX;
    std::exception_ptr failure_;
    // Set with failed_from_, or by stop_reading(); read without the lock
    // by a thread about to read, which then reads no more.
    std::atomic<bool> stopped_{false};
};

// Every signal blocked on the calling thread while helpers start, so that
// they start with every signal blocked and stay out of the way of the
// caller's threads, which are the ones that expect them; the caller's mask
// is given back however the starting ends.
class SignalsBlocked {
public:
    SignalsBlocked() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &callers_);
    }
    ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &callers_, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
    sigset_t callers_;
};

// The helper threads of a run, each with its lane and its batches.  They
// start with every signal blocked; a helper that cannot be had (no thread,
// no memory for its lane) leaves the work to those that started, down to
// the engine's thread alone.  A helper's failure, in a batch or outside
// any, is the run's: it goes to the run, which stops and throws it on the
// engine's thread once the helpers have ended.  However the run ends the
// helpers are joined before the run's data goes: a thread left running
// past its run would end the process.
class HelperThreads {
public:
    HelperThreads(RecordRun& records, const PointFileRun& run, std::size_t count, RecordLoopProbe* probe)
        : records_(records), probe_(probe) {
        if (count == 0) return;
        try {
            lanes_.reserve(count);
            threads_.reserve(count);
        } catch (const std::exception&) {
            return;
        }
        const SignalsBlocked blocked;
        for (std::size_t helper = 0; helper < count; ++helper)
            if (!start(run, helper)) break;
    }
    // For a run given up on the engine's thread: the helpers are stopped
    // first, since the batch the engine's thread held will never be
    // written and the batches after it never freed.
    ~HelperThreads() {
        if (threads_.empty()) return;
        records_.stop_reading();
        join();
    }
    HelperThreads(const HelperThreads&) = delete;
    HelperThreads& operator=(const HelperThreads&) = delete;

    // Waits for every helper to end its round.
    void join() {
        for (std::thread& thread : threads_)
            if (thread.joinable()) thread.join();
        threads_.clear();
    }

private:
    // Starts helper `helper` with a lane of its own; false when none can
    // be had.
    bool start(const PointFileRun& run, std::size_t helper) {
        try {
            auto lane = std::make_unique<Lane>(run);
            records_.add_batches(kBatchesPerThread);
            if (probe_ != nullptr) probe_->at(LoopStep::StartingHelper, helper, false);
            threads_.emplace_back([&records = records_, lane = lane.get(), helper, probe = probe_] {
                try {
                    if (probe != nullptr) probe->at(LoopStep::HelperRunning, helper, true);
                    records.work(*lane, records.next_batch(true), true);
                } catch (...) {
                    records.abandon(std::current_exception());
                }
            });
            lanes_.push_back(std::move(lane));  // room reserved: cannot fail
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    RecordRun& records_;
    RecordLoopProbe* const probe_;
    std::vector<std::unique_ptr<Lane>> lanes_;
    std::vector<std::thread> threads_;
};

}  // namespace

void read_point_records(PointFileJob& job, LineReader& lines, std::int64_t length, const RecordFamily& family,
                        RunLog& log, const RecordLoopOptions& options) {
    RecordRun records(job, lines, length, family, log, options);
    Batch* const first = records.next_batch(false);
    if (first == nullptr) return records.finish();
    const auto own = std::make_unique<Lane>(job.run);

    // A file longer than a batch is shared with helper threads, as many as
    // the driver gives it threads, where the grid can be read by several.
    const std::size_t threads =
        !records.input_over() && options.threads && can_threads_share_grid(job.grid) ? options.threads() : 1;
    HelperThreads helpers(records, job.run, threads > 1 ? threads - 1 : 0, options.probe);
    records.work(*own, first, false);
    helpers.join();
    records.finish();

    // The grid is left as the last point written left it, as after a run
    // on one thread.
    if (const Lane* last = records.last_transformer()) {
        if (job.run.cursor.work != nullptr) *job.run.cursor.work = last->values.work;
        *job.run.cursor.last_sub_grid_path = last->values.last_sub_grid_path;
    }
}

}  // namespace meltro
