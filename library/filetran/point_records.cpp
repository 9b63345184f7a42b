#include "filetran/point_records.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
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
#include "grid/grid_open.h"

namespace meltro {

const RecordFamily kFormattedTextRecords{read_formatted_text_record, 149, false, true};
const RecordFamily kCsvRecords{read_csv_record, kCsvLineLimit, true, true};
const RecordFamily kManRecords{read_man_record, 999, false, false};
const RecordFamily kResRecords{read_res_record, 149, false, false};

namespace {

constexpr const char* kParameterNote = "NOTE: A 7-Parameter transformation has been performed.\n\n";

// The log quotes at most this many characters of a record, and its line end.
constexpr std::size_t kQuotedLength = 149;

// Records read at a time: a few hundred kilobytes of lines, few enough
// hand-overs that they cost nothing beside the records.
constexpr std::size_t kBatchRecords = 4096;
// A batch shorter than this (a short file, the end of a long one) is not
// worth handing over.
constexpr std::size_t kSmallestSharedBatch = 512;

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

// Reads up to kBatchRecords records into `batch`, publishing the progress
// of the reading (of an input of `length` bytes) as it goes; false when the
// input had none left.
bool read_batch(LineReader& lines, const RecordFamily& family, RecordBatch& batch, std::string& record,
                std::string& quote, GridState& state, std::int64_t length) {
    batch.text.clear();
    batch.ends.clear();
    batch.long_lines.clear();
    while (batch.size() < kBatchRecords) {
        quote.clear();
        const bool read = family.csv_fields ? read_csv_line(lines, record, quote)
                                            : lines.read_record(record, family.line_limit);
        if (!read) break;
        if (!quote.empty()) batch.long_lines.emplace_back(batch.size(), quote);
        batch.text += record;
        batch.ends.push_back(batch.text.size());
        publish_progress(state, lines.consumed(), length);
    }
    return batch.size() > 0;
}

// What a record's reader is given: text records end at their first NUL.
std::string_view reader_line(std::string_view record, const RecordFamily& family) {
    return family.transforms_outside_grid ? record.substr(0, record.find('\0')) : record;
}

struct Failure {
    std::size_t record;
    std::int32_t status;
};

// What one thread made of its part of a batch: the lines it wrote and the
// records that failed.
struct LaneOutput {
    std::string text;
    std::vector<Failure> failures;
};

// The writers' sink of a lane: the text of the batch in hand.
class LaneText final : public TextSink {
public:
    void write(std::string_view text) override { target_->append(text); }
    void aim_at(std::string& target) { target_ = &target; }

private:
    std::string* target_ = nullptr;
};

// What a thread's points write in the grid as they go: a copy of the grid
// record (its working values) and the sub-grids of its last point.  Each
// thread has its own, in memory of its own, so that neither writes where
// the other reads.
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

// One thread's way through its parts of the batches: a run on `record`
// with cursor values of its own.
struct Lane {
    Lane(const PointFileRun& own, FileTranRecord& record)
        : values(own.cursor), run(own.grid, values.cursor(own.grid), record, own.output, sink, own.output_type) {}

    void transform(const RecordBatch& batch, std::size_t from, std::size_t to, const RecordFamily& family,
                   LaneOutput& out) {
        out.text.clear();
        out.failures.clear();
        sink.aim_at(out.text);
        for (std::size_t i = from; i < to; ++i) {
            run.point.datum = run.record.input_datum;
            if (family.read(run, reader_line(batch.record(i), family)) != 0) continue;
            out.failures.push_back({i, run.record.status});
        }
    }

    CursorValues values;
    LaneText sink;
    PointFileRun run;
};

// The helper thread's lane, on a copy of the record whose counts join the
// run's at the end.
struct HelperLane {
    explicit HelperLane(const PointFileRun& own) : record(own.record), lane(own, record) {
        record.points_read = record.points_transformed = record.points_transformed_grid = 0;
    }

    void add_counts_to(FileTranRecord& total) const {
        total.points_read += record.points_read;
        total.points_transformed += record.points_transformed;
        total.points_transformed_grid += record.points_transformed_grid;
    }

    FileTranRecord record;
    Lane lane;
};

// A second thread that runs one job at a time for the engine's thread.
class Helper {
public:
    Helper() : thread_([this] { serve(); }) {}
    ~Helper() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();  // after the job in hand, if any
    }
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;

    void start(std::function<void()> job) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            job_ = std::move(job);
            busy_ = true;
        }
        changed_.notify_all();
    }

    // Waits for the job to end; what it threw is thrown here.
    void wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !busy_; });
        if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    }

private:
    void serve() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return busy_ || stopping_; });
            if (!busy_) return;
            std::function<void()> job = std::move(job_);
            lock.unlock();
            std::exception_ptr failure;
            try {
                job();
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            failure_ = failure;
            busy_ = false;
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> job_;
    std::exception_ptr failure_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once the rest exists
};

