#include "filetran/point_records.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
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

// Records read at a time: a few hundred kilobytes of lines, few enough
// turns that they cost nothing beside the records.  A batch of long lines
// (man records run to a thousand characters) ends sooner, at about
// kBatchBytes, so that the batches in hand hold much the same memory
// whatever the family.  A file of no more than a batch is done on the
// engine's thread alone.
constexpr std::size_t kBatchRecords = 4096;
constexpr std::size_t kBatchBytes = 512 * 1024;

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
// that the other thread, working beside it, does not take the line from
// under it at every record.
constexpr std::size_t kCacheLine = 64;

struct Lane;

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
};

// Batches that may be read, transformed or waiting at once, for each
// thread.  More than one, so that a thread that finishes a batch before the
// batches ahead of it are written goes on with the next instead of waiting:
// the threads rarely run at quite the same pace.
constexpr std::size_t kBatchesPerThread = 2;

// Beyond this many threads the reading and the writing of the batches, one
// thread's at a time, set the pace, and more would only hold more batches.
constexpr std::size_t kMostRecordThreads = 4;

// A number of threads set for the engine's tests; 0 when the processors
// decide.
std::atomic<std::size_t> forced_record_threads{0};

// The writers' sink of a lane: the lines of the batch it is transforming.
class LaneText final : public TextSink {
public:
    void write(std::string_view text) override { lines_->append(text); }
    void set(std::string& lines) { lines_ = &lines; }

private:
    std::string* lines_ = nullptr;
};

// What a thread's points write in the grid as they go: a copy of the grid
// record (its working values) and the sub-grids of its last point.
struct CursorValues {
    explicit CursorValues(const GridCursor& from)
        : has_grid(from.record != nullptr),
          work(has_grid ? *from.record : GridFileRecord{}),
          last_sub_grid_path(*from.last_sub_grid_path) {}

    GridCursor cursor(GridState& state) { return {&state, has_grid ? &work : nullptr, &last_sub_grid_path}; }

    bool has_grid;
    GridFileRecord work;
    std::vector<int> last_sub_grid_path;
};

// One thread's way through the file: a run of its own on a copy of the
// caller's record (whose counts and status go with each batch) with
// cursor values of its own.
struct alignas(kCacheLine) Lane {
    explicit Lane(const PointFileRun& own)
        : record(own.record),
          values(own.cursor),
          run(own.grid, values.cursor(own.grid), record, own.output, text, own.output_type) {}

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

// The processors the process may run on.
std::size_t processors_allowed() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return std::thread::hardware_concurrency();
    return static_cast<std::size_t>(CPU_COUNT(&allowed));
}

// The records of one file, read, transformed and written by one thread or
// several.  A thread takes a free batch, reads it in its turn, transforms
// it and hands it in; whichever thread hands in the batch that is next in
// the input writes it, and every batch after it that is waiting.  Reading
// and writing are one thread's at a time.
class RecordRun {
public:
    // The batches of the engine's thread alone; add_batches() makes room
    // for helpers.
    RecordRun(PointFileRun& run, LineReader& lines, std::int64_t length, const RecordFamily& family, RunLog& log)
        : run_(run), lines_(lines), length_(length), family_(family), log_(log) {
        add_batches(kBatchesPerThread);
    }

    void add_batches(std::size_t count) {
        const std::lock_guard<std::mutex> lock(writing_);
        for (std::size_t i = 0; i < count; ++i) {
            batches_.push_back(std::make_unique<Batch>());
            free_.push_back(batches_.back().get());
        }
    }

    // The next batch of the input, read; null when the input is over or
    // the run stopped.
    Batch* next_batch() {
        Batch* const batch = take_free_batch();
        if (batch == nullptr) return nullptr;
        if (read(*batch)) return batch;
        const std::lock_guard<std::mutex> lock(writing_);
        free_.push_back(batch);
        return nullptr;
    }

    // True when the input ended within the batches read so far.
    bool input_over() {
        const std::lock_guard<std::mutex> lock(reading_);
        return input_over_;
    }

