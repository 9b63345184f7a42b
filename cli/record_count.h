// How many records the file engine will hand to its readers.  The engine
// reads an input line by line, each line one record however long, and, in
// formatted text and CSV files, passes over empty lines without a word in
// the log (a CR LF line end is a line end, so "\r\n" is an empty line).  Points that fail before they reach
// the transformation are not counted by the engine at all; comparing its
// count of points transformed with this count tells the tool whether any
// record failed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace meltro::cli {

struct RecordRules {
    bool skip_empty_lines;  // an empty line is no record (formatted text and CSV)
};

// The reading rules of an input file type ("dat", "csv", "man", ...); none
// for types whose records cannot be counted from their lines (KIF files are
// all or nothing; "asd" files are not read).
std::optional<RecordRules> record_rules(std::string_view input_type);

// Counts the records of a block of text, as the engine would read them.
class RecordCounter {
public:
    explicit RecordCounter(RecordRules rules) : rules_(rules) {}
    void add(std::string_view text);
    // The count, once every byte has been added.
    std::int64_t finish();

private:
    RecordRules rules_;
    std::int64_t records_ = 0;
    bool line_has_text_ = false;  // the line being read holds a character besides its line end
    bool pending_cr_ = false;     // its last character was a CR, which a LF would make a line end
};

// The records of a regular file; none when it cannot be read.
std::optional<std::int64_t> count_records(const std::filesystem::path& file, RecordRules rules);

}  // namespace meltro::cli
