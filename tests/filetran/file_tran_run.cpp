#include "file_tran_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

namespace meltro::test {
namespace {

template <std::size_t N>
void set_text(char (&field)[N], const std::string& text) {
    ASSERT_LT(text.size(), N) << text;
    std::snprintf(field, N, "%s", text.c_str());
}

constexpr const char* kClosingRule =
    "//////////////////////////////////////////////////////////////////////////////////////////\n\n\n";

}  // namespace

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

}  // namespace meltro::test
