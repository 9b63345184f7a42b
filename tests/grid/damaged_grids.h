// Small grids damaged as files on a surveyor's disk are damaged: a node
// line or record missing or added, a count one out, a spacing of zero,
// limits that disagree with the count; and grids that look unusual but are
// whole (line feeds alone, no end line).  Shared by the tests of the
// library's grid reader and of the extractor's, which must refuse the same
// damaged grids and read the whole ones alike.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "meltro.h"
#include "support/synthetic_grid.h"

namespace meltro::test {

// Two sub-grids, the second inside the first, every node with values of
// its own.  Limits in arc-seconds, longitudes positive west.
inline SyntheticGrid two_nested_sub_grids() {
    SyntheticGrid g;
    SyntheticSubGrid outer = sub_grid("OUTER001", 0, 3600, 0, 1800, 600);  // 7 rows of 4
    outer.node = [](int row, int col) {
        return NodeValues{1.5f + static_cast<float>(row), -2.25f - static_cast<float>(col), 0.125f, -1.0f};
    };
    SyntheticSubGrid inner = sub_grid("INNER001", 600, 1200, 600, 1200, 300);  // 3 rows of 3
    inner.parent = "OUTER001";
    inner.node = [](int row, int col) {
        return NodeValues{10.0f + static_cast<float>(row), 20.0f + static_cast<float>(col), 0.5f, 0.25f};
    };
    g.sub_grids = {outer, inner};
    return g;
}

namespace damaged_grid_detail {

inline std::string with_counts(std::int32_t outer_count, std::int32_t inner_count) {
    SyntheticGrid g = two_nested_sub_grids();
    if (outer_count >= 0) g.sub_grids[0].gs_count = outer_count;
    if (inner_count >= 0) g.sub_grids[1].gs_count = inner_count;
    return ntv2_binary(g);
}

// Byte offset of sub-grid `index`'s header in the binary layout.
inline std::size_t header_offset(std::size_t index, bool padded = true) {
    const SyntheticGrid g = two_nested_sub_grids();
    std::size_t offset = padded ? 176 : 164;
    for (std::size_t i = 0; i < index; ++i) {
        const auto nodes = static_cast<std::size_t>(g.sub_grids[i].rows() * g.sub_grids[i].columns());
        offset += (padded ? 176 : 172) + nodes * 16;
    }
    return offset;
}

// The binary grid with the real value of record `record` (4 is S_LAT, 9
// LONG_INC) of the first sub-grid's header replaced.
inline std::string with_real(int record, double value) {
    std::string bytes = ntv2_binary(two_nested_sub_grids());
    std::memcpy(&bytes[header_offset(0) + static_cast<std::size_t>(record) * 16 + 8], &value, 8);
    return bytes;
}

// The ASCII grid as lines with their CR LF; line 11 is the first
// sub-grid's SUB_NAME, 22 its first node line, 50 the second's SUB_NAME.
inline std::vector<std::string> ascii_lines() {
    const std::string text = ntv2_ascii(two_nested_sub_grids());
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start) + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}
inline constexpr std::size_t kSystemToLine = 6;
inline constexpr std::size_t kOuterCreatedLine = 13;
inline constexpr std::size_t kOuterNorthLine = 16;
inline constexpr std::size_t kOuterLatitudeSpacingLine = 19;
inline constexpr std::size_t kOuterLongitudeSpacingLine = 20;
inline constexpr std::size_t kOuterCountLine = 21;
inline constexpr std::size_t kOuterNodeLine = 22;
inline constexpr std::size_t kInnerNodeLine = 61;

inline std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line;
    return text;
}

inline std::string ascii_with_line(std::size_t index, const std::string& line) {
    std::vector<std::string> lines = ascii_lines();
    lines[index] = line;
    return joined(lines);
}

inline std::string ascii_without_line(std::size_t index) {
    std::vector<std::string> lines = ascii_lines();
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
    return joined(lines);
}

