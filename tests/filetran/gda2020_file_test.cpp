// Points files to and from GDA2020 (datum 2) through MELTRO_FileTran.
//
// The expected GDA2020 coordinates are the test's own: the published
// GDA94 to GDA2020 similarity applied with the Cartesian conversions,
// rotation matrix and Transverse Mercator of gda2020_reference.cpp.  The
// AGD to GDA94 leg is the distortion grid's, taken point by point from
// MELTRO_PointTran; outside the grid the test applies the 7-parameter set
// itself.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "file_tran_run.h"
#include "gda2020_reference.h"
#include "meltro_gda2020.h"
#include "support/synthetic_grid.h"

namespace {

namespace ref = meltro::test::reference;
using meltro::test::FileTranRun;
using meltro::test::lines_of;

// Decimal degrees printed with 12 decimals, and read back, are 1e-12
// apart; 1e-9 degrees is about 0.1 mm.
constexpr double kDegrees = 1e-9;
// Map grid values are printed to the millimetre: 1 mm and the half
// millimetre of the printing.
constexpr double kMetres = 0.0015;

// A test's name from a text: letters and digits kept, the rest "_".
std::string test_name(std::string text) {
    for (char& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return text;
}

// A mark on AGD66, in decimal degrees.
struct Mark {
    const char* id;
    double latitude, longitude;
    bool inside_grid;
};

const Mark kMarks[] = {
    {"BRISBANE", -27.4709722, 153.0250694, true},
    {"SYDNEY", -33.8568, 151.2153, true},
    {"ALICE", -23.698, 133.8807, true},
    {"PERTH", -31.9505, 115.8605, true},
    {"DARWIN", -12.4634, 130.8456, true},
    {"HOBART", -42.8821, 147.3272, true},       // in a nested sub-grid
    {"LAUNCESTON", -41.4332, 147.1441, true},   // Tasmania's own sub-grid
    {"NORTHEDGE", -9.0500, 142.5000, true},     // 0.05 degrees inside the north limit
    {"WESTEDGE", -30.0000, 109.2800, true},     // 0.05 degrees inside AGD's west limit
    {"SOUTHEDGE", -47.1500, 150.0000, true},    // 0.05 degrees inside AGD's south limit
    {"SHAREDLIM", -27.0000, 152.5000, true},    // on the limit two sub-grids share
    {"CORALSEA", -20.0000, 162.0000, false},    // outside: the 7-parameter set
};

std::string grid_path() { return meltro::test::shared_grid("A66_National_13_09_01.gsb"); }

// The accuracies of a mark as the CSV writer prints them: the AGD grid's
// where it has them, none for the 7-parameter set.
std::string csv_accuracies(const Mark& m);

// GDA94 of an AGD66 mark: the grid, or the run's 7-parameter set as stated.
ref::Geographic gda94_of(const Mark& m) {
    if (!m.inside_grid) {
        const auto& p = meltro::test::kNationalAgd66;
        return ref::through({p.dx, p.dy, p.dz, p.rx, p.ry, p.rz, p.scale}, {m.latitude, m.longitude},
                            ref::kAustralianNationalSpheroid, ref::kGrs80);
    }
    TransformPoint p{m.latitude, m.longitude, 0.0, 0.0, 0.0, MELTRO_AGD, 0};
    MELTRO_PointTran(grid_path().c_str(), "gsb", &p);
    EXPECT_EQ(p.status, ST_OK) << m.id;
    return {p.coordinate1, p.coordinate2};
}

// AGD66 of a GDA94 position: the grid in reverse, or the negated set.
ref::Geographic agd66_of(ref::Geographic gda94, bool inside_grid) {
    if (!inside_grid) {
        const auto& p = meltro::test::kNationalAgd66;
        return ref::through({-p.dx, -p.dy, -p.dz, -p.rx, -p.ry, -p.rz, -p.scale}, gda94, ref::kGrs80,
                            ref::kAustralianNationalSpheroid);
    }
    TransformPoint p{gda94.latitude, gda94.longitude, 0.0, 0.0, 0.0, MELTRO_GDA94, 0};
    MELTRO_PointTran(grid_path().c_str(), "gsb", &p);
    EXPECT_EQ(p.status, ST_OK);
    return {p.coordinate1, p.coordinate2};
}

std::string format(const char* format, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

std::string csv_line(const std::string& id, ref::Geographic g) {
    return format("%s,%.12f,%.12f,stn,0,LBL,control mark\n", id.c_str(), g.latitude, g.longitude);
}

std::string csv_accuracies(const Mark& m) {
    if (!m.inside_grid) return "    -- ,    --";
    TransformPoint p{m.latitude, m.longitude, 0.0, 0.0, 0.0, MELTRO_AGD, 0};
    MELTRO_PointTran(grid_path().c_str(), "gsb", &p);
    if (p.latitude_accuracy == -1000.0 || p.longitude_accuracy == -1000.0) return "    -- ,    --";
    return format("%7.2lf,%7.2lf", p.latitude_accuracy, p.longitude_accuracy);
}

std::vector<std::string> fields_of(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return fields;
        start = comma + 1;
    }
}

double number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// A position as the engine reads it back from a CSV line this test wrote.
ref::Geographic as_printed(const ref::Geographic& g) {
    const std::vector<std::string> fields = fields_of(csv_line("X", g));
    return {number(fields[1]), number(fields[2])};
}

// The output lines of a CSV run, one per mark.
std::vector<std::vector<std::string>> csv_records(const FileTranRun& run) {
    std::vector<std::vector<std::string>> records;
    for (const std::string& line : lines_of(run.output())) records.push_back(fields_of(line));
    return records;
}

// A CSV run from `from` to `to` with geographic decimal degrees in and out.
struct CsvRun : FileTranRun {
    CsvRun(int from, int to, int output_zone = 0) : FileTranRun("csv", "csv") {
        record.input_datum = from;
        record.output_datum = to;
        record.output_zone = output_zone;
    }
};

TEST(Gda2020Files, AgdToGda2020AgreesWithTheIndependentValues) {
    CsvRun run(MELTRO_AGD, MELTRO_GDA2020);
    std::string input;
    for (const Mark& m : kMarks) input += csv_line(m.id, {m.latitude, m.longitude});
    ASSERT_EQ(run.run(input), 1);

    const auto records = csv_records(run);
    ASSERT_EQ(records.size(), std::size(kMarks));
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Mark& m = kMarks[i];
        const ref::Geographic expected = ref::gda94_to_gda2020(gda94_of(m));
        EXPECT_NEAR(number(records[i][1]), expected.latitude, kDegrees) << m.id;
        EXPECT_NEAR(number(records[i][2]), expected.longitude, kDegrees) << m.id;
        EXPECT_EQ(records[i][5], "G20 ") << m.id;
        // The accuracies are the AGD grid's; the fall-back has none.
        EXPECT_EQ(records[i][7] + "," + records[i][8], csv_accuracies(m)) << m.id;
    }
    EXPECT_EQ(run.record.points_read, 12);
    EXPECT_EQ(run.record.points_transformed, 12);
    EXPECT_EQ(run.record.points_transformed_grid, 11);
    EXPECT_EQ(run.record.status, ST_OUTSIDE_GRID);
    EXPECT_NE(run.log().find("NOTE: A 7-Parameter transformation has been performed.\n\n"), std::string::npos);
}

TEST(Gda2020Files, AgdToMga2020AgreesWithTheIndependentValuesInEachZone) {
    CsvRun run(MELTRO_AGD, MELTRO_GDA2020, 1);  // each point in its own zone
    std::string input;
    for (const Mark& m : kMarks) input += csv_line(m.id, {m.latitude, m.longitude});
    ASSERT_EQ(run.run(input), 1);

    const auto records = csv_records(run);
    ASSERT_EQ(records.size(), std::size(kMarks));
    for (std::size_t i = 0; i < records.size(); ++i) {
        const ref::Geographic g = ref::gda94_to_gda2020(gda94_of(kMarks[i]));
        const ref::GridPosition expected = ref::to_map_grid(g, ref::zone_of(g.longitude));
        EXPECT_NEAR(number(records[i][1]), expected.easting, kMetres) << kMarks[i].id;
        EXPECT_NEAR(number(records[i][2]), expected.northing, kMetres) << kMarks[i].id;
        EXPECT_EQ(number(records[i][4]), expected.zone) << kMarks[i].id;
    }
}

TEST(Gda2020Files, AForcedZoneProjectsAboutItsOwnCentralMeridian) {
    // 150.2 E lies in zone 56; zone 55's central meridian is 3.2 degrees away.
    const Mark m{"FORCED", -33.0, 150.2, true};
    CsvRun run(MELTRO_AGD, MELTRO_GDA2020, 55);
    ASSERT_EQ(run.run(csv_line(m.id, {m.latitude, m.longitude})), 1);
    const auto records = csv_records(run);
    ASSERT_EQ(records.size(), 1u);
    const ref::GridPosition expected = ref::to_map_grid(ref::gda94_to_gda2020(gda94_of(m)), 55);
    EXPECT_NEAR(number(records[0][1]), expected.easting, kMetres);
    EXPECT_NEAR(number(records[0][2]), expected.northing, kMetres);
    EXPECT_EQ(number(records[0][4]), 55);
}

TEST(Gda2020Files, Gda2020ToAgdAgreesWithTheIndependentValues) {
    CsvRun run(MELTRO_GDA2020, MELTRO_AGD);
    std::vector<ref::Geographic> given;
    std::string input;
    for (const Mark& m : kMarks) {
        given.push_back(ref::gda94_to_gda2020(gda94_of(m)));
        input += csv_line(m.id, given.back());
    }
    ASSERT_EQ(run.run(input), 1);

    const auto records = csv_records(run);
    ASSERT_EQ(records.size(), std::size(kMarks));
    for (std::size_t i = 0; i < records.size(); ++i) {
        const ref::Geographic read = as_printed(given[i]);
        const ref::Geographic expected = agd66_of(ref::gda2020_to_gda94(read), kMarks[i].inside_grid);
        EXPECT_NEAR(number(records[i][1]), expected.latitude, kDegrees) << kMarks[i].id;
        EXPECT_NEAR(number(records[i][2]), expected.longitude, kDegrees) << kMarks[i].id;
        EXPECT_EQ(records[i][5], "AGD ") << kMarks[i].id;
    }
    EXPECT_EQ(run.record.points_transformed_grid, 11);
}

// GDA94 and GDA2020: the similarity alone, both ways, with no accuracies;
// every point counts as transformed (there is no grid to miss).
TEST(Gda2020Files, Gda94AndGda2020AreTheSimilarityBothWays) {
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "GDA94 to GDA2020" : "GDA2020 to GDA94");
        CsvRun run(forward ? MELTRO_GDA94 : MELTRO_GDA2020, forward ? MELTRO_GDA2020 : MELTRO_GDA94);
        std::vector<ref::Geographic> given;
        std::string input;
        for (const Mark& m : kMarks) {
            given.push_back(gda94_of(m));
            input += csv_line(m.id, given.back());
        }
        ASSERT_EQ(run.run(input), 1);
        const auto records = csv_records(run);
        ASSERT_EQ(records.size(), std::size(kMarks));
        for (std::size_t i = 0; i < records.size(); ++i) {
            const ref::Geographic read = as_printed(given[i]);
            const ref::Geographic expected = forward ? ref::gda94_to_gda2020(read) : ref::gda2020_to_gda94(read);
            EXPECT_NEAR(number(records[i][1]), expected.latitude, kDegrees) << kMarks[i].id;
            EXPECT_NEAR(number(records[i][2]), expected.longitude, kDegrees) << kMarks[i].id;
            EXPECT_EQ(records[i][5], forward ? "G20 " : "G94 ");
            EXPECT_EQ(records[i][7], "    -- ");
        }
        // Every point ends with status 0 and counts as transformed with the
        // grid, as the points of a run without a change of datum do.
        EXPECT_EQ(run.record.points_transformed_grid, 12);
        EXPECT_EQ(run.record.status, ST_OK);
        EXPECT_EQ(run.log(), "");
    }
}

