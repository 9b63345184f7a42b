// Extractions of the real national AGD66 grid: small grids for a region that
// give, for every point strictly inside it, exactly the results of the
// national grid, both ways.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "grid_writer.h"
#include "meltro.h"
#include "source_grid.h"
#include "support/test_files.h"

namespace {

using meltro::extract::ExtractionPlan;
using meltro::extract::OutputLayout;
using meltro::extract::Region;
using meltro::extract::SourceGrid;
using meltro::extract::trimmed;
using meltro::test::shared_grid;
using meltro::test::TempDir;

const std::string kNational = "A66_National_13_09_01.gsb";
const std::string kNational12 = "A66_National_13_09_01_12byte.gsb";

struct Transformed {
    std::int32_t status;
    double latitude, longitude, latitude_accuracy, longitude_accuracy;
    bool operator==(const Transformed& o) const {
        // Bit for bit: -0 and 0 differ, as do two NaNs of other payloads.
        auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
        return status == o.status && bits(latitude) == bits(o.latitude) && bits(longitude) == bits(o.longitude) &&
               bits(latitude_accuracy) == bits(o.latitude_accuracy) &&
               bits(longitude_accuracy) == bits(o.longitude_accuracy);
    }
};

// Random points strictly inside the region, in degrees.
std::vector<std::pair<double, double>> points_inside(const Region& r, int count, unsigned seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> latitude(std::nextafter(r.south, r.north), r.north);
    std::uniform_real_distribution<double> longitude(std::nextafter(r.west, r.east), r.east);
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < count; ++i) points.emplace_back(latitude(random), longitude(random));
    return points;
}

// Every point through the grid at `path`, from `datum` (0 AGD66 to GDA94,
// 1 back).
std::vector<Transformed> transform_all(const std::string& path, const std::vector<std::pair<double, double>>& points,
                                       std::int32_t datum) {
    std::int32_t status = 99;
    MELTRO_CreateGridIndex(path.c_str(), "gsb", &status);
    EXPECT_EQ(status, 0) << path;
    std::vector<Transformed> results;
    for (const auto& [latitude, longitude] : points) {
        TransformPoint p{};
        p.coordinate1 = latitude;
        p.coordinate2 = longitude;
        p.datum = datum;
        MELTRO_BiLinearTransformation(&p);
        results.push_back({p.status, p.coordinate1, p.coordinate2, p.latitude_accuracy, p.longitude_accuracy});
    }
    return results;
}

struct RegionCase {
    const char* name;
    Region region;
    // Sub-grids expected in the extraction, in file order, with their parents.
    std::vector<std::pair<std::string, std::string>> sub_grids;
};

void PrintTo(const RegionCase& c, std::ostream* out) { *out << c.name; }

class NationalExtraction : public testing::TestWithParam<RegionCase> {};

TEST_P(NationalExtraction, KeepsTheNeededSubGridsAndTransformsEveryInsidePointAsTheNationalGrid) {
    const RegionCase& c = GetParam();
    const std::string national = shared_grid(kNational);
    TempDir folder;
    const std::string output = folder.file(std::string(c.name) + ".gsb");

    SourceGrid source = SourceGrid::open(national);
    const ExtractionPlan plan = plan_extraction(source.headers(), c.region, OutputLayout::Binary);
    write_extraction(source, plan, output, OutputLayout::Binary);

    // Indexes cleanly in the library.
    std::int32_t status = 99;
    MELTRO_CreateGridIndex(output.c_str(), "gsb", &status);
    ASSERT_EQ(status, 0);

    // The expected sub-grids with their nesting, and a lattice that matches
    // every count.
    const SourceGrid extracted = SourceGrid::open(output);
    std::vector<std::pair<std::string, std::string>> kept;
    for (const auto& s : extracted.headers().sub_grids) kept.emplace_back(trimmed(s.name), trimmed(s.parent));
    EXPECT_EQ(kept, c.sub_grids);
    EXPECT_EQ(trimmed(extracted.headers().version), "A66_0901");
    EXPECT_EQ(trimmed(extracted.headers().system_f), "AGD66");
    EXPECT_EQ(trimmed(extracted.headers().system_t), "GDA94");
    EXPECT_EQ(extracted.headers().major_f, source.headers().major_f);

    // Far smaller than the national grid, and of the size announced.
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(output));
    EXPECT_EQ(size, output_size(source.headers(), plan, OutputLayout::Binary));
    EXPECT_LT(size, source.length() / 10);

    const auto points = points_inside(c.region, 10000, 20260101);
    for (std::int32_t datum : {0, 1}) {
        const std::vector<Transformed> expected = transform_all(national, points, datum);
        const std::vector<Transformed> actual = transform_all(output, points, datum);
        int differing = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(expected[i].status, 0) << "every point of the box lies in the national grid";
            if (!(expected[i] == actual[i]) && ++differing <= 3)
                ADD_FAILURE() << "datum " << datum << ": point " << points[i].first << ", " << points[i].second
                              << " gives status " << actual[i].status << " at " << actual[i].latitude << ", "
                              << actual[i].longitude << " instead of " << expected[i].latitude << ", "
                              << expected[i].longitude;
        }
        EXPECT_EQ(differing, 0) << "datum " << datum;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, NationalExtraction,
    testing::Values(
        // Across the child's north limit: inside MEL_0601 and in VIC_0601 alone.
        RegionCase{"Melbourne", {-37.2, -38.3, 144.5, 145.6}, {{"VIC_0601", "NONE"}, {"MEL_0601", "VIC_0601"}}},
        // Across the child's east limit.
        RegionCase{"Hobart", {-42.6, -43.1, 147.0, 148.2}, {{"TAS_0601", "NONE"}, {"HOB_0601", "TAS_0601"}}},
        // Across the shared limit of two side-by-side top-level sub-grids.
        RegionCase{"Albury", {-34.8, -35.3, 146.5, 147.5}, {{"NSW_0701", "NONE"}, {"VIC_0601", "NONE"}}}),
    [](const testing::TestParamInfo<RegionCase>& param_info) { return std::string(param_info.param.name); });

