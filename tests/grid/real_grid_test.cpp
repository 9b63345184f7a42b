// The national AGD66 - GDA94 grid as published (16-byte records) and in the
// obsolete 12-byte layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "meltro.h"
#include "support/test_files.h"

namespace {

using meltro::test::read_file;
using meltro::test::shared_grid;
using meltro::test::TempDir;

// Checks grid indexing, point transformation and format conversion of the library against the
// national grid file, using known header values, known cities and a lattice of sample points. The
// point functions that take no path work on whichever grid was opened last, so each test first
// opens its grid through report(), MELTRO_PointTran or MELTRO_CreateGridIndex, and the order of
// those calls decides which file is read. Results from one file or direction are collected first
// and then compared with those of another. The export tests run from binary to ASCII and back and
// compare the files themselves.
const std::string kNational = "A66_National_13_09_01.gsb";
const std::string kNational12 = "A66_National_13_09_01_12byte.gsb";

// Besides filling the record, this leaves the grid at path open: several tests call
// MELTRO_BiLinearTransformation straight after it with no other opening call.
GridFileRecord report(const std::string& path, const char* type, int32_t& status) {
    GridFileRecord record{};
    MELTRO_ReportGridProperties(path.c_str(), type, &record, &status);
    return record;
}

// Takes degrees, longitude positive east. Datum 0 asks for the forward direction, AGD66 to GDA94;
// tests set it to 1 for the way back. coordinate3 stays 0.
TransformPoint agd66(double latitude, double longitude) {
    TransformPoint p{};
    p.coordinate1 = latitude;
    p.coordinate2 = longitude;
    p.datum = 0;
    return p;
}

// Points spread over the inside of every sub-grid, in degrees.
std::vector<TransformPoint> points_in_every_sub_grid(const GridFileRecord& record) {
    // The steps 1 to 7 of 8 keep each point off the limits of its sub-grid and give 49 points per
    // sub-grid, 980 for the twenty of the national grid. A point of a parent may also fall within
    // its child.
    std::vector<TransformPoint> points;
    for (int i = 0; i < record.NUM_FILE; ++i) {
        const SubGridRecord& s = record.sub_grids[i];
        for (int a = 1; a < 8; ++a)
            for (int b = 1; b < 8; ++b) {
                const double latitude = (s.S_LAT + (s.N_LAT - s.S_LAT) * a / 8.0) / 3600.0;
                // Sub-grid limits are arc-seconds with longitude positive west, hence the division
                // and the sign change. With E_LONG -543600, W_LONG -540000 and b = 4 the sum is
                // -541800, which becomes 150.5 degrees east.
                const double longitude = -(s.E_LONG + (s.W_LONG - s.E_LONG) * b / 8.0) / 3600.0;
                points.push_back(agd66(latitude, longitude));
            }
    }
    return points;
}

TEST(NationalGrid, IndexesItsTwentySubGridsAndTheirNesting) {
    // Starts at a value that no check expects, so a call that failed to write the status could not
    // pass for success.
    int32_t status = 99;
    const GridFileRecord r = report(shared_grid(kNational), "gsb", status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(r.NUM_OREC, 11);
    EXPECT_EQ(r.NUM_SREC, 11);
    ASSERT_EQ(r.NUM_FILE, 20);
    EXPECT_STREQ(r.VERSION, "A66_0901");
    // Names keep their padding to eight characters, so the trailing spaces are part of the
    // comparison, as they are for "NONE    " below.
    EXPECT_STREQ(r.SYSTEM_F, "AGD66   ");
    EXPECT_STREQ(r.SYSTEM_T, "GDA94   ");
    EXPECT_EQ(r.MAJOR_F, 6378160.0);
    EXPECT_EQ(r.MAJOR_T, 6378137.0);
    EXPECT_NEAR(r.MINOR_F, 6356774.719, 1e-3);
    EXPECT_NEAR(r.MINOR_T, 6356752.314, 1e-3);

    std::map<std::string, std::string> parent_of;
    long nodes = 0;
    for (int i = 0; i < r.NUM_FILE; ++i) {
        const SubGridRecord& s = r.sub_grids[i];
        // Keyed by name, so two sub-grids with the same name would merge into one entry and lower
        // the top-level count below.
        parent_of[s.SUB_NAME] = s.PARENT;
        nodes += s.GS_COUNT;
        EXPECT_STREQ(s.CREATED, "20010824");
        EXPECT_STREQ(s.UPDATED, "20010824");
    }
    EXPECT_EQ(nodes, 290225);
    // Looking up a missing name inserts an empty parent, which then fails the comparison instead
    // of stopping the test.
    EXPECT_EQ(parent_of["HOB_0601"], "TAS_0601");
    EXPECT_EQ(parent_of["MEL_0601"], "VIC_0601");
    int top_level = 0;
    for (const auto& [name, parent] : parent_of) top_level += parent == "NONE    ";
    // Together with the two children checked above, 18 top-level grids account for all 20
    // sub-grids.
    EXPECT_EQ(top_level, 18);
}

TEST(NationalGrid, MelbourneAndHobartAreInterpolatedInTheirChildGrids) {
    struct City {
        const char* name;
        double latitude, longitude;
        const char* sub_grid;
    };
    const std::string path = shared_grid(kNational);
    // The first two cities lie in a child grid and must be found there and not in the parent that
    // also covers them; the other three are found in top-level grids.
    for (const City& city : {City{"Melbourne", -37.8136, 144.9631, "MEL_0601"},
                             City{"Hobart", -42.8821, 147.3272, "HOB_0601"},
                             City{"Launceston", -41.4332, 147.1441, "TAS_0601"},
                             City{"Bendigo", -36.757, 144.279, "VIC_0601"},
                             City{"Sydney", -33.8688, 151.2093, "NSW_0701"}}) {
        TransformPoint p = agd66(city.latitude, city.longitude);
        MELTRO_PointTran(path.c_str(), "gsb", &p);
        ASSERT_EQ(p.status, 0) << city.name;
        int32_t status = 0;
        // Reporting the same path again keeps the working values of the last point, so
        // sub_grid_index still tells where this city was found.
        const GridFileRecord r = report(path, "gsb", status);
        // A failed search leaves a negative index, which must not reach the array access below.
        ASSERT_GE(r.sub_grid_index, 0);
        EXPECT_STREQ(r.sub_grids[r.sub_grid_index].SUB_NAME, city.sub_grid) << city.name;
        // AGD66 to GDA94 moves points about 200 m to the north-east.
        EXPECT_GT(p.coordinate1 - city.latitude, 4.0 / 3600);
        // One second of latitude is about 31 m, so 4 to 7 seconds is roughly 120 to 220 m.
        EXPECT_LT(p.coordinate1 - city.latitude, 7.0 / 3600);
        EXPECT_GT(p.coordinate2 - city.longitude, 3.0 / 3600);
        // A second of longitude shrinks with latitude: near Melbourne it is about 24 m, so 3 to 6
        // seconds is roughly 70 to 150 m.
        EXPECT_LT(p.coordinate2 - city.longitude, 6.0 / 3600);
        EXPECT_GE(p.latitude_accuracy, 0.05);
    }
}

TEST(NationalGrid, ForwardThenReverseReturnsWithinANanodegreeAcrossTheGrid) {
    const std::string path = shared_grid(kNational);
    int32_t status = 0;
    const GridFileRecord r = report(path, "gsb", status);
    ASSERT_EQ(status, 0);
    int transformed = 0;
    // The loop copies each point, so start keeps the original position while p is overwritten in
    // place, first by the forward and then by the reverse pass.
    for (TransformPoint start : points_in_every_sub_grid(r)) {
        TransformPoint p = start;
        MELTRO_BiLinearTransformation(&p);
        if (p.status == ST_OUTSIDE_GRID) continue;  // a sample point in a gap between sub-grids
        ASSERT_EQ(p.status, 0);
        p.datum = 1;
        MELTRO_BiLinearTransformation(&p);
        ASSERT_EQ(p.status, 0);
        // 1e-9 degree of latitude is about 0.1 mm on the ground.
        EXPECT_NEAR(p.coordinate1, start.coordinate1, 1e-9);
        EXPECT_NEAR(p.coordinate2, start.coordinate2, 1e-9);
        ++transformed;
    }
    // Keeps the test from passing on skipped points: of the 980 samples, at least 901 must make
    // the round trip.
    EXPECT_GT(transformed, 900);
}

TEST(NationalGrid, TheTwelveByteCopyIndexesAsObsoleteAndGivesBitIdenticalResults) {
    const std::string path16 = shared_grid(kNational);
    const std::string path12 = shared_grid(kNational12);
    int32_t status = 0;
    const GridFileRecord r16 = report(path16, "gsb", status);
    ASSERT_EQ(status, 0);
    std::vector<TransformPoint> points = points_in_every_sub_grid(r16);
    // Copied while the 16-byte grid is still the open one, so the comparison below does not depend
    // on what r16.sub_grids holds once another grid is opened.
    std::vector<SubGridRecord> index16(r16.sub_grids, r16.sub_grids + r16.NUM_FILE);
    std::vector<TransformPoint> forward16, reverse16;
    // Results are stored whatever their status, so that entry i of both lists belongs to points[i]
    // and failures have to match as well.
    for (TransformPoint p : points) {
        MELTRO_BiLinearTransformation(&p);
        forward16.push_back(p);
        p.datum = 1;
        MELTRO_BiLinearTransformation(&p);
        reverse16.push_back(p);
    }

    int32_t status12 = 0;
    // From here on the 12-byte grid is the open one, and the point calls below read it.
    // ST_OBSOLETE_GRID is a notice, not a failure: the grid can still be used.
    MELTRO_CreateGridIndex(path12.c_str(), "gsb", &status12);
    EXPECT_EQ(status12, ST_OBSOLETE_GRID);
    const GridFileRecord r12 = report(path12, "gsb", status12);
    EXPECT_EQ(status12, ST_OBSOLETE_GRID);
    ASSERT_EQ(r12.NUM_FILE, 20);
    for (int i = 0; i < 20; ++i) {
        SubGridRecord a = index16[i], b = r12.sub_grids[i];
        a.node_offset = b.node_offset = 0;  // the only difference
        EXPECT_EQ(0, std::memcmp(&a, &b, sizeof a)) << a.SUB_NAME;
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        TransformPoint p = points[i];
        MELTRO_BiLinearTransformation(&p);
        // Compares the whole structure byte by byte, status and accuracies included, so even a
        // difference in the last bit of a coordinate fails.
        EXPECT_EQ(0, std::memcmp(&p, &forward16[i], sizeof p)) << i;
        p.datum = 1;
        MELTRO_BiLinearTransformation(&p);
        EXPECT_EQ(0, std::memcmp(&p, &reverse16[i], sizeof p)) << i;
    }
}

TEST(NationalGrid, MapGridCoordinatesMoveFromAmgToMga) {
    const std::string path = shared_grid(kNational);
    int32_t status = 0;
    MELTRO_CreateGridIndex(path.c_str(), "gsb", &status);
    ASSERT_EQ(status, 0);
    TransformPoint amg = agd66(-37.8136, 144.9631);
    MELTRO_GeotoGrid(&amg);
    // The zone was 0 on input and is worked out from the longitude: zone 55 runs from 144 to 150
    // degrees east. coordinate1 and coordinate2 now hold easting and northing in metres.
    ASSERT_EQ(amg.coordinate3, 55.0);
    const TransformPoint start = amg;
    MELTRO_MapGridTransformation(&amg);
    ASSERT_EQ(amg.status, 0);
    EXPECT_EQ(amg.coordinate3, 55.0);
    // About 200 m to the north-east: some 110 m east and 180 m north.
    EXPECT_GT(amg.coordinate1 - start.coordinate1, 80.0);
    EXPECT_LT(amg.coordinate1 - start.coordinate1, 160.0);
    EXPECT_GT(amg.coordinate2 - start.coordinate2, 150.0);
    EXPECT_LT(amg.coordinate2 - start.coordinate2, 220.0);
    TransformPoint back = amg;
    back.datum = 1;
    MELTRO_MapGridTransformation(&back);
    ASSERT_EQ(back.status, 0);
    EXPECT_NEAR(back.coordinate1, start.coordinate1, 1e-3);
    EXPECT_NEAR(back.coordinate2, start.coordinate2, 1e-3);
}

// Reads four bytes at any alignment, in the byte order of the host. The caller must keep offset +
// 4 within the string, as nothing is checked here.
float node_float(const std::string& bytes, std::size_t offset) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, bytes.data() + offset, 4);
    return std::bit_cast<float>(bits);
}

