// Whole points files through the real national AGD66 grid: formatted text
// and CSV, every input layout, geographic and MGA output, with and without
// the header, in both directions, and a point outside the grid that falls
// back to the 7-parameter set.
//
// The expected records are derived independently of the file engine: each
// point goes through the exported point functions (MELTRO_PointTran, the
// Cartesian and datum functions outside the grid, MELTRO_GeotoGrid) and is
// printed with the record formats through snprintf.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "file_tran_run.h"

namespace {

using meltro::test::FileTranRun;
using meltro::test::records_after_header;

// A mark, given in whole degrees, minutes and seconds on its input datum.
struct Mark {
    const char* id;
    // The sign stands on the degrees alone and applies to the whole angle, so minutes and seconds
    // are given without one.
    int lat_d, lat_m;
    double lat_s;
    int lon_d, lon_m;
    double lon_s;
};

// The order and the number of marks matter to the test at the end: it expects four points read,
// three of them transformed with the grid, and the status of the last mark. A mark added or moved
// changes those expectations. An id may have at most 11 characters, as the coordinates of a
// formatted text line begin in column 12.
const Mark kMarks[] = {
    {"BRISBANE", -27, 28, 15.5, 153, 1, 30.25},
    {"MELBOURNE", -37, 48, 49.0, 144, 57, 47.0},
    {"HOBART", -42, 37, 48.0, 145, 48, 0.0},  // latitude and longitude accuracies differ here
    {"CORALSEA", -20, 0, 0.0, 162, 0, 0.0},   // outside the grid
};

enum class Layout { SeparatedDms, SeparatedDmin, PackedDms, DecimalDegrees, MapGrid };

// The text becomes part of a test name, so it must differ for each layout and hold only letters,
// digits or underscores.
const char* name(Layout layout) {
    switch (layout) {
        case Layout::SeparatedDms: return "SeparatedDms";
        case Layout::SeparatedDmin: return "SeparatedDmin";
        case Layout::PackedDms: return "PackedDms";
        case Layout::DecimalDegrees: return "DecimalDegrees";
        case Layout::MapGrid: return "MapGrid";
    }
    return "";
}

// Text beyond 511 characters would be cut without notice, so this suits single fields and records
// only.
std::string format(const char* format, auto... values) {
    char text[512];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// Packs degrees, minutes and seconds as D.MMSS: -27, 28, 15.5 gives -27 - 0.28 - 0.00155 =
// -27.28155. Minutes and seconds are subtracted for negative degrees; degrees of 0 count as
// positive.
double packed(int d, int m, double s) { return d < 0 ? d - m / 100.0 - s / 10000.0 : d + m / 100.0 + s / 10000.0; }
// The same for decimal minutes, where the digits after the first two decimals are a fraction of a
// minute: -27, 28.25 gives -27.2825.
double packed(int d, double m) { return d < 0 ? d - m / 100.0 : d + m / 100.0; }

// The texts one input line is made of, and the position they give.
struct InputPoint {
    std::vector<std::string> coordinates;  // the numbers, as written
    std::string zone;                      // map grid input only
    // Converted back from the written texts and not from the mark, so that the expected result
    // starts from the same rounded numbers as the file engine.
    double latitude = 0, longitude = 0;    // decimal degrees the file gives
};

// Each layout writes its numbers first and then parses them again for the position. Taking the
// position straight from the mark would leave the rounding of the text as a difference between
// expected and actual output.
InputPoint input_point(const Mark& m, Layout layout, int datum) {
    InputPoint in;
    const double decimal_minutes_lat = m.lat_m + m.lat_s / 60.0, decimal_minutes_lon = m.lon_m + m.lon_s / 60.0;
    switch (layout) {
        case Layout::SeparatedDms:
            in.coordinates = {format("%d", m.lat_d), format("%d", m.lat_m), format("%.4f", m.lat_s),
                              format("%d", m.lon_d), format("%d", m.lon_m), format("%.4f", m.lon_s)};
            in.latitude = MELTRO_DmstoDeg(packed(m.lat_d, m.lat_m, std::atof(in.coordinates[2].c_str())));
            in.longitude = MELTRO_DmstoDeg(packed(m.lon_d, m.lon_m, std::atof(in.coordinates[5].c_str())));
            break;
        // Here the rounding shows: the longitude minutes of BRISBANE are 1 + 30.25 / 60 =
        // 1.5041666..., written as 1.504167, and it is 1.504167 that counts.
        case Layout::SeparatedDmin:
            in.coordinates = {format("%d", m.lat_d), format("%.6f", decimal_minutes_lat), format("%d", m.lon_d),
                              format("%.6f", decimal_minutes_lon)};
            in.latitude = MELTRO_DmintoDeg(packed(m.lat_d, std::atof(in.coordinates[1].c_str())));
            in.longitude = MELTRO_DmintoDeg(packed(m.lon_d, std::atof(in.coordinates[3].c_str())));
            break;
        case Layout::PackedDms:
            // Seven decimals hold two digits of minutes, two of seconds and three of decimal
            // seconds, so 153 1 30.25 is written as 153.0130250.
            in.coordinates = {format("%.7f", packed(m.lat_d, m.lat_m, m.lat_s)),
                              format("%.7f", packed(m.lon_d, m.lon_m, m.lon_s))};
            in.latitude = MELTRO_DmstoDeg(std::atof(in.coordinates[0].c_str()));
            in.longitude = MELTRO_DmstoDeg(std::atof(in.coordinates[1].c_str()));
            break;
        case Layout::DecimalDegrees:
        case Layout::MapGrid: {
            const double lat = MELTRO_DmstoDeg(packed(m.lat_d, m.lat_m, m.lat_s));
            const double lon = MELTRO_DmstoDeg(packed(m.lon_d, m.lon_m, m.lon_s));
            if (layout == Layout::DecimalDegrees) {
                // For BRISBANE the latitude is -(27 + 28 / 60 + 15.5 / 3600), written as
                // -27.4709722222.
                in.coordinates = {format("%.10f", lat), format("%.10f", lon)};
                in.latitude = std::atof(in.coordinates[0].c_str());
                in.longitude = std::atof(in.coordinates[1].c_str());
                break;
            }
            // Map grid input is made by projecting the mark on its input datum; the zone is read
            // back from coordinate3 after the call.
            TransformPoint p{lat, lon, 0.0, 0.0, 0.0, datum, 0};
            MELTRO_GeotoGrid(&p);
            in.coordinates = {format("%.3f", p.coordinate1), format("%.3f", p.coordinate2)};
            in.zone = format("%.0f", p.coordinate3);
            // The coordinates were rounded to the millimetre when written, so the texts are
            // projected back in the same zone to find the position they really give.
            TransformPoint g{std::atof(in.coordinates[0].c_str()), std::atof(in.coordinates[1].c_str()),
                             p.coordinate3, 0.0, 0.0, datum, 0};
            MELTRO_GridtoGeo(&g);
            in.latitude = g.coordinate1;
            in.longitude = g.coordinate2;
            break;
        }
    }
    return in;
}

// The separator goes between texts only, with none at the ends. The range from `from` to `from +
// count` must lie within the vector, as it isn't checked.
std::string joined(const std::vector<std::string>& texts, std::size_t from, std::size_t count, char separator) {
    std::string text;
    for (std::size_t i = from; i < from + count; ++i) text += (i > from ? std::string(1, separator) : "") + texts[i];
    return text;
}

// Lays the texts over a line of 85 blanks by column, counted from 1. The columns are 11 for the
// id, 16 for each coordinate, 9 for the short text, 3 for the zone, 4 for the datum label, left
// blank here, and 26 for the long text. A text wider than its columns would overwrite the next
// one.
std::string formatted_text_line(const Mark& m, const InputPoint& in) {
    std::string line(85, ' ');
    auto put = [&](std::size_t column, const std::string& text) { line.replace(column - 1, text.size(), text); };
    // Latitude and longitude have the same number of texts: three each for separated seconds, two
    // for separated minutes and one otherwise.
    const std::size_t half = in.coordinates.size() / 2;
    put(1, m.id);
    put(12, joined(in.coordinates, 0, half, ' '));
    put(28, joined(in.coordinates, half, half, ' '));
    put(44, "stn");
    put(53, in.zone.empty() ? "   " : format("%3s", in.zone.c_str()));
    put(60, "control mark");
    return line + "\n";
}

// Geographic input gets a zone of 0, and the label is AGD for either input datum; the expected
// record takes neither from the input line.
std::string csv_line(const Mark& m, const InputPoint& in) {
    return std::string(m.id) + "," + joined(in.coordinates, 0, in.coordinates.size(), ',') + ",stn," +
           (in.zone.empty() ? "0" : in.zone) + ",AGD,control mark\n";
}

// The output: what the exported functions make of the point, in the
// record format.
struct Output {
    bool geographic;  // else MGA/AMG in the point's own zone
};

// Computes the point with the grid or, failing that, the 7 parameters, projects it for the zone,
// then prints it in the output format. `outside` tells the caller whether a log entry is due as
// well.
std::string expected_record(const Mark& m, const InputPoint& in, bool csv_input, bool csv_output, int input_datum,
                            Output out, const std::string& grid, bool& outside) {
    TransformPoint p{in.latitude, in.longitude, 0.0, 0.0, 0.0, input_datum, 0};
    MELTRO_PointTran(grid.c_str(), "gsb", &p);
    outside = p.status == ST_OUTSIDE_GRID;
    EXPECT_TRUE(p.status == ST_OK || outside) << m.id;
    if (outside) {
        const DatumParameters parameters = meltro::test::kNationalAgd66;
        // Starts again from the input position. The datum is switched between the two Cartesian
        // conversions, so that each one runs with the datum its coordinates are on. The accuracies
        // of -1000 are not printed, since such a point gets dashes instead.
        p = TransformPoint{in.latitude, in.longitude, 0.0, -1000.0, -1000.0, input_datum, 0};
        MELTRO_GeotoCart(&p);
        MELTRO_DatumTran(&p, &parameters);
        p.datum = 1 - input_datum;
        MELTRO_CarttoGeo(&p);
        p.latitude_accuracy = p.longitude_accuracy = -1000.0;
    }
    // The projection is needed for geographic output too, because the zone column is filled there
    // as well.
    TransformPoint projected = p;
    projected.datum = 1 - input_datum;
    projected.coordinate3 = out.geographic ? 0 : 1;  // 1: the point's own zone
    MELTRO_GeotoGrid(&projected);
    const double zone = projected.coordinate3;
    const double first = out.geographic ? p.coordinate1 : projected.coordinate1;
    const double second = out.geographic ? p.coordinate2 : projected.coordinate2;
    const bool accuracies = !outside;
    // Accuracies follow the order of the coordinates. Geographic output has latitude first; grid
    // output has the easting first, which goes with the longitude accuracy.
    const double acc1 = out.geographic ? p.latitude_accuracy : p.longitude_accuracy;
    const double acc2 = out.geographic ? p.longitude_accuracy : p.latitude_accuracy;
    const char* label = input_datum == 0 ? "G94 " : "AGD ";

    // The carried texts as the reader hands them on: formatted text columns
    // as they stand, CSV fields as they were.
    const std::string id = csv_input ? std::string(m.id) : format("%-11s", m.id);
    const std::string short_field = csv_input ? "stn" : "stn      ";
    const std::string long_field = csv_input ? "control mark" : format("%-26s", "control mark");
    if (csv_output) {
        std::string line =
            out.geographic
                ? format("%-11s,%16.12f,%16.12f,%9s,%3.0f,%4s,%26s", id.c_str(), first, second, short_field.c_str(), zone,
                         label, long_field.c_str())
                : format("%-11s,%13.3f,%14.3f,%9s,%3.0f,%4s,%26s", id.c_str(), first, second, short_field.c_str(), zone,
                         label, long_field.c_str());
        return line + (accuracies ? format(",%7.2lf,%7.2lf\n", acc1, acc2) : std::string(",    -- ,    --\n"));
    }
    const int decimals = out.geographic ? 9 : 3;
    // The precisions cut each text to its columns, unlike the CSV formats above, whose widths are
    // only minimums. CSV texts are first padded on the left, while formatted text input keeps its
    // blanks on the right.
    return format("%-11.11s%16.*f%16.*f%9.9s%3.0f%4s%26.26s", id.c_str(), decimals, first, decimals, second,
                  csv_input ? format("%9s", short_field.c_str()).c_str() : short_field.c_str(), zone,
                  input_datum == 0 ? " G94" : " AGD",
                  csv_input ? format("%26s", long_field.c_str()).c_str() : long_field.c_str()) +
           (accuracies ? format("%7.2lf%7.2lf\n", acc1, acc2) : std::string("    --     --\n"));
}

struct Case {
    Layout layout;
    bool csv_input;
    bool csv_output;
    int input_datum;
    bool geographic_output;
    bool header;
};

class EndToEnd : public ::testing::TestWithParam<Case> {};

TEST_P(EndToEnd, TransformsEveryMarkAsThePointFunctionsDo) {
    const Case& c = GetParam();
    FileTranRun run(c.csv_input ? "csv" : "txt", c.csv_output ? "csv" : "txt");
    FileTranRecord& r = run.record;
    r.input_datum = c.input_datum;
    r.output_datum = 1 - c.input_datum;
    r.input_coordinate_type = c.layout == Layout::MapGrid ? 1 : 0;
    // Both separated layouts have the flag at 0. With the flag at 1, angle format 0 means packed
    // seconds and 2 decimal degrees; map grid input also gets 1 and 0.
    r.input_hp = c.layout == Layout::SeparatedDms || c.layout == Layout::SeparatedDmin ? 0 : 1;
    r.input_angle_format = c.layout == Layout::SeparatedDmin ? 1 : c.layout == Layout::DecimalDegrees ? 2 : 0;
    r.output_zone = c.geographic_output ? 0 : 1;

    std::string input, expected, expected_log;
    for (const Mark& m : kMarks) {
        const InputPoint in = input_point(m, c.layout, c.input_datum);
        const std::string line = c.csv_input ? csv_line(m, in) : formatted_text_line(m, in);
        input += line;
        bool outside = false;
        expected += expected_record(m, in, c.csv_input, c.csv_output, c.input_datum, {c.geographic_output}, run.grid,
                                    outside);
        if (outside)
            expected_log += "The point lies outside the extents of the distortion grid:\n>>    " + line +
                            "\nNOTE: A 7-Parameter transformation has been performed.\n\n";
    }

    ASSERT_EQ(run.run(input, c.header ? 1 : 0), 1);
    EXPECT_EQ(c.header ? records_after_header(run.output()) : run.output(), expected);
    EXPECT_EQ(run.log(), expected_log);
    EXPECT_EQ(r.points_read, 4);
    EXPECT_EQ(r.points_transformed, 4);
    // CORALSEA counts as transformed but not as transformed with the grid, hence 4 and 3.
    EXPECT_EQ(r.points_transformed_grid, 3);
    EXPECT_EQ(r.status, ST_OUTSIDE_GRID);  // that of the last mark
}

// Five layouts, two input types, two datums and two kinds of output give 40 cases.
std::vector<Case> all_cases() {
    std::vector<Case> cases;
    for (const Layout layout : {Layout::SeparatedDms, Layout::SeparatedDmin, Layout::PackedDms, Layout::DecimalDegrees,
                                Layout::MapGrid})
        for (const bool csv_input : {false, true})
            for (const int datum : {0, 1})
                for (const bool geographic : {true, false})
                    cases.push_back({layout, csv_input, !csv_input == geographic, datum, geographic, datum == 0});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Files, EndToEnd, ::testing::ValuesIn(all_cases()),
                         [](const ::testing::TestParamInfo<Case>& test) {
                             const Case& c = test.param;
                             // The first case, for example, is named
                             // SeparatedDmsTextToGeographicCsvForwardWithHeader.
                             return std::string(name(c.layout)) + (c.csv_input ? "Csv" : "Text") + "To" +
                                    (c.geographic_output ? "Geographic" : "MapGrid") +
                                    (c.csv_output ? "Csv" : "Text") + (c.input_datum == 0 ? "Forward" : "Reverse") +
                                    (c.header ? "WithHeader" : "");
                         });

}  // namespace
