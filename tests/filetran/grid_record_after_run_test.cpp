// What a C caller reads in the grid record (MELTRO_ReportGridProperties)
// after a points file: the working values of the file's last point, as if
// its points had been given one after another to the point function, on
// one thread or shared with helpers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "file_tran_run.h"
#include "meltro.h"

namespace {

using meltro::test::FileTranRun;

GridFileRecord report(const std::string& grid) {
    GridFileRecord record{};
    int32_t status = 0;
    MELTRO_ReportGridProperties(grid.c_str(), "gsb", &record, &status);
    EXPECT_EQ(status, ST_OK);
    return record;
}

struct RunCase {
    const char* name;
    int records;       // more than a batch (4,096) shares the file with helpers
    int input_datum;   // 0 forward through the grid, 1 back
    bool last_outside; // the last point lies outside the grid
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class GridRecordAfterRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(GridRecordAfterRun, HoldsTheWorkingValuesOfTheLastPoint) {
    const RunCase& c = GetParam();
    FileTranRun run("csv", "csv");
    run.record.input_datum = c.input_datum;
    run.record.output_datum = 1 - c.input_datum;

    // Points spread over south-eastern Australia, and a last one in the
    // Coral Sea (on the datum, beyond the grid) when the case asks for it.
    std::vector<std::string> latitudes, longitudes;
    for (int i = 0; i < c.records; ++i) {
        char latitude[32], longitude[32];
        std::snprintf(latitude, sizeof latitude, "%.9f", -38.0 + 10.0 * ((i * 37) % 4096) / 4096.0);
        std::snprintf(longitude, sizeof longitude, "%.9f", 141.5 + 11.0 * ((i * 101) % 4096) / 4096.0);
        latitudes.emplace_back(latitude);
        longitudes.emplace_back(longitude);
    }
    if (c.last_outside) latitudes.back() = "-20.0", longitudes.back() = "162.0";
    std::string input;
    for (int i = 0; i < c.records; ++i) input += "P" + std::to_string(i) + "," + latitudes[i] + "," + longitudes[i] + ",,0,,\n";

    // Working values of another point first, which the run must replace.
    int32_t status = 0;
    MELTRO_CreateGridIndex(run.grid.c_str(), "gsb", &status);
    ASSERT_EQ(status, ST_OK);
    TransformPoint elsewhere{};
    elsewhere.coordinate1 = -20.0;
    elsewhere.coordinate2 = 120.0;
    MELTRO_BiLinearTransformation(&elsewhere);
    ASSERT_EQ(elsewhere.status, ST_OK);

    ASSERT_EQ(run.run(input), 1);
    ASSERT_EQ(run.record.points_read, c.records);
    ASSERT_EQ(run.record.points_transformed_grid, c.last_outside ? c.records - 1 : c.records);
    const GridFileRecord after_run = report(run.grid);

    for (int i = 0; i < c.records; ++i) {
        TransformPoint p{};
        p.coordinate1 = std::strtod(latitudes[i].c_str(), nullptr);
        p.coordinate2 = std::strtod(longitudes[i].c_str(), nullptr);
        p.datum = c.input_datum;
        MELTRO_BiLinearTransformation(&p);
        ASSERT_EQ(p.status, c.last_outside && i == c.records - 1 ? ST_OUTSIDE_GRID : ST_OK) << i;
    }
    const GridFileRecord one_by_one = report(run.grid);
    EXPECT_EQ(after_run.sub_grid_index, one_by_one.sub_grid_index);
    EXPECT_EQ(after_run.position_case, one_by_one.position_case);
    EXPECT_EQ(after_run.work_latitude, one_by_one.work_latitude);
    EXPECT_EQ(after_run.work_longitude, one_by_one.work_longitude);
    EXPECT_EQ(after_run.work_latitude_accuracy, one_by_one.work_latitude_accuracy);
    EXPECT_EQ(after_run.work_longitude_accuracy, one_by_one.work_longitude_accuracy);
    EXPECT_EQ(std::memcmp(&after_run, &one_by_one, sizeof after_run), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, GridRecordAfterRun,
                         ::testing::Values(RunCase{"ForwardOnOneThread", 3, 0, false},
                                           RunCase{"BackOnOneThread", 3, 1, false},
                                           RunCase{"LastOutsideOnOneThread", 3, 0, true},
                                           RunCase{"ForwardSharedWithHelpers", 9000, 0, false},
                                           RunCase{"BackSharedWithHelpers", 9000, 1, false},
                                           RunCase{"LastOutsideSharedWithHelpers", 9000, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