// True when the process may run on more than one processor.
bool has_second_processor() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return std::thread::hardware_concurrency() > 1;
    return CPU_COUNT(&allowed) > 1;
}

// The log entries of the failed records of one part of a batch, in order.
void report_failures(RunLog& log, FileTranRecord& record, const RecordBatch& batch, const LaneOutput& out,
                     const RecordFamily& family) {
    for (const Failure& failure : out.failures) {
        record.status = failure.status;
        const std::string quote = quoted_record(batch.quote_source(failure.record));
        if (!family.transforms_outside_grid) {
            log.report_record(quote.c_str());
            continue;
        }
        if (reader_line(batch.record(failure.record), family) != "\n") log.report_record(quote.c_str());
        if (failure.status == ST_OUTSIDE_GRID) log.write(kParameterNote);
    }
}

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// How many records of a batch of `size` the helper takes, so that both
// threads end together: the helper's records at its pace against the
// engine thread's records at its pace plus its reading and writing.
std::size_t helper_part(std::size_t size, double helper_per_record, double own_per_record, double own_other) {
    const double n = static_cast<double>(size);
    double part = n / 2;
    if (helper_per_record > 0.0 && own_per_record > 0.0)
        part = (n * own_per_record + own_other) / (helper_per_record + own_per_record);
    return static_cast<std::size_t>(std::clamp(part, n / 4, n * 7 / 8));
}

}  // namespace

void read_point_records(PointFileRun& run, LineReader& lines, std::int64_t length, const RecordFamily& family,
                        RunLog& log) {
    Lane own(run, run.record);
    LaneOutput own_out;
    // Two batches: the helper works on one while the next is read.
    RecordBatch batches[2];
    LaneOutput helper_out[2];
    std::size_t splits[2] = {0, 0};
    std::string record, quote;
    bool may_share = has_second_processor() && can_threads_share_grid(run.grid);
    std::unique_ptr<HelperLane> helper_lane;
    std::unique_ptr<Helper> helper;  // after what its jobs use: it ends first
    // Seconds per record of each thread, and the engine thread's reading
    // and writing per batch, from the batch before.
    double helper_per_record = 0.0, own_per_record = 0.0, own_other = 0.0;
    double helper_seconds = 0.0;

    // Hands the first part of batch b to the helper, when it is worth it.
    auto share = [&](int b) {
        RecordBatch& batch = batches[b];
        splits[b] = 0;
        if (!may_share || batch.size() < kSmallestSharedBatch) return;
        if (!helper) {
            try {
                helper_lane = std::make_unique<HelperLane>(run);
                helper = std::make_unique<Helper>();
            } catch (const std::system_error&) {
                may_share = false;  // no thread to be had: the engine's thread does it all
                return;
            }
        }
        const std::size_t split = helper_part(batch.size(), helper_per_record, own_per_record, own_other);
        splits[b] = split;
        helper->start([&, b, split] {
            const Clock::time_point started = Clock::now();
            helper_lane->lane.transform(batches[b], 0, split, family, helper_out[b]);
            helper_seconds = seconds_since(started);
        });
    };

    int b = 0;
    bool more = read_batch(lines, family, batches[b], record, quote, run.grid, length);
    if (more) share(b);
    while (more) {
        RecordBatch& batch = batches[b];
        const std::size_t split = splits[b];
        Clock::time_point started = Clock::now();
        own.transform(batch, split, batch.size(), family, own_out);
        const double own_seconds = seconds_since(started);

        started = Clock::now();
        more = read_batch(lines, family, batches[b ^ 1], record, quote, run.grid, length);
        double other_seconds = seconds_since(started);
        if (split > 0) helper->wait();
        if (split > 0 && batch.size() > split) {
            helper_per_record = helper_seconds / static_cast<double>(split);
            own_per_record = own_seconds / static_cast<double>(batch.size() - split);
        }
        if (more) share(b ^ 1);

        // The lines, then the log entries, in the order of the records; the
        // record keeps the status of the last one.
        started = Clock::now();
        const std::int32_t last_status = run.record.status;
        if (split > 0) run.output.write(helper_out[b].text);
        run.output.write(own_out.text);
        if (split > 0) report_failures(log, run.record, batch, helper_out[b], family);
        report_failures(log, run.record, batch, own_out, family);
        run.record.status = last_status;
        other_seconds += seconds_since(started);
        own_other = other_seconds;
        b ^= 1;
    }
    if (helper_lane) helper_lane->add_counts_to(run.record);
    // The grid is left as the engine thread's last point left it.
    if (run.cursor.record != nullptr) *run.cursor.record = own.values.work;
    *run.cursor.last_sub_grid_path = own.values.last_sub_grid_path;
}

}  // namespace meltro