    // Takes a transformed batch in.  Unless another thread is writing, the
    // batches that are next in the input are written, this one among them
    // when its turn has come.
    void hand_in(Batch& batch) {
        std::unique_lock<std::mutex> lock(writing_);
        waiting_.push_back(&batch);
        if (writer_busy_) return;  // the writer looks again after each batch
        writer_busy_ = true;
        while (!stopped()) {
            const auto next = std::find_if(waiting_.begin(), waiting_.end(),
                                           [&](const Batch* b) { return b->number == batches_written_; });
            if (next == waiting_.end()) break;
            Batch* const turn = *next;
            waiting_.erase(next);
            lock.unlock();
            write(*turn);
            lock.lock();
            ++batches_written_;
            last_transformer_ = turn->transformed_by;
            free_.push_back(turn);
            batch_freed_.notify_all();
        }
        writer_busy_ = false;
    }

    // Every batch the lane can read, until the input ends.
    void work(Lane& lane) {
        while (Batch* batch = next_batch()) {
            lane.transform(family_, *batch);
            hand_in(*batch);
        }
    }

    // Stops every thread at its next turn, after a failure in one.
    void stop() {
        stopped_.store(true);
        {
            const std::lock_guard<std::mutex> lock(writing_);  // no waiter misses the news
        }
        batch_freed_.notify_all();
    }

    // The lane that transformed the last batch written; null before any
    // was written.
    const Lane* last_transformer() const { return last_transformer_; }

private:
    bool stopped() const { return stopped_.load(); }

    Batch* take_free_batch() {
        std::unique_lock<std::mutex> lock(writing_);
        batch_freed_.wait(lock, [&] { return !free_.empty() || stopped(); });
        if (stopped()) return nullptr;
        Batch* const batch = free_.back();  // the one used last, still in the cache
        free_.pop_back();
        return batch;
    }