// The file engine's step and the programs' step for a typed point
// (meltro_gda2020.h) give the same numbers, to the last bit printed.
TEST(Gda2020Files, AFileAndATypedPointGiveTheSameNumbers) {
    CsvRun run(MELTRO_GDA94, MELTRO_GDA2020);
    const ref::Geographic g{-35.2809, 149.13};
    ASSERT_EQ(run.run(csv_line("CANBERRA", g)), 1);
    TransformPoint p{g.latitude, g.longitude, 0.0, -1000.0, -1000.0, MELTRO_GDA94, 0};
    meltro_gda94_to_gda2020(&p);
    const auto records = csv_records(run);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0][1], format("%16.12f", p.coordinate1));
    EXPECT_EQ(records[0][2], format("%16.12f", p.coordinate2));
}

// Every input form reaches the same pipeline: separated degrees, minutes
// and seconds and packed d.mmss in a formatted text file, decimal minutes
// and map grid coordinates in a CSV one.
TEST(Gda2020Files, EveryInputFormReachesGda2020) {
    const Mark& m = kMarks[1];  // SYDNEY
    const ref::Geographic expected = ref::gda94_to_gda2020(gda94_of(m));
    auto dms = [](double v) {
        const double a = std::fabs(v);
        const int d = static_cast<int>(a);
        const int minutes = static_cast<int>((a - d) * 60.0);
        const double s = (a - d - minutes / 60.0) * 3600.0;
        return std::tuple{v < 0 ? -d : d, minutes, s};
    };
    const auto [lat_d, lat_m, lat_s] = dms(m.latitude);
    const auto [lon_d, lon_m, lon_s] = dms(m.longitude);
    // The seconds as printed; the expected value is worked from the print.
    const double lat_printed = -(std::abs(lat_d) + lat_m / 60.0 + number(format("%.6f", lat_s)) / 3600.0);
    const double lon_printed = lon_d + lon_m / 60.0 + number(format("%.6f", lon_s)) / 3600.0;
    const ref::Geographic from_print =
        ref::gda94_to_gda2020(gda94_of(Mark{"PRINTED", lat_printed, lon_printed, true}));

    auto text_line = [](const std::string& first, const std::string& second) {
        std::string line(85, ' ');
        line.replace(0, 6, "SYDNEY");
        line.replace(11, first.size(), first);
        line.replace(27, second.size(), second);
        return line + "\n";
    };
    struct Form {
        const char* name;
        bool csv;
        int hp, angle_format;
        std::string line;
        ref::Geographic expected;
    };
    const std::vector<Form> forms{
        {"separated DMS", false, 0, 0,
         text_line(format("%d %d %.6f", lat_d, lat_m, lat_s), format("%d %d %.6f", lon_d, lon_m, lon_s)), from_print},
        {"packed DMS", false, 1, 0,
         text_line(format("%.12f", lat_d - lat_m / 100.0 - number(format("%.6f", lat_s)) / 10000.0),
                   format("%.12f", lon_d + lon_m / 100.0 + number(format("%.6f", lon_s)) / 10000.0)),
         from_print},
        {"separated DMin", true, 0, 1,
         format("SYDNEY,%d,%.12f,%d,%.12f,stn,0,AGD,mark\n", lat_d, lat_m + lat_s / 60.0, lon_d, lon_m + lon_s / 60.0),
         expected},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.name);
        FileTranRun run(f.csv ? "csv" : "txt", "txt");
        run.record.output_datum = MELTRO_GDA2020;
        run.record.input_hp = f.hp;
        run.record.input_angle_format = f.angle_format;
        ASSERT_EQ(run.run(f.line), 1);
        ASSERT_EQ(run.record.points_transformed_grid, 1) << run.log();
        const std::string out = run.output();
        // Columns 12-27 and 28-43, nine decimals; the label in 56-59.
        EXPECT_NEAR(number(out.substr(11, 16)), f.expected.latitude, kDegrees);
        EXPECT_NEAR(number(out.substr(27, 16)), f.expected.longitude, kDegrees);
        EXPECT_EQ(out.substr(55, 4), " G20");
    }

    // MGA2020 in, with its zone: back to AGD66 through GDA94.
    const ref::GridPosition grid = ref::to_map_grid(expected, ref::zone_of(expected.longitude));
    CsvRun run(MELTRO_GDA2020, MELTRO_AGD);
    run.record.input_coordinate_type = 1;
    ASSERT_EQ(run.run(format("SYDNEY,%.4f,%.4f,stn,%d,MGA,mark\n", grid.easting, grid.northing, grid.zone)), 1);
    const auto records = csv_records(run);
    ASSERT_EQ(records.size(), 1u);
    // The library's inverse projection stands between: 1e-8 degrees (1 mm).
    EXPECT_NEAR(number(records[0][1]), m.latitude, 1e-8);
    EXPECT_NEAR(number(records[0][2]), m.longitude, 1e-8);
}

