/*
 * Builds the header text of a transformation's output: a slash banner around the title, then the
 * creation date, both files with their coordinate systems, the grid path and a closing rule.
 * Everything comes from the record except the date and grid path, which the caller passes in.
 * output_header prints the title as it finds it, so apply_default_title must run first if a short
 * one is to be replaced.
 */
#include "filetran/output_header.h"

#include <cstring>

#include "filetran/number_scan.h"
#include "filetran/record_text.h"
#include "text/printf_format.h"

namespace meltro {
namespace {

constexpr std::size_t kBannerWidth = 93;
constexpr std::size_t kTitleMargin = 8;
constexpr std::size_t kClosingRuleWidth = 90;

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_c_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_c_space(text.back())) text.remove_suffix(1);
    return text;
}

bool is_gda94(std::int32_t datum) { return datum == MELTRO_GDA94; }
bool is_gda2020(std::int32_t datum) { return datum == MELTRO_GDA2020; }

// The input's coordinate system, by datum and coordinate type.
const char* input_description(const FileTranRecord& r) {
    const bool grid = r.input_coordinate_type != 0;
    if (is_gda2020(r.input_datum)) return grid ? "Map Grid of Australia (MGA 2020)" : "Geographic coordinates (GDA2020)";
    if (is_gda94(r.input_datum)) return grid ? "Map Grid of Australia (MGA 94)" : "Geographic coordinates (GDA94)";
    // A datum that is neither GDA2020 nor GDA94 ends up here and is described as AGD.
    return grid ? "Australian Map Grid (AMG 84/66)" : "Geographic coordinates (AGD66/84)";
}

// The output's coordinate system, by datum and output zone (0 geographic).
const char* output_description(const FileTranRecord& r) {
    // The zone decides here, not a coordinate type, and the grid names are spaced differently from
    // the input's.
    const bool grid = r.output_zone != 0;
    if (is_gda2020(r.output_datum)) return grid ? "Map Grid of Australia (MGA2020)" : "Geographic coordinates (GDA2020)";
    if (is_gda94(r.output_datum)) return grid ? "Map Grid of Australia (MGA94)" : "Geographic coordinates (GDA94)";
    return grid ? "Australian Map Grid (AMG66/84)" : "Geographic coordinates (AGD66/84)";
}

}  // namespace

std::string header_banner(std::string_view title) {
    std::string banner(kBannerWidth, '/');
    std::string padded(kTitleMargin, ' ');
    padded.append(trimmed(title));
    padded.append(kTitleMargin, ' ');
    const std::size_t length = std::min(padded.size(), kBannerWidth);
    // A 4-character title pads to 20 and starts at (93 - 20) / 2 = 36, leaving 36 slashes before
    // it and 37 after. Beyond 77 characters the padded title exceeds 93 and is cut at the right.
    banner.replace((kBannerWidth - length) / 2, length, padded.substr(0, length));
    banner.append("\n\n");
    return banner;
}

std::string output_header(const FileTranRecord& record, std::string_view grid_path,
                          std::string_view date_text) {
    std::string header;
    append_printf(header,
                  "%s\tCreated:  %s\n\n\tInput File:     %s\n\tCoordinates:    %s\n\n\tOutput File:    %s\n"
                  "\tCoordinates:    ",
                  {header_banner(record_text(record.program_title)), date_text,
                   record_text(record.input_file), input_description(record), record_text(record.output_file)});
    header.append(output_description(record));
    header.append("\n\n\tGrid File:      ");
    header.append(grid_path);
    header.push_back('\n');
    header.append(kClosingRuleWidth, '/');
    header.append("\n\n\n");
    return header;
}

void apply_default_title(FileTranRecord& record) {
    if (record_text(record.program_title).size() >= 3) return;
    // Zeroing first leaves a terminator after the default, since copy writes none and stops one
    // short of the array's end.
    std::memset(record.program_title, 0, sizeof record.program_title);
    kDefaultProgramTitle.copy(record.program_title, sizeof record.program_title - 1);
}

}  // namespace meltro
