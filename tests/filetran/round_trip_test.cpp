// Every file the engine writes reads back through its own reader: the same
// points, at the precision the writer keeps, with nothing refused.  A
// surveyor transforms a file and transforms the result again (back to the
// other datum, or on to GDA2020); a writer that showed 60 seconds, lost a
// sign, split a text at its comma or could not read its own header would
// turn good marks into failures or wrong points on the way.
//
// The runs keep the datum (AGD to AGD), so what is read back must be what
// was written first.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "file_tran_run.h"

namespace {

using meltro::test::c_format;
using meltro::test::FileTranRun;
using meltro::test::lines_of;

// Marks in decimal degrees: ordinary ones, and ones whose seconds or
// minutes round to 60 in every written form.
struct Mark {
    const char* name;
    double latitude, longitude;
};

const Mark kMarks[] = {
    {"BRISBANE", -27.4698, 153.0251},
    {"HOBART", -42.882138, 147.327195},
    {"SECONDS60", -27.99999999999, 153.99999999999},
    {"MINUTES60", -31.9999999999999, 115.9999999999999},
    {"DEGREES", -10.0, 142.0},
};

// How a file is written and read: its type, and the angle layout (or the
// map grid) of its coordinates.
struct Form {
    const char* name;
    const char* type;
    int hp, angle_format, map_grid;
};

const Form kForms[] = {
    {"TextDecimalDegrees", "dat", 1, 2, 0}, {"TextPackedDms", "dat", 1, 0, 0},
    {"TextPackedDmin", "dat", 1, 1, 0},     {"TextSeparatedDms", "dat", 0, 0, 0},
    {"TextSeparatedDmin", "dat", 0, 1, 0},  {"TextMapGrid", "dat", 1, 2, 1},
    {"CsvDecimalDegrees", "csv", 1, 2, 0},  {"CsvPackedDms", "csv", 1, 0, 0},
    {"CsvPackedDmin", "csv", 1, 1, 0},      {"CsvSeparatedDms", "csv", 0, 0, 0},
    {"CsvSeparatedDmin", "csv", 0, 1, 0},   {"CsvMapGrid", "csv", 1, 2, 1},
};

// The marks as a CSV file in decimal degrees, with carried texts that hold
// commas and quotes.
std::string marks_csv() {
    std::string text;
    for (const Mark& m : kMarks)
        text += c_format("\"%s, \"\"PM\"\"\",%.14f,%.14f,short,0,AGD,\"long, carried\"\n", m.name, m.latitude,
                         m.longitude);
    return text;
}

// Latitude and longitude of each record of a CSV file in decimal degrees.
std::vector<std::pair<double, double>> decimal_positions(const std::string& csv) {
    std::vector<std::pair<double, double>> positions;
    for (const std::string& line : lines_of(csv)) {
        // The texts are quoted: the coordinates follow the closing quote
        // of the first field.
        const std::size_t after_name = line.find("\",");
        double latitude = 0, longitude = 0;
        EXPECT_EQ(std::sscanf(line.c_str() + after_name + 2, "%lf,%lf", &latitude, &longitude), 2) << line;
        positions.emplace_back(latitude, longitude);
    }
    return positions;
}

class RoundTrip : public ::testing::TestWithParam<Form> {};

// Decimal degrees -> the form (with the header) -> decimal degrees: every
// mark comes back, at the writer's precision.
TEST_P(RoundTrip, ReadsBackWhatItWrote) {
    const Form& f = GetParam();
    FileTranRun out("csv", f.type);
    out.record.output_datum = 0;
    out.record.output_hp = f.hp;
    out.record.output_angle_format = f.angle_format;
    out.record.output_zone = f.map_grid ? 1 : 0;  // each point in its own zone
    ASSERT_EQ(out.run(marks_csv(), 1), 1) << out.log();
    ASSERT_EQ(out.record.points_transformed, static_cast<int>(std::size(kMarks))) << out.log();
    EXPECT_EQ(out.output().find("60."), std::string::npos) << out.output();

    FileTranRun back(f.type, "csv");
    back.record.output_datum = 0;
    back.record.input_hp = f.hp;
    back.record.input_angle_format = f.angle_format;
    back.record.input_coordinate_type = f.map_grid;
    ASSERT_EQ(back.run(out.output()), 1);
    EXPECT_EQ(back.log(), "");
    EXPECT_EQ(back.record.points_transformed, static_cast<int>(std::size(kMarks)));
    const auto positions = decimal_positions(back.output());
    ASSERT_EQ(positions.size(), std::size(kMarks)) << back.output();
    // Nine decimals of a degree, five of a second, seven of a minute, or a
    // millimetre on the map grid: all within 1e-8 degrees.
    for (std::size_t i = 0; i < positions.size(); ++i) {
        EXPECT_NEAR(positions[i].first, kMarks[i].latitude, 1e-8) << kMarks[i].name;
        EXPECT_NEAR(positions[i].second, kMarks[i].longitude, 1e-8) << kMarks[i].name;
    }
    // The carried texts come back whole in CSV; a formatted text line has
    // no room for quotes and keeps its columns.
    if (std::string(f.type) == "csv")
        EXPECT_NE(back.output().find("\"BRISBANE, \"\"PM\"\"\""), std::string::npos) << back.output();
}

INSTANTIATE_TEST_SUITE_P(Forms, RoundTrip, ::testing::ValuesIn(kForms),
                         [](const ::testing::TestParamInfo<Form>& info) { return std::string(info.param.name); });

// Man, RES and cadastral files are written as the lines they came from:
// transformed and transformed again, the sample files keep their positions.
struct CopiedForm {
    const char* name;
    const char* sample;
    const char* type;
    int coordinate_type, output_zone;
};

class CopiedRoundTrip : public ::testing::TestWithParam<CopiedForm> {};

TEST_P(CopiedRoundTrip, ReadsBackWhatItWrote) {
    const CopiedForm& f = GetParam();
    auto run_once = [&](const std::string& input) {
        FileTranRun run(f.type, f.type);
        run.record.input_datum = 0;
        run.record.output_datum = 0;
        run.record.input_coordinate_type = f.coordinate_type;
        run.record.output_zone = f.output_zone;
        EXPECT_EQ(run.run(input), 1) << run.log();
        EXPECT_EQ(run.log(), "");
        return std::make_pair(run.output(), run.record.points_transformed);
    };
    const auto [first, first_points] = run_once(meltro::test::sample(f.sample));
    const auto [second, second_points] = run_once(first);
    EXPECT_GT(first_points, 0);
    EXPECT_EQ(second_points, first_points);
    // Written from what it wrote, the file is the same, the conversion
    // notes of a cadastral file aside.
    auto without_notes = [](const std::string& text) {
        std::string kept;
        for (const std::string& line : lines_of(text))
            if (line.rfind("* Converted by Meltro", 0) != 0 && line.rfind("* following grid", 0) != 0 &&
                line.rfind("* /", 0) != 0)
                kept += line + "\n";
        return kept;
    };
    EXPECT_EQ(without_notes(second), without_notes(first));
}

INSTANTIATE_TEST_SUITE_P(
    Samples, CopiedRoundTrip,
    ::testing::Values(CopiedForm{"Man", "control_marks_agd66.man", "man", 0, 0},
                      CopiedForm{"GeographicRes", "adjustment_agd66_geographic.res", "res", 0, 0},
                      CopiedForm{"MapGridRes", "adjustment_amg66_zone56.res", "res", 1, 56},
                      CopiedForm{"GeographicKif", "cadastre_agd66_geographic.kif", "kif", 0, 0}),
    [](const ::testing::TestParamInfo<CopiedForm>& info) { return std::string(info.param.name); });

// Lines that only begin like the engine's header are records as usual: a
// banner alone is no header.
TEST(OutputHeader, ThatIsNotWholeIsNoHeader) {
    FileTranRun out("csv", "csv");
    out.record.output_datum = 0;
    ASSERT_EQ(out.run("PM1,-27.5,153.25\n", 1), 1);
    const std::vector<std::string> header = lines_of(out.output());
    ASSERT_GE(header.size(), 12u);
    FileTranRun back("csv", "csv");
    back.record.output_datum = 0;
    ASSERT_EQ(back.run(header[0] + "\n" + header[1] + "\n" + header[2] + "\nPM1,-27.5,153.25\n"), 1);
    EXPECT_EQ(back.record.points_transformed, 1);
    // The banner and the date line fail and are logged; the empty line
    // between them is a blank line.
    EXPECT_NE(back.log().find(header[0]), std::string::npos) << back.log();
    EXPECT_NE(back.log().find(header[2]), std::string::npos) << back.log();
}

}  // namespace