TEST(Gda2020Files, AgdToGda2020AndBackReturnsInsideTheGrid) {
    CsvRun to(MELTRO_AGD, MELTRO_GDA2020);
    std::string input;
    for (const Mark& m : kMarks)
        if (m.inside_grid) input += csv_line(m.id, {m.latitude, m.longitude});
    ASSERT_EQ(to.run(input), 1);

    std::string back_input;
    for (const auto& r : csv_records(to)) back_input += r[0] + "," + r[1] + "," + r[2] + ",stn,0,G20,mark\n";
    CsvRun back(MELTRO_GDA2020, MELTRO_AGD);
    ASSERT_EQ(back.run(back_input), 1);
    const auto records = csv_records(back);
    std::size_t i = 0;
    for (const Mark& m : kMarks) {
        if (!m.inside_grid) continue;
        ASSERT_LT(i, records.size());
        EXPECT_NEAR(number(records[i][1]), m.latitude, kDegrees) << m.id;
        EXPECT_NEAR(number(records[i][2]), m.longitude, kDegrees) << m.id;
        ++i;
    }
    EXPECT_EQ(i, records.size());
}

// ---------------------------------------------------------------------------
// The samples of the cadastral, man and RES formats, to GDA2020 and back.

struct Sample {
    const char* file;
    const char* type;
    int datum;
    int coordinate_type;  // 1 map grid
    int zone;             // output zone (0 geographic)
    const char* gda2020_label;
    // Metres: the printing's, except where a man record carries its mark to
    // 0.0001" (3 mm) and works its easting and northing out from that.
    double metres = kMetres;
};