inline std::string ascii_with_line_twice(std::size_t index) {
    std::vector<std::string> lines = ascii_lines();
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(index), lines[index]);
    return joined(lines);
}

inline std::string real_line(const char* keyword, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%8s%15.6f\r\n", keyword, value);
    return text;
}

}  // namespace damaged_grid_detail

struct GridDamage {
    const char* name;
    std::string contents;
    const char* type;  // "asc" or "gsb"
    std::int32_t status;  // of the library's open
};

inline void PrintTo(const GridDamage& damage, std::ostream* out) { *out << damage.name; }

inline std::vector<GridDamage> damaged_grids() {
    using namespace damaged_grid_detail;
    const SyntheticGrid g = two_nested_sub_grids();
    const std::string binary = ntv2_binary(g);
    const std::string obsolete = ntv2_binary(g, false);
    const std::size_t outer_nodes = header_offset(0) + 176;
    const std::size_t inner_nodes = header_offset(1) + 176;
    std::string lf_line = ascii_lines()[kOuterNodeLine + 5];
    lf_line.erase(lf_line.size() - 2, 1);  // the CR
    std::string obsolete_more = obsolete;
    obsolete_more.replace(header_offset(0, false) + 10 * 16 + 8, 4, std::string("\x1d\0\0\0", 4));  // 29 nodes
    // SYSTEM_T run on past any header line's length, the MAJOR_F record in
    // its tail and its own line taken out: read 99 characters at a time,
    // the tail would pass for the next record.
    std::vector<std::string> long_line = ascii_lines();
    long_line[kSystemToLine] = "SYSTEM_TGDA94   " + std::string(83, ' ') + long_line[kSystemToLine + 1];
    long_line.erase(long_line.begin() + kSystemToLine + 1);
    return {
        {"AsciiHeaderLineLongerThanAnyHeaderLine", joined(long_line), "asc", ST_GRID_ERROR},
        // Node lines and records missing or added, the counts as written.
        {"AsciiNodeLineMissing", ascii_without_line(kOuterNodeLine + 5), "asc", ST_GRID_ERROR},
        {"AsciiNodeLineMissingFromTheLast", ascii_without_line(kInnerNodeLine + 3), "asc", ST_GRID_ERROR},
        {"AsciiNodeLineAdded", ascii_with_line_twice(kOuterNodeLine + 5), "asc", ST_GRID_ERROR},
        {"AsciiNodeLineAddedToTheLast", ascii_with_line_twice(kInnerNodeLine + 3), "asc", ST_GRID_ERROR},
        {"AsciiOneNodeLineEndedByALineFeedAlone", ascii_with_line(kOuterNodeLine + 5, lf_line), "asc",
         ST_GRID_ERROR},
        {"BinaryNodeRecordMissing", std::string(binary).erase(outer_nodes + 5 * 16, 16), "gsb", ST_GRID_ERROR},
        {"BinaryNodeRecordAddedToTheLast", std::string(binary).insert(inner_nodes, binary.substr(inner_nodes, 16)),
         "gsb", ST_GRID_ERROR},
        {"ObsoleteNodeRecordMissing",
         std::string(obsolete).erase(header_offset(0, false) + 172 + 5 * 16, 16), "gsb", ST_GRID_ERROR},
        {"BinaryEndRecordMissing", binary.substr(0, binary.size() - 16), "gsb", ST_GRID_ERROR},
        // Counts one out, the nodes as they are.
        {"AsciiCountOneTooLarge", ascii_with_line(kOuterCountLine, "GS_COUNT    29\r\n"), "asc", ST_GRID_ERROR},
        {"AsciiCountOneTooSmall", ascii_with_line(kOuterCountLine, "GS_COUNT    27\r\n"), "asc", ST_GRID_ERROR},
        {"BinaryCountOneTooLarge", with_counts(29, -1), "gsb", ST_GRID_ERROR},
        {"BinaryCountOneTooSmall", with_counts(27, -1), "gsb", ST_GRID_ERROR},
        {"BinaryLastCountOneTooLarge", with_counts(-1, 10), "gsb", ST_GRID_ERROR},
        {"BinaryLastCountOneTooSmall", with_counts(-1, 8), "gsb", ST_GRID_ERROR},
        {"ObsoleteCountOneTooLarge", obsolete_more, "gsb", ST_GRID_ERROR},
        // Spacings and limits that describe no lattice of the count.
        {"AsciiZeroLatitudeSpacing", ascii_with_line(kOuterLatitudeSpacingLine, real_line("LAT_INC ", 0.0)), "asc",
         ST_GRID_ERROR},
        {"AsciiNegativeLongitudeSpacing",
         ascii_with_line(kOuterLongitudeSpacingLine, real_line("LONG_INC", -600.0)), "asc", ST_GRID_ERROR},
        {"AsciiLimitsDisagreeWithTheCount", ascii_with_line(kOuterNorthLine, real_line("N_LAT   ", 4200.0)),
         "asc", ST_GRID_ERROR},
        {"BinaryZeroLatitudeSpacing", with_real(8, 0.0), "gsb", ST_GRID_ERROR},
        {"BinaryNegativeLongitudeSpacing", with_real(9, -600.0), "gsb", ST_GRID_ERROR},
        {"BinaryLimitsDisagreeWithTheCount", with_real(5, 4200.0), "gsb", ST_GRID_ERROR},
        // The west limit half a spacing beyond the last column of nodes.
        {"BinaryLimitBetweenTwoColumns", with_real(7, 2100.0), "gsb", ST_GRID_ERROR},
        {"BinaryLimitNotANumber", with_real(4, std::nan("")), "gsb", ST_GRID_ERROR},
        {"BinaryLimitsTheWrongWayRound", with_real(4, 4200.0), "gsb", ST_GRID_ERROR},
        // Cut short within the nodes.
        {"AsciiCutInTheNodes", joined(ascii_lines()).substr(0, joined(ascii_lines()).size() - 20 - 42 * 2 - 17),
         "asc", ST_ASCII_SHIFTS},
        {"BinaryCutInTheNodes", binary.substr(0, inner_nodes + 5 * 16 + 7), "gsb", ST_BINARY_SHIFTS},
    };
}

