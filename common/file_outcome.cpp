/*
 * Turns the engine's result and counts into one FileOutcome. records_to_compare() decides whether
 * the input is worth reading again, and its count, when there is one, goes through file_outcome()
 * to records_failed().
 */
#include "file_outcome.h"

#include <algorithm>

#include "record_count.h"

namespace meltro::common {

// With 4 points read, 3 transformed and 6 input records, the counts give 1 and the records 3; the
// larger, 3, is returned.
std::int64_t records_failed(std::int64_t points_read, std::int64_t points_transformed,
                            std::optional<std::int64_t> input_records) {
    // Points that reached the transformation and were not written...
    std::int64_t failed = std::max<std::int64_t>(0, points_read - points_transformed);
    // ...and, when the input's records are known, those that failed before.
    if (input_records) failed = std::max<std::int64_t>(failed, *input_records - points_transformed);
    return failed;
}

std::optional<std::int64_t> records_to_compare(const std::filesystem::path& input, std::string_view input_type,
                                               bool log_written, bool log_incomplete) {
    const std::optional<RecordRules> rules = record_rules(input_type);
    if (!rules || (!log_written && !log_incomplete)) return std::nullopt;
    return count_records(input, *rules);
}

FileOutcome file_outcome(int32_t result, const FileTranRecord& record, std::optional<std::int64_t> input_records) {
    FileOutcome outcome;
    outcome.result = result;
    outcome.status = record.status;
    outcome.points_read = record.points_read;
    outcome.points_transformed = record.points_transformed;
    outcome.points_transformed_grid = record.points_transformed_grid;
    // transformed() reads result and status, so both are set first. After a failure as a whole
    // records_failed stays 0, which does not mean that every record succeeded.
    if (outcome.transformed())
        outcome.records_failed = records_failed(record.points_read, record.points_transformed, input_records);
    return outcome;
}

}  // namespace meltro::common