const Sample kSamples[] = {
    {"cadastre_agd66_geographic.kif", "kif", MELTRO_AGD, 0, 0, "   GDA20   "},
    {"cadastre_amg66_zone56.kif", "kif", MELTRO_AGD, 1, 56, "   MGA20 56"},
    {"cadastre_mga94_zone55.kif", "kif", MELTRO_GDA94, 1, 55, "   MGA20 55"},
    {"control_marks_agd66.man", "man", MELTRO_AGD, 0, 0, ",GDA2020 ", 0.0035},
    {"control_marks_gda94.man", "man", MELTRO_GDA94, 0, 0, ",GDA2020 ", 0.0035},
    {"adjustment_agd66_geographic.res", "res", MELTRO_AGD, 0, 0, "S27"},
    {"adjustment_amg66_zone56.res", "res", MELTRO_AGD, 1, 56, "A56"},
    {"adjustment_gda94_geographic.res", "res", MELTRO_GDA94, 0, 0, "S33"},
    {"adjustment_mga94_zone56.res", "res", MELTRO_GDA94, 1, 56, "A56"},
};

void PrintTo(const Sample& s, std::ostream* os) { *os << s.file; }

std::string transformed(const Sample& s, const std::string& input, int from, int to, FileTranRun& run) {
    run.record.input_datum = from;
    run.record.output_datum = to;
    run.record.input_coordinate_type = s.coordinate_type;
    run.record.output_zone = s.zone;
    EXPECT_EQ(run.run(input), 1) << run.log();
    EXPECT_EQ(run.log(), "");
    return run.output();
}