TEST(NationalGrid, ExportToAsciiAndBackKeepsEveryNodeToSixDecimals) {
    TempDir dir;
    // Both sources go through the same two file names, so the second round overwrites the output
    // of the first.
    for (const std::string& name : {kNational, kNational12}) {
        const std::string source = shared_grid(name);
        const std::string ascii = dir.file("national.asc");
        const std::string binary = dir.file("national.gsb");
        int32_t status = 99;
        MELTRO_ExportToAscii(source.c_str(), "gsb", ascii.c_str(), &status);
        // The 12-byte source must also give 0 here, not the ST_OBSOLETE_GRID that indexing it
        // returns.
        ASSERT_EQ(status, 0) << name;
        EXPECT_EQ(MELTRO_ReturnFileProgress(), 0);
        MELTRO_ExportToBinary(ascii.c_str(), "asc", binary.c_str(), &status);
        ASSERT_EQ(status, 0) << name;

        const std::string text = read_file(ascii);
        EXPECT_EQ(text.substr(text.size() - 20), "END      3.33e+032\r\n");
        // Every node line is 42 bytes: 290,225 of them between the headers.
        std::size_t node_lines = 0, start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            const std::size_t length = end - start + 1;
            // Header lines and the END line start with a letter, node lines with a blank, sign or
            // digit. The cast is needed because std::isalpha is undefined for negative char
            // values.
            const bool keyword = std::isalpha(static_cast<unsigned char>(text[start]));
            if (!keyword) {
                // Four values of ten characters each, plus CR LF.
                ASSERT_EQ(length, 42u) << "line at " << start;
                ++node_lines;
            }
            start = end + 1;
        }
        EXPECT_EQ(node_lines, 290225u);

        // The copy is in the 16-byte layout, with the same nodes to six decimals.
        const std::string original = read_file(shared_grid(kNational));
        // The reference is the 16-byte file in both rounds, so the second round also proves the
        // conversion from the 12-byte layout.
        const std::string copy = read_file(binary);
        ASSERT_EQ(copy.size(), original.size());
        // 112 bytes are the first seven 16-byte header records, up to SYSTEM_T. The four ellipsoid
        // axes that follow are not part of this comparison.
        EXPECT_EQ(copy.substr(0, 112), original.substr(0, 112));
        GridFileRecord record{};
        MELTRO_ReportGridProperties(shared_grid(kNational).c_str(), "gsb", &record, &status);
        for (int i = 0; i < record.NUM_FILE; ++i) {
            const SubGridRecord& s = record.sub_grids[i];
            // node_offset is the byte position of the first node. The sub-grid's header, 11
            // records of 16 bytes or 176 in all, ends just before it, and the equal file sizes let
            // the same offsets serve for the copy.
            const std::size_t first = static_cast<std::size_t>(s.node_offset);
            // Names and dates exactly; limits and spacings to the six decimals of the ASCII form.
            EXPECT_EQ(copy.substr(first - 176, 64), original.substr(first - 176, 64)) << s.SUB_NAME;
            for (std::size_t limit = 0; limit < 6; ++limit) {
                double a = 0, b = 0;
                // Skips the four name and date records (64 bytes), then the 8-byte keyword of the
                // record wanted. For limit = 2 the value starts at first - 72.
                std::memcpy(&a, original.data() + first - 176 + 64 + 16 * limit + 8, 8);
                std::memcpy(&b, copy.data() + first - 176 + 64 + 16 * limit + 8, 8);
                EXPECT_NEAR(a, b, 5e-7) << s.SUB_NAME;
            }
            // Each node is four floats, so value v belongs to node v / 4.
            for (std::size_t v = 0; v < static_cast<std::size_t>(s.GS_COUNT) * 4; ++v) {
                const float a = node_float(original, first + 4 * v);
                const float b = node_float(copy, first + 4 * v);
                // Rounding to six decimals moves a value by up to 5e-7; the small excess allows
                // for single precision. The assertion stops at the first bad value, as there are
                // over a million.
                ASSERT_NEAR(a, b, 5.01e-7) << s.SUB_NAME << " value " << v;
            }
        }
    }
}

