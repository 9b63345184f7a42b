// What one call of the file engine came to, told the same way by every
// front end (the tool, the desktop program).  The engine counts the points
// it read and transformed; a record that failed before it became a point
// (too short, not numeric, a CSV record without its fields) is in neither
// count, only in the log.  Reading the input again for its records finds
// those, so that a file of three good and two malformed records is three of
// five records transformed, not "3 points were transformed".
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "meltro.h"

namespace meltro::common {

struct FileOutcome {
    int32_t result = 0;  // MELTRO_FileTran: 1 read to its end, 0 failed as a whole
    int32_t status = 0;
    int32_t points_read = 0;
    int32_t points_transformed = 0;
    int32_t points_transformed_grid = 0;
    // Records that were not transformed: failed records the engine counts
    // nowhere included, when the input's records could be counted.
    std::int64_t records_failed = 0;

    // The engine could not write the whole log; the output was written and
    // the counts hold.
    bool log_incomplete() const { return result == 0 && status == ST_LOG_NOT_WRITTEN; }
    // The input was read to its end and the output written.
    bool transformed() const { return result != 0 || log_incomplete(); }
    // The input held no record at all (an empty file, or empty lines).
    bool held_no_records() const { return transformed() && points_read == 0 && records_failed == 0; }
    // Every point transformed, and at least one.
    bool fully_transformed() const { return transformed() && records_failed == 0 && points_transformed > 0; }
    // The records the run read: those transformed and those that failed.
    std::int64_t records_read() const { return points_transformed + records_failed; }
};

// Records failed, from the engine's counts and the records of the input:
// the points read and not transformed, or, when the input's records are
// known, every record beyond the points transformed.
std::int64_t records_failed(std::int64_t points_read, std::int64_t points_transformed,
                            std::optional<std::int64_t> input_records);

// The records of a run's input, counted only when they can tell more than
// the engine's counts: the engine logs every record it does not transform
// (an empty line of a text or CSV file is no record) and every point it
// moves with the 7-parameter set, so only a run that wrote to the log (or
// could not write all it had to) can have failed a record unseen by its
// counts.  None when the type's records cannot be counted from its lines
// (KIF files are all or nothing) or the input cannot be read again.
std::optional<std::int64_t> records_to_compare(const std::filesystem::path& input, std::string_view input_type,
                                               bool log_written, bool log_incomplete);

// The outcome of a call that has returned, from its result and the counts
// of its record.
FileOutcome file_outcome(int32_t result, const FileTranRecord& record, std::optional<std::int64_t> input_records);

}  // namespace meltro::common