// A line cut into numbers and the text between them.
struct Tokens {
    std::vector<std::string> texts;
    std::vector<std::string> numbers;
};

Tokens tokens_of(const std::string& line) {
    Tokens t;
    std::string text;
    std::size_t i = 0;
    while (i < line.size()) {
        const bool starts_number = std::isdigit(static_cast<unsigned char>(line[i])) ||
                                   ((line[i] == '-' || line[i] == '.') && i + 1 < line.size() &&
                                    std::isdigit(static_cast<unsigned char>(line[i + 1])));
        if (!starts_number) {
            text += line[i++];
            continue;
        }
        std::size_t end = i + 1;
        while (end < line.size() && (std::isdigit(static_cast<unsigned char>(line[end])) || line[end] == '.')) ++end;
        t.texts.push_back(text);
        text.clear();
        t.numbers.push_back(line.substr(i, end - i));
        i = end;
    }
    t.texts.push_back(text);
    return t;
}

// Half a unit in the last printed place, twice over (two printings) and a
// little for the trip; numbers printed to the millimetre as the sample says.
double tolerance_of(const std::string& number, const Sample& s) {
    const std::size_t dot = number.find('.');
    const int decimals = dot == std::string::npos ? 0 : static_cast<int>(number.size() - dot - 1);
    return decimals == 3 ? s.metres : 1.5 * std::pow(10.0, -decimals);
}

// The lines of a KIF output without the notes of its conversions.
std::vector<std::string> without_conversion_notes(const std::string& output) {
    std::vector<std::string> kept;
    bool grid_line_follows = false;
    for (const std::string& line : lines_of(output)) {
        if (grid_line_follows) {
            grid_line_follows = false;
            continue;
        }
        if (line.rfind("* Converted by Meltro", 0) == 0) continue;
        if (line == "* following grid:") {
            grid_line_follows = true;
            continue;
        }
        kept.push_back(line);
    }
    return kept;
}

class Gda2020Sample : public testing::TestWithParam<Sample> {};

// Each sample to GDA2020 and back equals the sample written on its own
// datum, number for number to the printed resolution; the GDA2020 file
// names its datum and lies the GDA94 to GDA2020 shift (1.4 to 1.9 m)
// away.
TEST_P(Gda2020Sample, GoesToGda2020AndBack) {
    const Sample& s = GetParam();
    const std::string input = meltro::test::sample(s.file);
    FileTranRun kept_run(s.type, s.type), to_run(s.type, s.type), back_run(s.type, s.type);
    const std::string kept = transformed(s, input, s.datum, s.datum, kept_run);
    const std::string gda2020 = transformed(s, input, s.datum, MELTRO_GDA2020, to_run);
    const std::string back = transformed(s, gda2020, MELTRO_GDA2020, s.datum, back_run);
    EXPECT_NE(gda2020.find(s.gda2020_label), std::string::npos) << gda2020;
    EXPECT_EQ(to_run.record.points_transformed, kept_run.record.points_transformed);
    EXPECT_EQ(back_run.record.points_transformed_grid, kept_run.record.points_transformed);

    const std::vector<std::string> expected = without_conversion_notes(kept);
    const std::vector<std::string> returned = without_conversion_notes(back);
    ASSERT_EQ(returned.size(), expected.size()) << back;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Tokens e = tokens_of(expected[i]), r = tokens_of(returned[i]);
        EXPECT_EQ(r.texts, e.texts) << "line " << i + 1 << "\n" << returned[i] << "\n" << expected[i];
        if (r.numbers.size() != e.numbers.size()) continue;
        for (std::size_t n = 0; n < e.numbers.size(); ++n)
            EXPECT_NEAR(number(r.numbers[n]), number(e.numbers[n]), tolerance_of(e.numbers[n], s))
                << "line " << i + 1 << "\n" << returned[i] << "\n" << expected[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, Gda2020Sample, testing::ValuesIn(kSamples),
                         [](const testing::TestParamInfo<Sample>& info) { return test_name(info.param.file); });

// The GDA2020 positions of a map grid sample lie 1.4 to 1.9 m from the
// GDA94 ones: the step was applied, once.
TEST(Gda2020Files, TheStepMovesASampleByTheGda2020Shift) {
    const Sample s = kSamples[8];  // adjustment_mga94_zone56.res
    const std::string input = meltro::test::sample(s.file);
    FileTranRun kept_run("res", "csv"), to_run("res", "csv");
    const auto kept = lines_of(transformed(s, input, MELTRO_GDA94, MELTRO_GDA94, kept_run));
    const auto moved = lines_of(transformed(s, input, MELTRO_GDA94, MELTRO_GDA2020, to_run));
    ASSERT_EQ(kept.size(), 3u);
    ASSERT_EQ(moved.size(), 3u);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const auto a = fields_of(kept[i]), b = fields_of(moved[i]);
        const double shift = std::hypot(number(b[1]) - number(a[1]), number(b[2]) - number(a[2]));
        EXPECT_GT(shift, 1.4) << moved[i];
        EXPECT_LT(shift, 1.9) << moved[i];
    }
}