// Whole grids in forms other programs write: both readers read them as
// they read the grid in the plain layout.
struct UnusualGrid {
    const char* name;
    std::string contents;
    const char* type;
};

inline void PrintTo(const UnusualGrid& grid, std::ostream* out) { *out << grid.name; }

inline std::vector<UnusualGrid> unusual_whole_grids() {
    using namespace damaged_grid_detail;
    const SyntheticGrid g = two_nested_sub_grids();
    const std::string lf = ntv2_ascii(g, "\n");
    const std::string crlf = ntv2_ascii(g);
    std::string lower = ntv2_binary(g);
    for (std::size_t at = 0; at + 8 <= lower.size(); at += 16) {
        if (lower.compare(at, 8, "SUB_NAME") == 0) lower.replace(at, 8, "sub_name");
        if (lower.compare(at, 8, "END     ") == 0) lower.replace(at, 8, std::string("end\0\0\0\0\0", 8));
    }
    return {
        {"AsciiLineFeedsAlone", lf, "asc"},
        // The end line left off, and the last node line's line end too.
        {"AsciiWithoutItsEndLine", crlf.substr(0, crlf.size() - 20 - 2), "asc"},
        {"AsciiLineFeedsAloneWithoutItsEndLine", lf.substr(0, lf.size() - 19 - 1), "asc"},
        {"BinaryLowerCaseKeywordsEndPaddedWithZeros", lower, "gsb"},
        // Zero bytes after a header text, as a writer with fixed-length
        // lines leaves them: a line is read through its line feed, zero
        // bytes and all, so the lines after it stay where they are.
        {"AsciiHeaderLineWithZeroBytesAfterItsText",
         ascii_with_line(kOuterCreatedLine, std::string("CREATED 20260101\0\0\0\0\r\n", 22)), "asc"},
    };
}

}  // namespace meltro::test