TEST(NationalExtraction, TheObsoleteLayoutGivesTheSameGridAsTheCurrentOne) {
    TempDir folder;
    const Region hobart{-42.6, -43.1, 147.0, 148.2};
    std::string written[2];
    for (int i = 0; i < 2; ++i) {
        SourceGrid source = SourceGrid::open(shared_grid(i == 0 ? kNational : kNational12));
        EXPECT_EQ(source.headers().layout, i == 0 ? meltro::extract::SourceLayout::Binary
                                                  : meltro::extract::SourceLayout::ObsoleteBinary);
        const std::string output = folder.file("hobart" + std::to_string(i) + ".gsb");
        write_extraction(source, plan_extraction(source.headers(), hobart, OutputLayout::Binary), output,
                         OutputLayout::Binary);
        written[i] = meltro::test::read_file(output);
    }
    EXPECT_FALSE(written[0].empty());
    EXPECT_EQ(written[0], written[1]) << "the 12-byte source is written in the 16-byte layout, node for node";
}

TEST(NationalExtraction, TheAsciiLayoutReadsBackToTheSameNodes) {
    TempDir folder;
    const Region melbourne{-37.2, -38.3, 144.5, 145.6};
    SourceGrid source = SourceGrid::open(shared_grid(kNational));
    const std::string binary = folder.file("melbourne.gsb");
    const std::string ascii = folder.file("melbourne.asc");
    write_extraction(source, plan_extraction(source.headers(), melbourne, OutputLayout::Binary), binary,
                     OutputLayout::Binary);
    const ExtractionPlan ascii_plan = plan_extraction(source.headers(), melbourne, OutputLayout::Ascii);
    write_extraction(source, ascii_plan, ascii, OutputLayout::Ascii);
    EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(ascii)),
              output_size(source.headers(), ascii_plan, OutputLayout::Ascii));

    std::int32_t status = 99;
    MELTRO_CreateGridIndex(ascii.c_str(), "asc", &status);
    ASSERT_EQ(status, 0);

    SourceGrid from_binary = SourceGrid::open(binary);
    SourceGrid from_ascii = SourceGrid::open(ascii);
    const auto& b = from_binary.headers().sub_grids;
    const auto& a = from_ascii.headers().sub_grids;
    ASSERT_EQ(a.size(), b.size());
    std::vector<meltro::extract::NodeValues> row_b, row_a;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].rows, b[i].rows);
        ASSERT_EQ(a[i].columns, b[i].columns);
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(a[i].seconds[k], b[i].seconds[k], 5e-7) << "limit " << k;
        for (int r = 0; r < a[i].rows; ++r) {
            from_binary.read_row(i, r, 0, b[i].columns, row_b);
            from_ascii.read_row(i, r, 0, a[i].columns, row_a);
            for (int c = 0; c < a[i].columns; ++c)
                for (int v = 0; v < 4; ++v) {
                    // The ASCII layout carries six decimals.
                    char text[32];
                    std::snprintf(text, sizeof text, "%10.6f", static_cast<double>(row_b[c][v]));
                    ASSERT_EQ(row_a[c][v], std::strtof(text, nullptr)) << "sub-grid " << i << " row " << r;
                }
        }
    }
}

// The national grid's ASCII copy saved with line feeds alone: the same
// extraction as from the CR LF copy, byte for byte.
TEST(NationalExtraction, AnAsciiSourceWithLineFeedsAloneGivesTheSameGrid) {
    TempDir folder;
    const std::string crlf = folder.file("national.asc");
    std::int32_t status = 99;
    MELTRO_ExportToAscii(shared_grid(kNational).c_str(), "gsb", crlf.c_str(), &status);
    ASSERT_EQ(status, 0);
    std::string text = meltro::test::read_file(crlf);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    const std::string lf = folder.file("national-lf.asc");
    meltro::test::write_file(lf, text);

    const Region hobart{-42.6, -43.1, 147.0, 148.2};
    std::string written[2];
    for (int i = 0; i < 2; ++i) {
        SourceGrid source = SourceGrid::open(i == 0 ? crlf : lf);
        const std::string output = folder.file("hobart" + std::to_string(i) + ".gsb");
        write_extraction(source, plan_extraction(source.headers(), hobart, OutputLayout::Binary), output,
                         OutputLayout::Binary);
        written[i] = meltro::test::read_file(output);
    }
    EXPECT_FALSE(written[0].empty());
    EXPECT_TRUE(written[0] == written[1]);
}

}  // namespace