// ---------------------------------------------------------------------------
// Labels.

struct LabelCase {
    const char* name;
    const char* input_type;
    const char* output_type;
    int from, to;
    bool input_grid;
    int output_zone;
    std::string input;
    std::vector<std::string> texts;  // each found in the output
};

void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

const std::string kBrisbaneCsv = "BRISBANE,-27.4709722,153.0250694,stn,0,AGD,mark\n";

class Gda2020Label : public testing::TestWithParam<LabelCase> {};

TEST_P(Gda2020Label, NamesGda2020AndMga2020) {
    const LabelCase& c = GetParam();
    FileTranRun run(c.input_type, c.output_type);
    run.record.input_datum = c.from;
    run.record.output_datum = c.to;
    run.record.output_zone = c.output_zone;
    run.record.input_coordinate_type = c.input_grid ? 1 : 0;
    ASSERT_EQ(run.run(c.input, 1), 1) << run.log();
    const std::string out = run.output();
    for (const std::string& text : c.texts) EXPECT_NE(out.find(text), std::string::npos) << text << " in\n" << out;
    if (c.from == MELTRO_GDA94 || c.to == MELTRO_GDA94) return;
    EXPECT_EQ(out.find("GDA94"), std::string::npos) << out;
    EXPECT_EQ(out.find("MGA94"), std::string::npos) << out;
    EXPECT_EQ(out.find("MGA 94"), std::string::npos) << out;
}

std::string sample_text(const char* name) { return meltro::test::sample(name); }

INSTANTIATE_TEST_SUITE_P(
    Outputs, Gda2020Label,
    testing::Values(
        LabelCase{"csv geographic", "csv", "csv", 0, 2, false, 0, kBrisbaneCsv,
                  {",G20 ,", "\tCoordinates:    Geographic coordinates (AGD66/84)\n",
                   "\tCoordinates:    Geographic coordinates (GDA2020)\n"}},
        LabelCase{"text map grid", "csv", "txt", 0, 2, false, 56, kBrisbaneCsv,
                  {" 56 G20", "\tCoordinates:    Map Grid of Australia (MGA2020)\n"}},
        LabelCase{"csv grid in", "csv", "csv", 2, 0, true, 0, "BRISBANE,502483.218,6961381.470,stn,56,MGA,mark\n",
                  {"\tCoordinates:    Map Grid of Australia (MGA 2020)\n", ",AGD ,"}},
        LabelCase{"text from GDA2020", "csv", "txt", 2, 1, false, 0, kBrisbaneCsv,
                  {"\tCoordinates:    Geographic coordinates (GDA2020)\n", " G94"}},
        LabelCase{"kif map grid", "kif", "kif", 0, 2, true, 56, sample_text("cadastre_amg66_zone56.kif"),
                  {"  DATA IN MGA ON GDA20        EXTRACT 000417\n", "   MGA20 56", "from AMG84 to MGA20 using the\n"}},
        LabelCase{"kif geographic", "kif", "kif", 0, 2, false, 0, sample_text("cadastre_agd66_geographic.kif"),
                  {"  DATA IN GDA ON GDA20        ", "   GDA20   ", "from AGD84 to GDA20 using the\n"}},
        LabelCase{"man", "man", "man", 0, 2, false, 0, sample_text("control_marks_agd66.man"), {",    56,GDA2020 "}},
        LabelCase{"res map grid", "res", "res", 0, 2, false, 56, sample_text("adjustment_agd66_geographic.res"), {"A56"}}),
    [](const testing::TestParamInfo<LabelCase>& info) { return test_name(info.param.name); });

