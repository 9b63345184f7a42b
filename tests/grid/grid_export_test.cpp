// Grid export between the binary and ASCII layouts, on synthetic grids.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <string>

#include "damaged_grids.h"
#include "grid_fixture.h"
#include "meltro.h"
#include "support/output_replacement.h"

namespace {

using namespace meltro::test;

SyntheticGrid small_grid() {
    SyntheticGrid g;
    SyntheticSubGrid s = sub_grid("SMALL001", -36000, -32400, -543600, -540000, 1800);
    s.node = [](int row, int col) {
        return NodeValues{static_cast<float>(1.25 + row), static_cast<float>(-3.5 + col), 0.012f,
                          row == 0 ? -1.0f : 0.034f};
    };
    SyntheticSubGrid child = sub_grid("CHILD001", -34200, -33300, -542700, -541800, 900);
    child.parent = "SMALL001";
    g.sub_grids = {s, child};
    return g;
}

int32_t to_ascii(const std::string& source, const char* type, const std::string& output) {
    int32_t status = 12345;
    MELTRO_ExportToAscii(source.c_str(), type, output.c_str(), &status);
    return status;
}

int32_t to_binary(const std::string& source, const char* type, const std::string& output) {
    int32_t status = 12345;
    MELTRO_ExportToBinary(source.c_str(), type, output.c_str(), &status);
    return status;
}

TEST(GridExport, BinaryToAsciiWritesTheAsciiLayoutLineForLine) {
    GridFiles files;
    const SyntheticGrid g = small_grid();
    const std::string out = files.dir().file("out.asc");
    ASSERT_EQ(to_ascii(files.binary(g), "gsb", out), 0);
    // The writer of the test fixtures lays out the same text independently.
    EXPECT_EQ(read_file(out), ntv2_ascii(g));
    EXPECT_EQ(MELTRO_ReturnFileProgress(), 0);
}

TEST(GridExport, AsciiToBinaryWritesTheSixteenByteLayout) {
    GridFiles files;
    const SyntheticGrid g = small_grid();
    const std::string out = files.dir().file("out.gsb");
    ASSERT_EQ(to_binary(files.ascii(g), "asc", out), 0);
    SyntheticGrid expected = g;
    // The ASCII form carries the axes to the millimetre.
    expected.minor_f = 6356774.719;
    expected.minor_t = 6356752.314;
    EXPECT_EQ(read_file(out), ntv2_binary(expected));
}

TEST(GridExport, TheObsoleteLayoutComesBackInTheCurrentOne) {
    GridFiles files;
    const SyntheticGrid g = small_grid();
    const std::string old = files.binary(g, "old.gsb", false);
    // Indexed first as the desktop program does: the -2 kept for this grid
    // must not cut the export short.
    ASSERT_EQ(create_index(old, "gsb"), ST_OBSOLETE_GRID);
    const std::string ascii = files.dir().file("old.asc");
    ASSERT_EQ(to_ascii(old, "gsb", ascii), 0);
    EXPECT_EQ(read_file(ascii), ntv2_ascii(g));
    const std::string current = files.dir().file("new.gsb");
    ASSERT_EQ(to_binary(ascii, "asc", current), 0);
    EXPECT_EQ(std::filesystem::file_size(current), ntv2_binary(g).size());
}

TEST(GridExport, RadianGridsKeepTheirRadianLimitsBothWays) {
    GridFiles files;
    SyntheticGrid g;
    g.gs_type = "RADIANS";
    const double r = 1.0 / 206264.80624708277;
    g.sub_grids = {sub_grid("RAD00001", -0.17, -0.16, -2.64, -2.62, 0.005)};
    const std::string ascii = files.dir().file("rad.asc");
    ASSERT_EQ(to_ascii(files.binary(g), "gsb", ascii), 0);
    const std::string text = read_file(ascii);
    EXPECT_NE(text.find("S_LAT         -0.170000\r\n"), std::string::npos) << text.substr(0, 400);
    EXPECT_NE(text.find("LAT_INC        0.005000\r\n"), std::string::npos);

    const std::string binary = files.dir().file("rad.gsb");
    ASSERT_EQ(to_binary(ascii, "asc", binary), 0);
    GridFileRecord record{};
    int32_t status = 0;
    MELTRO_ReportGridProperties(binary.c_str(), "gsb", &record, &status);
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(record.sub_grids[0].S_LAT * r, -0.17, 1e-12);
    const std::string bytes = read_file(binary);
    double s_lat = 0;
    std::memcpy(&s_lat, bytes.data() + 176 + 4 * 16 + 8, 8);
    EXPECT_NEAR(s_lat, -0.17, 1e-12);
}

// Six decimals of radians move a limit by up to a fifth of an arc-second:
// a spacing of 0.0014447 rad written 0.001445 puts ten spacings (0.014447)
// short of ten rows, and the ASCII grid would hold a lattice its count does
// not fill, which its reader refuses.  The export refuses it first.
TEST(GridExport, ARadianGridThatSixDecimalsMakeAnotherLatticeGivesThreeAndReplacesNothing) {
    GridFiles files;
    SyntheticGrid g;
    g.gs_type = "RADIANS";
    const double spacing = 0.0014447;
    g.sub_grids = {sub_grid("RAD00001", 0, 10 * spacing, 0, 2 * spacing, spacing)};
    const std::string ascii = files.write("rad.asc", "the earlier grid");
    EXPECT_EQ(to_ascii(files.binary(g), "gsb", ascii), ST_GRID_ERROR);
    EXPECT_EQ(read_file(ascii), "the earlier grid");
}

TEST(GridExport, SourceKeywordsAreWrittenAnewInTheStandardForm) {
    GridFiles files;
    std::string source = ntv2_binary(small_grid());
    // Lower-case keywords throughout: they are skipped when read, never compared.
    for (std::size_t at = 0; at + 8 <= source.size(); at += 16) {
        if (std::memcmp(source.data() + at, "SUB_NAME", 8) == 0) std::memcpy(source.data() + at, "sub_name", 8);
    }
    const std::string out = files.dir().file("std.asc");
    ASSERT_EQ(to_ascii(files.write("lower.gsb", source), "gsb", out), 0);
    EXPECT_EQ(read_file(out), ntv2_ascii(small_grid()));
}

TEST(GridExport, AnOutputThatCannotBeCreatedGivesFiveAndNoFile) {
    GridFiles files;
    const std::string source = files.binary(small_grid());
    const std::string out = files.dir().file("no/such/folder/out.asc");
    EXPECT_EQ(to_ascii(source, "gsb", out), ST_OUTPUT_NOT_CREATED);
    EXPECT_FALSE(std::filesystem::exists(out));
    // The source stays open.
    TransformPoint p = geographic(-9.5, 150.5, 0);
    MELTRO_BiLinearTransformation(&p);
    EXPECT_EQ(p.status, ST_OK);
}

TEST(GridExport, TheSourceIsNeverOverwrittenByItsOwnExport) {
    GridFiles files;
    const std::string source = files.binary(small_grid());
    const std::string before = read_file(source);
    EXPECT_EQ(to_ascii(source, "gsb", source), ST_OUTPUT_NOT_CREATED);
    const std::string link = files.dir().file("link.gsb");
    std::filesystem::create_hard_link(source, link);
    EXPECT_EQ(to_ascii(source, "gsb", link), ST_OUTPUT_NOT_CREATED);
    EXPECT_EQ(read_file(source), before);
    const std::string ascii = files.ascii(small_grid());
    const std::string ascii_before = read_file(ascii);
    EXPECT_EQ(to_binary(ascii, "asc", ascii), ST_OUTPUT_NOT_CREATED);
    EXPECT_EQ(read_file(ascii), ascii_before);
}

TEST(GridExport, ASourceThatCannotBeOpenedLeavesNoGridAndNoOutput) {
    GridFiles files;
    const std::string out = files.dir().file("out.asc");
    EXPECT_EQ(to_ascii(files.dir().file("missing.gsb"), "gsb", out), ST_GRID_NOT_OPENED);
    EXPECT_EQ(to_binary(files.binary(small_grid()), "xyz", out), ST_GRID_TYPE);
    EXPECT_FALSE(std::filesystem::exists(out));
    TransformPoint p = geographic(-9.5, 150.5, 0);
    MELTRO_BiLinearTransformation(&p);
    EXPECT_EQ(p.status, ST_NO_GRID);
}

// A source cut short is found when it is opened: nothing is written.
TEST(GridExport, NodesMissingFromABinarySourceGiveSixteenBeforeAnythingIsWritten) {
    GridFiles files;
    std::string source = ntv2_binary(small_grid());
    source.resize(source.size() - 16 - 16 * 2 - 6);  // into the child's nodes
    const std::string out = files.dir().file("partial.asc");
    EXPECT_EQ(to_ascii(files.write("cut.gsb", source), "gsb", out), ST_BINARY_SHIFTS);
    EXPECT_FALSE(std::filesystem::exists(out));
}

// A node that cannot be read stops the export, and what was written up to it
// is no grid: an earlier file of the output's name stays as it was.
// Two numbers with no blank between them ("0.012000100.000000") would read
// as other numbers: such a line is no node line either.
TEST(GridExport, AnAsciiNodeLineWithoutFourNumbersGivesFifteenAndReplacesNothing) {
    for (const char* last_two : {"  0.012000  abcdefgh", "  0.012000100.000000"}) {
        GridFiles files;
        std::string source = ntv2_ascii(small_grid());
        const std::size_t at = source.rfind("  0.012000  0.034000\r\n");
        ASSERT_NE(at, std::string::npos);
        source.replace(at, 20, last_two);
        const std::string out = files.write("bad.gsb", "the earlier grid");
        EXPECT_EQ(to_binary(files.write("bad.asc", source), "asc", out), ST_ASCII_SHIFTS) << last_two;
        EXPECT_EQ(read_file(out), "the earlier grid") << last_two;
    }
}

// A node value wider than the ten characters of its ASCII field would move
// every line after it, and one with no blank before it would run into the
// number before it ("0.500000100.000000"): the export refuses it and
// replaces nothing.  The widest values that fit are written.
TEST(GridExport, ANodeValueTooWideForTheAsciiLayoutGivesSixteenAndReplacesNothing) {
    struct Case {
        const char* name;
        float value;
        int32_t status;
    };
    for (const Case& c : {Case{"widest positive", 99.999f, ST_OK}, Case{"widest negative", -99.999f, ST_OK},
                          Case{"a hundred, with no blank before it", 100.0f, ST_BINARY_SHIFTS},
                          Case{"minus a hundred", -100.0f, ST_BINARY_SHIFTS},
                          Case{"huge", 3.0e38f, ST_BINARY_SHIFTS}}) {
        GridFiles files;
        SyntheticGrid g = small_grid();
        g.sub_grids[1].node = [&c](int row, int col) {
            return NodeValues{0.5f, row == 1 && col == 1 ? c.value : 3.5f, 0.012f, 0.034f};
        };
        const std::string out = files.write("wide.asc", "the earlier grid");
        ASSERT_EQ(to_ascii(files.binary(g), "gsb", out), c.status) << c.name;
        if (c.status == ST_OK) {
            // Read back, the value is the node's own.
            ASSERT_EQ(to_binary(out, "asc", files.dir().file("back.gsb")), ST_OK) << c.name;
            EXPECT_NE(read_file(files.dir().file("back.gsb")).find(std::string(reinterpret_cast<const char*>(&c.value), 4)),
                      std::string::npos)
                << c.name;
        } else {
            EXPECT_EQ(read_file(out), "the earlier grid") << c.name;
        }
    }
}

// An axis of a hundred digits would make a line longer than a reader reads
// as one, cut or run into the next record: the export refuses it.
TEST(GridExport, AHeaderValueTooWideForAnAsciiLineGivesThreeAndReplacesNothing) {
    GridFiles files;
    SyntheticGrid g = small_grid();
    g.major_f = 1e100;
    const std::string out = files.write("wide.asc", "the earlier grid");
    EXPECT_EQ(to_ascii(files.binary(g), "gsb", out), ST_GRID_ERROR);
    EXPECT_EQ(read_file(out), "the earlier grid");
    // An axis as wide as a line holds is written, and reads back.
    g.major_f = 1e70;
    ASSERT_EQ(to_ascii(files.write("wide-axis.gsb", ntv2_binary(g)), "gsb", out), ST_OK);
    EXPECT_EQ(to_binary(out, "asc", files.dir().file("back.gsb")), ST_OK);
}

// A damaged source is refused when it is opened, before anything is
// written: a copy of it would be a corrupt grid.
TEST(GridExport, ADamagedSourceIsRefusedAndNothingIsWritten) {
    GridFiles files;
    for (const GridDamage& d : damaged_grids()) {
        const std::string source = files.write(std::string("damaged.") + d.type, d.contents);
        const bool ascii = std::strcmp(d.type, "asc") == 0;
        const std::string out = files.dir().file(ascii ? "copy.gsb" : "copy.asc");
        EXPECT_EQ(ascii ? to_binary(source, d.type, out) : to_ascii(source, d.type, out), d.status) << d.name;
        EXPECT_FALSE(std::filesystem::exists(out)) << d.name;
    }
}

// A copy saved with line feeds alone, or without its end line, converts to
// the same binary grid as the original.
TEST(GridExport, AsciiOfEitherLineEndConvertsToTheSameBinary) {
    GridFiles files;
    const std::string out = files.dir().file("out.gsb");
    for (const UnusualGrid& grid : unusual_whole_grids()) {
        if (std::strcmp(grid.type, "asc") != 0) continue;
        ASSERT_EQ(to_binary(files.write(std::string(grid.name) + ".asc", grid.contents), "asc", out), 0) << grid.name;
        SyntheticGrid expected = two_nested_sub_grids();
        expected.minor_f = 6356774.719;  // the ASCII layout keeps the axes to the millimetre
        expected.minor_t = 6356752.314;
        EXPECT_EQ(read_file(out), ntv2_binary(expected)) << grid.name;
    }
}

TEST(GridExport, NullArgumentsAreRefused) {
    GridFiles files;
    const std::string source = files.binary(small_grid());
    EXPECT_EQ(to_ascii(source, "gsb", std::string()), ST_OUTPUT_NOT_CREATED);
    int32_t status = 0;
    MELTRO_ExportToAscii(source.c_str(), "gsb", nullptr, &status);
    EXPECT_EQ(status, ST_OUTPUT_NOT_CREATED);
    MELTRO_ExportToBinary(nullptr, "asc", files.dir().file("x.gsb").c_str(), &status);
    EXPECT_EQ(status, ST_GRID_NOT_OPENED);
    MELTRO_ExportToAscii(source.c_str(), "gsb", files.dir().file("y.asc").c_str(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(files.dir().file("y.asc")));
}

}  // namespace

// The library's export replaces its output as every output of the system
// does, so that no caller needs to wrap it.
TEST(GridExport, ReplacesItsOutputAsEveryOutputDoes) {
    GridFiles files;
    const std::string binary = files.binary(small_grid());
    const std::string ascii = files.write("small.asc", ntv2_ascii(small_grid()));
    expect_shared_replacement_policy({"MELTRO_ExportToAscii", "out.asc", [&](const std::string& output) {
                                          return to_ascii(binary, "gsb", output) == ST_OK;
                                      }});
    expect_shared_replacement_policy({"MELTRO_ExportToBinary", "out.gsb", [&](const std::string& output) {
                                          return to_binary(ascii, "asc", output) == ST_OK;
                                      }});
}

// A header text with a line end or another control character in its 8
// bytes (a binary grid can hold any) would break its ASCII line apart: it
// is written with blanks in their place, as the extractor writes it, and
// the copy reads back.
TEST(GridExport, ControlCharactersInAHeaderTextBecomeBlanksInTheAsciiLayout) {
    GridFiles files;
    SyntheticGrid grid = small_grid();
    grid.version = "V1\r\nX\tYZ";
    grid.sub_grids[1].created = std::string("2026\n01", 7);
    const std::string source = files.binary(grid);
    const std::string out = files.dir().file("copy.asc");
    ASSERT_EQ(to_ascii(source, "gsb", out), ST_OK);
    const std::string text = read_file(out);
    EXPECT_NE(text.find("VERSION V1  X YZ\r\n"), std::string::npos) << text.substr(0, 200);
    EXPECT_NE(text.find("CREATED 2026 01 \r\n"), std::string::npos);
    int32_t status = 99;
    MELTRO_CreateGridIndex(out.c_str(), "asc", &status);
    EXPECT_EQ(status, ST_OK);
}