TEST(NationalGrid, TheAsciiCopyInterpolatesLikeTheBinaryGrid) {
    TempDir dir;
    const std::string source = shared_grid(kNational);
    const std::string ascii = dir.file("national.asc");
    int32_t status = 99;
    MELTRO_ExportToAscii(source.c_str(), "gsb", ascii.c_str(), &status);
    ASSERT_EQ(status, 0);
    // Opens the binary source, so the first pass over the points reads it and not the ASCII copy.
    const GridFileRecord r = report(source, "gsb", status);
    std::vector<TransformPoint> points = points_in_every_sub_grid(r);
    std::vector<TransformPoint> binary;
    for (TransformPoint p : points) {
        MELTRO_BiLinearTransformation(&p);
        binary.push_back(p);
    }
    // Switches the open grid to the ASCII copy before the second pass over the same points.
    MELTRO_CreateGridIndex(ascii.c_str(), "asc", &status);
    ASSERT_EQ(status, 0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        TransformPoint p = points[i];
        MELTRO_BiLinearTransformation(&p);
        // Points outside the grid are not skipped: both forms must give the same status for them.
        ASSERT_EQ(p.status, binary[i].status);
        // Six decimals of an arc-second.
        EXPECT_NEAR(p.coordinate1, binary[i].coordinate1, 1e-6 / 3600);
        EXPECT_NEAR(p.coordinate2, binary[i].coordinate2, 1e-6 / 3600);
    }
}