// A KIF file labelled GDA2020 is read for a caller who says GDA94, and one
// labelled GDA94 for a caller who says GDA2020: labels are not the datum.
TEST(Gda2020Files, AKifLabelOfEitherGdaIsTheCallersDatum) {
    const Sample s = kSamples[2];  // cadastre_mga94_zone55.kif
    const std::string input = meltro::test::sample(s.file);
    FileTranRun to_run("kif", "kif"), read_as_gda94("kif", "kif"), read_as_gda2020("kif", "kif"),
        read_as_agd("kif", "kif");
    const std::string gda2020 = transformed(s, input, MELTRO_GDA94, MELTRO_GDA2020, to_run);
    // The step alone names no grid.
    EXPECT_NE(gda2020.find("from MGA94 to MGA20\n"), std::string::npos) << gda2020;
    EXPECT_EQ(gda2020.find("following grid"), std::string::npos) << gda2020;

    transformed(s, gda2020, MELTRO_GDA94, MELTRO_GDA94, read_as_gda94);
    EXPECT_EQ(read_as_gda94.record.status, ST_OK);
    transformed(s, input, MELTRO_GDA2020, MELTRO_GDA2020, read_as_gda2020);
    EXPECT_EQ(read_as_gda2020.record.status, ST_OK);

    read_as_agd.record.input_datum = MELTRO_AGD;
    read_as_agd.record.output_datum = MELTRO_GDA2020;
    read_as_agd.record.input_coordinate_type = 1;
    read_as_agd.record.output_zone = 55;
    EXPECT_EQ(read_as_agd.run(gda2020), 0);
    EXPECT_EQ(read_as_agd.record.status, ST_KIF_MISMATCH);
}

// ---------------------------------------------------------------------------
// Runs without a grid, and datums the engine does not know.

TEST(Gda2020Files, AStepAloneRunNeedsNoGridAndLeavesNoneOpen) {
    for (const char* no_grid : {"", "no_grid_specified"}) {
        SCOPED_TRACE(no_grid);
        CsvRun run(MELTRO_GDA94, MELTRO_GDA2020);
        run.grid = no_grid;
        ASSERT_EQ(run.run(kBrisbaneCsv), 1) << run.log();
        const auto records = csv_records(run);
        ASSERT_EQ(records.size(), 1u);
        const ref::Geographic expected = ref::gda94_to_gda2020({-27.4709722, 153.0250694});
        EXPECT_NEAR(number(records[0][1]), expected.latitude, kDegrees);
        TransformPoint p{-27.0, 153.0, 0.0, 0.0, 0.0, MELTRO_AGD, 0};
        MELTRO_BiLinearTransformation(&p);
        EXPECT_EQ(p.status, ST_NO_GRID);
    }
    // A run that needs the AGD grid still needs it.
    CsvRun run(MELTRO_AGD, MELTRO_GDA2020);
    run.grid = "";
    EXPECT_EQ(run.run(kBrisbaneCsv), 0);
    EXPECT_EQ(run.record.status, ST_GRID_NOT_OPENED);
}

TEST(Gda2020Files, ADatumOtherThanZeroToTwoIsRefusedBeforeAnyFileIsTouched) {
    struct Refused {
        int from, to, status;
    };
    for (const Refused r : {Refused{3, 1, ST_INPUT_TYPE}, Refused{-1, 2, ST_INPUT_TYPE}, Refused{0, 3, ST_OUTPUT_TYPE},
                            Refused{2, 1000, ST_OUTPUT_TYPE}}) {
        SCOPED_TRACE(testing::Message() << r.from << " to " << r.to);
        CsvRun run(r.from, r.to);
        meltro::test::write_file(run.output_path(), "kept\n");
        EXPECT_EQ(run.run(kBrisbaneCsv), 0);
        EXPECT_EQ(run.record.status, r.status);
        EXPECT_EQ(run.output(), "kept\n");
        EXPECT_FALSE(std::filesystem::exists(run.log_path()));
    }
}

// ---------------------------------------------------------------------------
// A GDA94 to GDA2020 grid given as the run's grid.

// Over 27 to 28 S and 152 to 154 E: every node shifts the latitude by
// +0.05" and the longitude by +0.06" (east; -0.06" in the grid's positive
// west), with accuracies.
std::string gda2020_grid(const meltro::test::TempDir& folder) {
    meltro::test::SyntheticGrid grid;
    grid.version = "GDA2020T";
    grid.system_f = "GDA94";
    grid.system_t = "GDA2020";
    grid.major_f = grid.major_t = 6378137.0;
    grid.minor_f = grid.minor_t = 6356752.314140356;
    meltro::test::SyntheticSubGrid s =
        meltro::test::sub_grid("BRISBANE", -28.0 * 3600, -27.0 * 3600, -154.0 * 3600, -152.0 * 3600, 1800.0);
    s.node = [](int, int) { return meltro::test::NodeValues{0.05f, -0.06f, 0.002f, 0.003f}; };
    grid.sub_grids.push_back(s);
    const std::string path = folder.file("gda94_to_gda2020.gsb");
    meltro::test::write_file(path, meltro::test::ntv2_binary(grid));
    return path;
}

