/*
 * Runs the file transformation on a test's own input and prepares its output and log for
 * comparison. The constructor fills a record with default settings, which a test may change before
 * run writes the input file and run_again calls the library. check_record_case does all of this
 * for one table row, from settings to log. The remaining helpers strip or mask what varies between
 * runs, or shorten a line as the log does, and those that find something amiss report it as a
 * failure of the calling test.
 */
#include "file_tran_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <regex>

namespace meltro::test {
namespace {

template <std::size_t N>
void set_text(char (&field)[N], const std::string& text) {
    // The terminating null needs a place too, so a text of N characters already fails. The
    // assertion leaves only this function: the constructor carries on with the field unset.
    ASSERT_LT(text.size(), N) << text;
    std::snprintf(field, N, "%s", text.c_str());
}

constexpr const char* kClosingRule =
    "//////////////////////////////////////////////////////////////////////////////////////////\n\n\n";

}  // namespace

// The paths used in the body are built from the folder and the two type members, so these must be
// initialised before it runs.
FileTranRun::FileTranRun(const std::string& input_type, const std::string& output_type)
    : grid(shared_grid("A66_National_13_09_01.gsb")),
      input_name_type_(input_type),
      output_name_type_(output_type) {
    set_text(record.program_title, "Test Run");
    set_text(record.input_file, input_path());
    set_text(record.input_type, input_type);
    set_text(record.output_file, output_path());
    set_text(record.output_type, output_type);
    set_text(record.log_file, log_path());
    set_text(record.log_mode, "a");
    record.input_hp = 1;
    record.input_angle_format = 2;
    record.input_datum = 0;
    record.input_coordinate_type = 0;
    record.output_hp = 1;
    record.output_angle_format = 2;
    record.output_datum = 1;
    record.output_zone = 0;
    record.parameters = kNationalAgd66;
}

int FileTranRun::run(const std::string& input, int header_mode) {
    write_file(input_path(), input);
    return run_again(header_mode);
}

int FileTranRun::run_again(int header_mode) {
    // The header mode is set by a call of its own and is not part of the record, so it is put back
    // to 0 for the runs that follow.
    MELTRO_SetFileTranHeader(header_mode);
    result = MELTRO_FileTran(grid.c_str(), "gsb", &record);
    MELTRO_SetFileTranHeader(0);
    return result;
}

std::string records_after_header(const std::string& output) {
    const std::size_t rule = output.find(kClosingRule);
    if (rule == std::string::npos) {
        ADD_FAILURE() << "no header in:\n" << output;
        return {};
    }
    return output.substr(rule + std::string(kClosingRule).size());
}

std::string sample(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(MELTRO_SOURCE_DIR) / "data" / "samples" / name;
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    return read_file(path);
}

// Copies the text between matches unchanged and replaces only the middle group of each match.
// Output without a conversion line comes back as it was, with no failure.
std::string conversion_date_masked(const std::string& output) {
    auto local_date = [](std::time_t when) {
        std::tm local{};
        localtime_r(&when, &local);
        char text[32];
        std::strftime(text, sizeof text, "%d/%m/%Y", &local);
        return std::string(text);
    };
    const std::time_t now = std::time(nullptr);
    const std::string today = local_date(now), yesterday = local_date(now - 24 * 60 * 60);
    static const std::regex date("(\\* Converted by Meltro Ver 2\\.10 on )([0-9]{2}/[0-9]{2}/[0-9]{4})( from )");
    std::string masked;
    auto rest = output.cbegin();
    for (std::sregex_iterator found(output.begin(), output.end(), date), end; found != end; ++found) {
        const std::string written = (*found)[2].str();
        EXPECT_TRUE(written == today || written == yesterday) << written;
        masked.append(rest, (*found)[0].first);
        masked += (*found)[1].str() + "<date>" + (*found)[3].str();
        rest = (*found)[0].second;
    }
    masked.append(rest, output.cend());
    return masked;
}

// Only the first dated line is masked, and a missing one fails the test. The blank before the
// weekday and the closing full stop go with the date.
std::string header_with_date_masked(const std::string& output) {
    static const std::regex date(
        "(\tCreated:  ) (Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday), [0-3][0-9] "
        "(January|February|March|April|May|June|July|August|September|October|November|December) "
        "[0-9]{4}, [01][0-9]:[0-5][0-9]:[0-6][0-9] (AM|PM)\\.\n");
    std::smatch found;
    if (!std::regex_search(output, found, date)) {
        ADD_FAILURE() << "no dated \"Created:\" line in:\n" << output;
        return output;
    }
    return found.prefix().str() + found[1].str() + "<date>\n" + found.suffix().str();
}

void check_record_case(const std::string& type, const RecordCase& c) {
    FileTranRun run(type, type);
    run.record.output_datum = 0;
    run.record.input_hp = c.settings.input_hp;
    run.record.input_angle_format = c.settings.input_angle_format;
    run.record.input_coordinate_type = c.settings.input_coordinate_type;
    run.record.output_hp = c.settings.output_hp;
    run.record.output_angle_format = c.settings.output_angle_format;
    run.record.output_zone = c.settings.output_zone;
    // A rejected line still gives a result of 1; what became of it shows in the status.
    ASSERT_EQ(run.run(c.line), 1);
    EXPECT_EQ(run.record.status, c.status);
    EXPECT_EQ(run.output(), c.output);
    // Without a change of datum a written point counts as transformed with the grid.
    const bool written = !c.output.empty();
    EXPECT_EQ(run.record.points_transformed, written ? 1 : 0);
    EXPECT_EQ(run.record.points_transformed_grid, written ? 1 : 0);
    std::string log = c.log;
    // Plain replacement, not printf formatting, so a percent sign within the line does no harm.
    // Only the first %s is filled in.
    if (const std::size_t at = log.find("%s"); at != std::string::npos) log.replace(at, 2, c.line);
    EXPECT_EQ(run.log(), log);
}

std::string log_quote(const std::string& line) {
    // The size includes the line end: 149 characters and a line end pass unchanged, while 150 and
    // a line end lose their last character but keep the line end.
    if (line.size() <= 150) return line;
    return line.substr(0, 149) + (line.back() == '\n' ? "\n" : "");
}

}  // namespace meltro::test