    // Reads the next records of the input into the batch; false, with the
    // input over, when there are none.
    bool read(Batch& batch) {
        const std::lock_guard<std::mutex> lock(reading_);
        if (input_over_ || stopped()) return false;
        RecordBatch& input = batch.input;
        input.text.clear();
        input.ends.clear();
        input.long_lines.clear();
        input.overlong.clear();
        if (batches_read_ == 0 && family_.passes_output_header) pass_output_header(input);
        while (!input_over_ && input.size() < kBatchRecords && input.text.size() < kBatchBytes) {
            if (!read_line()) break;
            add_line(input);
        }
        batch.number = batches_read_++;
        return input.size() > 0;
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
        publish_progress(run_.grid, lines_.consumed(), length_);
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
    // record keeps the status of the last record written.  One thread at
    // a time, in the order of the input.
    void write(const Batch& batch) {
        run_.output.write(batch.lines);
        FileTranRecord& total = run_.record;
        for (const Failure& failure : batch.failures) report(batch.input, failure);
        total.points_read += batch.points_read;
        total.points_transformed += batch.points_transformed;
        total.points_transformed_grid += batch.points_transformed_grid;
        total.status = batch.status;
    }

    // The log entry of a failed record, as the loop on one thread writes it.
    void report(const RecordBatch& batch, const Failure& failure) {
        run_.record.status = failure.status;
        const std::string quote = quoted_record(batch.quote_source(failure.record));
        if (!family_.transforms_outside_grid) {
            log_.report_record(quote.c_str());
            return;
        }
        if (reader_line(batch.record(failure.record), family_) != "\n") log_.report_record(quote.c_str());
        if (failure.status == ST_OUTSIDE_GRID) log_.write(kParameterNote);
    }

    PointFileRun& run_;
    LineReader& lines_;
    const std::int64_t length_;
    const RecordFamily& family_;
    RunLog& log_;

    std::mutex reading_;
    std::string record_, quote_;
    bool cut_ = false;
    bool input_over_ = false;
    std::uint64_t batches_read_ = 0;

    // The batches, and under `writing_` which are free and which wait to
    // be written.
    std::vector<std::unique_ptr<Batch>> batches_;
    std::mutex writing_;
    std::condition_variable batch_freed_;
    std::vector<Batch*> free_;
    std::vector<Batch*> waiting_;
    bool writer_busy_ = false;
    std::uint64_t batches_written_ = 0;
    const Lane* last_transformer_ = nullptr;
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

// For the engine's tests: helper starts fail from this one on (counted
// from 0), as when the system has no thread or no memory left to give.
std::atomic<std::size_t> failing_helper_start{SIZE_MAX};
std::atomic<bool> failing_for_memory{false};

// The helper threads of a run, stopped and joined however the run ends: a
// thread left running past its run would end the process.
class HelperThreads {
public:
    explicit HelperThreads(RecordRun& records) : records_(records) {}
    ~HelperThreads() {
        if (threads_.empty()) return;
        records_.stop();
        join();
    }
    HelperThreads(const HelperThreads&) = delete;
    HelperThreads& operator=(const HelperThreads&) = delete;

    void reserve(std::size_t count) { threads_.reserve(count); }

    // Starts a helper on `work`; false when none can be had.
    template <typename Work>
    bool start(Work&& work) {
        try {
            if (threads_.size() >= failing_helper_start.load()) {
                if (failing_for_memory.load()) throw std::bad_alloc();
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            }
            threads_.emplace_back(std::forward<Work>(work));
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    void join() {
        for (std::thread& thread : threads_)
            if (thread.joinable()) thread.join();
        threads_.clear();
    }

private:
    RecordRun& records_;
    std::vector<std::thread> threads_;
};

// The threads a file longer than a batch is shared among, the engine's
// own included.
std::size_t record_threads() {
    if (const std::size_t forced = forced_record_threads.load()) return forced;
    return std::clamp<std::size_t>(processors_allowed(), 1, kMostRecordThreads);
}

}  // namespace

void force_record_threads(std::size_t threads) { forced_record_threads.store(threads); }

void fail_record_helper_starts(std::size_t from, bool for_memory) {
    failing_helper_start.store(from);
    failing_for_memory.store(for_memory);
}

void read_point_records(PointFileRun& run, LineReader& lines, std::int64_t length, const RecordFamily& family,
                        RunLog& log) {
    RecordRun records(run, lines, length, family, log);
    Batch* const first = records.next_batch();
    if (first == nullptr) return;
    const auto own = std::make_unique<Lane>(run);

    // A file longer than a batch is shared with helper threads, where the
    // machine has processors for them and the grid can be read by several.
    // Helpers that cannot be had (no thread, no memory for one) leave the
    // work to those that started, or to the engine's thread alone.
    const std::size_t threads = !records.input_over() && can_threads_share_grid(run.grid) ? record_threads() : 1;
    std::vector<std::unique_ptr<Lane>> helper_lanes;
    std::vector<std::exception_ptr> helper_failures;
    HelperThreads helpers(records);
    if (threads > 1) {
        try {
            helper_failures.resize(threads - 1);
            helpers.reserve(threads - 1);
            records.add_batches((threads - 1) * kBatchesPerThread);
            for (std::size_t i = 1; i < threads; ++i) helper_lanes.push_back(std::make_unique<Lane>(run));
        } catch (const std::bad_alloc&) {
            // As many helpers as there are lanes for.
        }
        const SignalsBlocked blocked;
        for (std::size_t i = 0; i < helper_lanes.size(); ++i) {
            const bool started =
                helpers.start([&records, lane = helper_lanes[i].get(), failure = &helper_failures[i]] {
                    try {
                        records.work(*lane);
                    } catch (...) {
                        *failure = std::current_exception();
                        records.stop();
                    }
                });
            if (!started) break;
        }
    }

    own->transform(family, *first);
    records.hand_in(*first);
    records.work(*own);
    helpers.join();
    for (const std::exception_ptr& failure : helper_failures)
        if (failure) std::rethrow_exception(failure);

    // The grid is left as the last point written left it, as after a run
    // on one thread.
    if (const Lane* last = records.last_transformer()) {
        if (run.cursor.record != nullptr) *run.cursor.record = last->values.work;
        *run.cursor.last_sub_grid_path = last->values.last_sub_grid_path;
    }
}

}  // namespace meltro