// The node shifts as the grid holds them (float), in degrees.
const double kLatitudeShift = static_cast<double>(0.05f) / 3600.0;
const double kLongitudeShift = static_cast<double>(0.06f) / 3600.0;

TEST(Gda2020Files, ASecondGridReplacesTheSimilarityWhereItCoversThePoint) {
    const ref::Geographic inside{-27.5, 153.0}, outside{-33.8568, 151.2153};
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "GDA94 to GDA2020" : "GDA2020 to GDA94");
        CsvRun run(forward ? MELTRO_GDA94 : MELTRO_GDA2020, forward ? MELTRO_GDA2020 : MELTRO_GDA94);
        run.grid = gda2020_grid(run.folder);
        ASSERT_EQ(run.run(csv_line("INSIDE", inside) + csv_line("OUTSIDE", outside)), 1);
        const auto records = csv_records(run);
        ASSERT_EQ(records.size(), 2u);
        const double sign = forward ? 1.0 : -1.0;
        EXPECT_NEAR(number(records[0][1]), inside.latitude + sign * kLatitudeShift, 1e-11);
        EXPECT_NEAR(number(records[0][2]), inside.longitude + sign * kLongitudeShift, 1e-11);
        EXPECT_NE(records[0][7], "    -- ");  // the grid's accuracies
        const ref::Geographic expected = forward ? ref::gda94_to_gda2020(outside) : ref::gda2020_to_gda94(outside);
        EXPECT_NEAR(number(records[1][1]), expected.latitude, kDegrees);
        EXPECT_NEAR(number(records[1][2]), expected.longitude, kDegrees);
        EXPECT_EQ(records[1][7], "    -- ");
        // Outside the grid the similarity stands in, as the 7-parameter set
        // does for the AGD grid: reported, and not counted as the grid's.
        EXPECT_EQ(run.record.points_transformed, 2);
        EXPECT_EQ(run.record.points_transformed_grid, 1);
        EXPECT_NE(run.log().find("The point lies outside the extents of the distortion grid:\n>>    OUTSIDE,"),
                  std::string::npos)
            << run.log();
    }
}

// A man file through the second grid: the grid alone, as the AGD grid is
// for such files; a mark outside it is not transformed.
TEST(Gda2020Files, ASecondGridAloneTransformsAManFile) {
    FileTranRun run("man", "csv");
    run.record.input_datum = MELTRO_GDA94;
    run.record.output_datum = MELTRO_GDA2020;
    run.grid = gda2020_grid(run.folder);
    std::string fields;
    for (int i = 1; i <= 36; ++i) fields += "F" + std::to_string(i) + ",";
    const std::string inside = "INSIDE" + fields.substr(2) + "27 30 0,153 0 0,1,2,3,GDA94,REST\n";
    const std::string outside = "OUTSDE" + fields.substr(2) + "33 51 24.48,151 12 55.08,1,2,3,GDA94,REST\n";
    ASSERT_EQ(run.run(inside + outside), 1);
    const auto records = csv_records(run);
    ASSERT_EQ(records.size(), 1u) << run.output();
    EXPECT_NEAR(number(records[0][1]), -27.5 + kLatitudeShift, 1e-11);
    EXPECT_NEAR(number(records[0][2]), 153.0 + kLongitudeShift, 1e-11);
    EXPECT_EQ(run.record.points_read, 2);
    EXPECT_EQ(run.record.points_transformed, 1);
    EXPECT_EQ(run.record.status, ST_OUTSIDE_GRID);
}

// An AGD grid given for a run between GDA94 and GDA2020 is not used.
TEST(Gda2020Files, AnAgdGridIsNotUsedBetweenGda94AndGda2020) {
    CsvRun run(MELTRO_GDA94, MELTRO_GDA2020);
    ASSERT_EQ(run.run(kBrisbaneCsv), 1);
    const auto records = csv_records(run);
    ASSERT_EQ(records.size(), 1u);
    const ref::Geographic expected = ref::gda94_to_gda2020({-27.4709722, 153.0250694});
    EXPECT_NEAR(number(records[0][1]), expected.latitude, kDegrees);
    EXPECT_NEAR(number(records[0][2]), expected.longitude, kDegrees);
    EXPECT_EQ(records[0][7], "    -- ");
}

}  // namespace
