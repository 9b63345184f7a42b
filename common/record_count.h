// How many records the file engine will hand to its readers.  The engine
// reads an input line by line, each line one record however long, and, in
// formatted text and CSV files, passes over empty lines without a word in
// the log (a CR LF line end is a line end, so "\r\n" is an empty line).
// Points that fail before they reach the transformation are not counted by
// the engine at all; comparing its count of points transformed with this
// count tells a front end (the tool, the desktop program) whether any
// record failed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace meltro::common {

struct RecordRules {
    bool skip_empty_lines;  // an empty line is no record (formatted text and CSV)
    // The header the engine writes may start the file: its lines are no
    // records when it stands there whole (formatted text and CSV).
    bool passes_output_header = false;
};

// The reading rules of an input file type ("dat", "csv", "man", ...); none
// for types whose records cannot be counted from their lines (KIF files are
// all or nothing; "asd" files are not read).
std::optional<RecordRules> record_rules(std::string_view input_type);

// Counts the records of a block of text, as the engine would read them: a
// UTF-8 byte order mark at the start is no character of the first line,
// and the header the engine writes, where it starts a text or CSV file
// whole, holds no records.
class RecordCounter {
public:
    explicit RecordCounter(RecordRules rules) : rules_(rules), header_line_(rules.passes_output_header ? 0 : -1) {}
    void add(std::string_view text);
    // The count, once every byte has been added.
    std::int64_t finish();

private:
    void end_line();
    // The engine's header, line by line, while the file may start with it.
    void header_line();

    RecordRules rules_;
    std::int64_t records_ = 0;
    bool line_has_text_ = false;  // the line being read holds a character besides its line end
    bool pending_cr_ = false;     // its last character was a CR, which a LF would make a line end
    // The start of the file: the bytes of a byte order mark met so far.
    std::size_t mark_bytes_ = 0;
    bool at_start_ = true;
    // While the first lines may be the engine's header: the line being
    // read (its start, enough to know a header line), the header line it
    // must be, and the records the lines so far would be if they are not
    // a header after all.  -1 when the question is settled.
    std::string line_start_;
    std::size_t line_length_ = 0;
    int header_line_ = -1;
    std::int64_t held_records_ = 0;
};

// The records of a regular file; none when it cannot be read.
std::optional<std::int64_t> count_records(const std::filesystem::path& file, RecordRules rules);

}  // namespace meltro::common
