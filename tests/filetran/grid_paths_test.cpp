// The quick ways to a point's nodes (the sub-grid search begun from the last
// point's sub-grids, the grid held in memory) write the same bytes as the
// plain ones (a full search for every point, node reads through the page
// cache): the same points files transformed both ways, in both directions,
// through the national grid in its binary, obsolete 12-byte binary and
// ASCII layouts, give the same output and the same log.
//
// The compile definition MELTRO_GRID_PATHS_POINTS sets the number of points:
// 100,000, and a tenth of that in the sanitizer build.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "grid/grid_open.h"
#include "grid/grid_state.h"
#include "meltro.h"
#include "support/test_files.h"

#ifndef MELTRO_GRID_PATHS_POINTS
#define MELTRO_GRID_PATHS_POINTS 100000
#endif

namespace {

using meltro::GridPaths;
using meltro::test::read_file;
using meltro::test::TempDir;

constexpr int kPoints = MELTRO_GRID_PATHS_POINTS;

// Points as a file holds them: runs of neighbours (a traverse crossing
// sub-grid limits now and then) between jumps anywhere over the mainland,
// Tasmania and the sea around them (outside the grid: the 7-parameter
// set), and the corners and limits of every sub-grid of the grid.
std::string points_file(const std::string& grid) {
    std::string text;
    char line[160];
    int number = 0;
    auto add = [&](double latitude, double longitude) {
        std::snprintf(line, sizeof line, "PT%07d,%.12f,%.12f,BM,0,AGD,Traverse\n", ++number, latitude, longitude);
        text += line;
    };

    // The limits of the sub-grids, read from the grid's index.
    meltro::GridState& state = meltro::grid_state();
    int32_t status = 0;
    MELTRO_CreateGridIndex(grid.c_str(), "gsb", &status);
    EXPECT_LE(status, 0) << grid;
    for (const SubGridRecord& s : state.sub_grids) {
        for (double phi : {s.S_LAT, s.N_LAT, (s.S_LAT + s.N_LAT) / 2})
            for (double lambda : {s.E_LONG, s.W_LONG, (s.E_LONG + s.W_LONG) / 2}) add(phi / 3600.0, -lambda / 3600.0);
    }

    std::mt19937_64 random(19660101);
    std::uniform_real_distribution<double> latitude(-44.0, -10.0);
    std::uniform_real_distribution<double> longitude(112.5, 154.0);
    std::normal_distribution<double> step(0.0, 0.02);
    double phi = -37.8, lambda = 145.0;
    while (number < kPoints) {
        if (number % 2000 == 0) {
            // Every fourth run at sea north of the grid, so that however
            // few points the test takes some are outside it.
            phi = -3.0;
            lambda = 130.0;
        } else if (number % 500 == 0) {
            phi = latitude(random);
            lambda = longitude(random);
        }
        phi += step(random);
        lambda += step(random);
        add(phi, lambda);
    }
    return text;
}

struct Outcome {
    std::string output;
    std::string log;
    FileTranRecord record;
    int result;
};

Outcome transform(const TempDir& folder, const std::string& grid, const char* grid_type, GridPaths paths,
                  int input_datum, const std::string& name) {
    meltro::GridState& state = meltro::grid_state();
    // The ways are chosen when the grid is opened.
    meltro::close_grid(state);
    state.paths = paths;
    FileTranRecord r{};
    std::snprintf(r.program_title, sizeof r.program_title, "Meltro tests");
    std::snprintf(r.input_file, sizeof r.input_file, "%s", folder.file("points.csv").c_str());
    std::snprintf(r.input_type, sizeof r.input_type, "csv");
    std::snprintf(r.output_file, sizeof r.output_file, "%s", folder.file(name + ".csv").c_str());
    std::snprintf(r.output_type, sizeof r.output_type, "csv");
    std::snprintf(r.log_file, sizeof r.log_file, "%s", folder.file(name + ".log").c_str());
    std::snprintf(r.log_mode, sizeof r.log_mode, "a");
    r.input_hp = r.output_hp = 1;
    r.input_angle_format = r.output_angle_format = 2;
    r.input_datum = input_datum;
    r.output_datum = input_datum == 0 ? 1 : 0;
    r.parameters = DatumParameters{-117.808, -51.536, 137.784, -0.303, -0.446, -0.234, -0.290};
    MELTRO_SetFileTranHeader(0);
    const int result = MELTRO_FileTran(grid.c_str(), grid_type, &r);
    meltro::close_grid(state);
    state.paths = GridPaths::Quick;
    return {read_file(folder.file(name + ".csv")), read_file(folder.file(name + ".log")), r, result};
}

// Where two texts first differ, for a message that does not print
// megabytes.
std::string first_difference(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    const std::size_t line_start = a.rfind('\n', i) == std::string::npos ? 0 : a.rfind('\n', i) + 1;
    return "at byte " + std::to_string(i) + ":\n  quick: " + a.substr(line_start, a.find('\n', i) - line_start) +
           "\n  plain: " + b.substr(line_start, b.find('\n', i) - line_start);
}

TEST(GridPaths, QuickAndPlainWaysWriteTheSameBytesInEveryLayoutAndDirection) {
    const std::string binary = meltro::test::shared_grid("A66_National_13_09_01.gsb");
    const std::string obsolete = meltro::test::shared_grid("A66_National_13_09_01_12byte.gsb");
    TempDir folder;
    meltro::test::write_file(folder.file("points.csv"), points_file(binary));
    const std::string ascii = folder.file("national.asc");
    int32_t status = 12345;
    MELTRO_ExportToAscii(binary.c_str(), "gsb", ascii.c_str(), &status);
    ASSERT_EQ(status, ST_OK);

    struct Layout {
        const char* name;
        std::string grid;
        const char* type;
    };
    for (const Layout& layout : {Layout{"binary", binary, "gsb"}, Layout{"12-byte binary", obsolete, "gsb"},
                                 Layout{"ASCII", ascii, "asc"}}) {
        for (int input_datum : {0, 1}) {
            SCOPED_TRACE(std::string(layout.name) + (input_datum == 0 ? ", AGD66 to GDA94" : ", GDA94 to AGD66"));
            const Outcome quick = transform(folder, layout.grid, layout.type, GridPaths::Quick, input_datum, "quick");
            const Outcome plain = transform(folder, layout.grid, layout.type, GridPaths::Plain, input_datum, "plain");
            ASSERT_EQ(quick.result, 1);
            ASSERT_EQ(plain.result, 1);
            // Every point written, most through the grid and some with the
            // 7-parameter set (outside it): both ways were taken.
            EXPECT_EQ(quick.record.points_transformed, quick.record.points_read);
            EXPECT_GT(quick.record.points_transformed_grid, kPoints / 2);
            EXPECT_LT(quick.record.points_transformed_grid, quick.record.points_transformed);
            EXPECT_EQ(quick.record.points_transformed_grid, plain.record.points_transformed_grid);
            EXPECT_EQ(quick.record.points_read, plain.record.points_read);
            EXPECT_EQ(quick.output.size(), plain.output.size());
            EXPECT_TRUE(quick.output == plain.output) << first_difference(quick.output, plain.output);
            EXPECT_FALSE(quick.log.empty());
            EXPECT_TRUE(quick.log == plain.log) << first_difference(quick.log, plain.log);
        }
    }
}

}  // namespace
