// Running MELTRO_FileTran on files made by a test: a record with the
// settings of one run, the input written to a temporary folder, and the
// output and log read back.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "meltro.h"
#include "support/test_files.h"

namespace meltro::test {

// The published AGD66 to GDA94 (National) 7-parameter set.
inline constexpr DatumParameters kNationalAgd66{-117.808, -51.536, 137.784, -0.303,
                                                -0.446,   -0.234,  -0.290};

struct FileTranRun {
    TempDir folder;
    FileTranRecord record{};
    std::string grid;
    int result = -1;

    // AGD66 geographic decimal degrees in `input_type` to GDA94 geographic
    // decimal degrees in `output_type`, through the real national grid,
    // logging in mode "a"; no header unless set.
    FileTranRun(const std::string& input_type, const std::string& output_type);

    std::string input_path() const { return folder.file("points." + input_name_type_); }
    std::string output_path() const { return folder.file("transformed." + output_name_type_); }
    std::string log_path() const { return folder.file("transformation.log"); }

    // Writes the input, runs the transformation with `header_mode` and
    // returns its result.
    int run(const std::string& input, int header_mode = 0);
    // Runs on the input file as it stands.
    int run_again(int header_mode = 0);

    std::string output() const { return read_file(output_path()); }
    std::string log() const { return read_file(log_path()); }

private:
    std::string input_name_type_;
    std::string output_name_type_;
};

// The settings of a record table: how the input and the output are laid out.
struct RecordSettings {
    int input_hp = 1, input_angle_format = 2, input_coordinate_type = 0;
    int output_hp = 1, output_angle_format = 2, output_zone = 0;
};

// One row of a record table: the line, the status it ends with, the record
// written (empty when none) and the log ("%s" stands for the line).
struct RecordCase {
    const char* name;
    RecordSettings settings;
    std::string line;
    int status;
    std::string output;
    std::string log;
};

// Runs one row with the datum kept (AGD in and out, so that the record
// written can be worked out by hand) from `type` to `type`, and checks the
// status, the record, the counts and the log.
void check_record_case(const std::string& type, const RecordCase& c);

// The output without its header: everything after the header's closing
// line of 90 "/" and its three line ends.  Fails the test when there is no
// header.
std::string records_after_header(const std::string& output);

// What the C library's snprintf writes for `format`: the expected records
// are printed with the record formats themselves.
template <typename... Values>
std::string c_format(const char* format, Values... values) {
    const int length = std::snprintf(nullptr, 0, format, values...);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, format, values...);
    return text;
}

// What the log shows of a record it quotes: at most its first 149
// characters, then its line end.
std::string log_quote(const std::string& line);

// The contents of a sample points file of data/samples.
std::string sample(const std::string& name);

// The output with the date of a KIF conversion line ("* Converted by Meltro
// Ver 2.10 on 01/02/2024 from") replaced by "<date>", after checking that
// it is the local date of today (or of yesterday, for a run that crossed
// midnight).
std::string conversion_date_masked(const std::string& output);

// The header with its date replaced by "<date>", after checking that the
// date has the header's form (" Weekday, 01 Month 2024, 01:02:03 AM.").
std::string header_with_date_masked(const std::string& output);

}  // namespace meltro::test
