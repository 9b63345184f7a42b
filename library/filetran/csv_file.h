// CSV point files ("csv"): fields separated by commas, one point a line.
// The fields depend on how the coordinates are given:
//   separated DMS   identifier, lat d, m, s, long d, m, s, short field,
//                   zone, datum label, long field
//   separated DMin  identifier, lat d, m, long d, m, short field, zone,
//                   datum label, long field
//   two numbers     identifier, latitude or easting, longitude or
//                   northing, short field, zone, datum label, long field
#pragma once

#include <cstddef>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "filetran/line_reader.h"
#include "filetran/point_file_run.h"

namespace meltro {

// Where the splitter puts one field: a text (at most kCsvTextLimit
// characters are kept; as a copy, or as a view of the line that lasts as
// long as the line), a whole number or a number.
using CsvTarget = std::variant<std::string*, std::string_view*, int*, double*>;

inline constexpr std::size_t kCsvTextLimit = 99;

// The most fields any record layout reads.
inline constexpr std::size_t kCsvMostFields = 11;

// What a split finds besides the fields themselves.
struct CsvSplitNotes {
    // Bit i is set for every number target whose field is not wholly one
    // number: empty, or holding anything besides the number and the blanks
    // around it ("l53.0", "153.0x", "12;345", "27.5" for a whole number).
    std::uint32_t not_numbers = 0;
    // A field in double quotes that is never closed, or that has text
    // after its closing quote: the record cannot be cut into fields with
    // any confidence.
    bool broken_quotes = false;
    // Bit i is set for every text target whose field was longer than
    // kCsvTextLimit characters, and was cut to them.
    std::uint32_t texts_cut = 0;
};

// The texts of quoted fields, their doubled quotes made single, for text
// targets that view them.
using CsvUnquotedTexts = std::array<std::string, kCsvMostFields>;

// Cuts `line` into fields at every "," up to its first line end (or its
// end) and converts field i into targets[i]: texts copied, whole numbers as
// atoi and numbers as atof convert them (an empty field gives 0).  Returns
// the number of fields converted, the smaller of the line's field count and
// the number of targets; the other targets keep their values.  A line that
// starts with its line end has one empty field.
//
// A field whose first character other than blanks is a double quote is
// quoted, as spreadsheets write a text that holds a comma: it runs to the
// closing quote, commas included, a doubled quote inside it standing for
// one, and blanks may follow it before the next comma.  Its text is what
// the quotes enclose; a text target that views it views `unquoted` (or,
// when that is not given, the line between the quotes as it stands).
std::size_t split_csv_fields(std::string_view line, std::span<const CsvTarget> targets,
                             CsvSplitNotes* notes = nullptr, CsvUnquotedTexts* unquoted = nullptr);

// A carried text as a CSV field that reads back as the same text: in
// double quotes, its own quotes doubled, when it holds a comma or a quote;
// as it stands otherwise.  `storage` holds the quoted text.
std::string_view csv_field_text(std::string_view text, std::string& storage);

// Reads the next CSV line as one record, however long it is.  A line of up
// to kCsvLineLimit characters is the record as it stands.  A longer one is
// kept in bounded memory: the fields a record can hold, each cut to
// kCsvLineLimit characters (a field that was longer ends in a character no
// number holds, so a number cut short is not read as another number), then
// the line end.  `quote` then receives the line's first kCsvLineLimit
// characters and its line end, for the log; it is empty for a short line.
bool read_csv_line(LineReader& lines, std::string& record, std::string& quote);

inline constexpr std::size_t kCsvLineLimit = 149;

// Reads one line (line end included), transforms its point and writes it in
// the output type.  Returns 1 when the point ended with status 0; otherwise
// 0 with the status in the record (a point outside the grid, 13, has still
// been transformed and written).
int read_csv_record(PointFileRun& run, std::string_view line);

}  // namespace meltro