// The national grid's ASCII copy saved with line feeds alone (as an editor
// or a transfer in text mode leaves it) reads node for node like the CR LF
// copy, and converts back to the same binary grid.
TEST(NationalGrid, TheAsciiCopyWithLineFeedsAloneReadsLikeTheCrLfCopy) {
    TempDir dir;
    const std::string source = shared_grid(kNational);
    const std::string crlf = dir.file("national.asc");
    int32_t status = 99;
    MELTRO_ExportToAscii(source.c_str(), "gsb", crlf.c_str(), &status);
    ASSERT_EQ(status, 0);
    std::string text = read_file(crlf);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    const std::string lf = dir.file("national-lf.asc");
    meltro::test::write_file(lf, text);

    const GridFileRecord r = report(source, "gsb", status);
    const std::vector<TransformPoint> points = points_in_every_sub_grid(r);
    std::vector<std::vector<TransformPoint>> results;
    for (const std::string& ascii : {crlf, lf}) {
        MELTRO_CreateGridIndex(ascii.c_str(), "asc", &status);
        ASSERT_EQ(status, 0) << ascii;
        std::vector<TransformPoint> transformed;
        for (TransformPoint p : points)
            for (int32_t datum : {0, 1}) {
                // p is carried from one turn to the next, so the reverse pass starts from the
                // forward result. Results therefore alternate: entry 6 is points[3] forward, entry
                // 7 its way back.
                p.datum = datum;
                MELTRO_BiLinearTransformation(&p);
                transformed.push_back(p);
            }
        results.push_back(transformed);
    }
    for (std::size_t i = 0; i < results[0].size(); ++i) {
        // Stricter than the round trip test above: here a sample point outside the grid fails.
        ASSERT_EQ(results[1][i].status, ST_OK);
        // Exact equality is meant, since both files hold the same digits and differ only in their
        // line ends.
        EXPECT_EQ(results[1][i].coordinate1, results[0][i].coordinate1) << i;
        EXPECT_EQ(results[1][i].coordinate2, results[0][i].coordinate2) << i;
        EXPECT_EQ(results[1][i].latitude_accuracy, results[0][i].latitude_accuracy) << i;
    }

    const std::string from_crlf = dir.file("from-crlf.gsb"), from_lf = dir.file("from-lf.gsb");
    MELTRO_ExportToBinary(crlf.c_str(), "asc", from_crlf.c_str(), &status);
    ASSERT_EQ(status, 0);
    MELTRO_ExportToBinary(lf.c_str(), "asc", from_lf.c_str(), &status);
    ASSERT_EQ(status, 0);
    // Comparing inside EXPECT_TRUE keeps a failure from printing two files of several megabytes.
    EXPECT_TRUE(read_file(from_lf) == read_file(from_crlf));
}

}  // namespace
