// The AGD leg of Compute without a window: through the grid, or, where the
// grid cannot take the point, through the 7-parameter set once the user
// agrees; what it logs and asks, and the warning of a set of another datum.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/parameter_sets.h"
#include "interactive/agd_leg.h"
#include "meltro.h"

namespace brelka {
namespace {

// A grid, a user and a log that only remember what they were given.
struct Scene {
    UserSettings settings = UserSettings::defaults("");
    TypedInput typed;
    int32_t gridAnswer = ST_OK;  // the status interpolation gives
    std::optional<std::string> gridFrom = std::string("AGD84   ");
    bool userAgrees = true;
    int interpolations = 0;
    std::vector<std::string> questions;
    std::string log;
    AgdLeg leg;

    Scene() {
        settings.DistortionGrid = "/grids/national.gsb";
        settings.GridType = "gsb";
        settings.grid_status = ST_OK;
        settings.Current = "AGD84 - GDA94 (National)";
        typed.value1 = -27.5;
        typed.value2 = 153.25;
        typed.zone = 56;
    }

    AgdLegServices services() {
        AgdLegServices s;
        s.interpolate = [this](TransformPoint& p) {
            ++interpolations;
            p.status = gridAnswer;
            if (gridAnswer == ST_OK) p.latitude_accuracy = 0.05;
        };
        s.gridFromSystem = [this] { return gridFrom; };
        s.agree = [this](const std::string& question) {
            questions.push_back(question);
            return userAgrees;
        };
        s.parameters = [this] { return builtInParameters(settings.Current); };
        s.log = [this](const std::string& text) { log += text; };
        return s;
    }

    std::optional<AgdLegWay> carry(TransformPoint& point, int32_t from = MELTRO_AGD) {
        return leg.carry(point, from, settings, typed, services());
    }
};

TransformPoint pointAt(double latitude, double longitude) {
    TransformPoint p{};
    p.coordinate1 = latitude;
    p.coordinate2 = longitude;
    p.status = ST_OK;
    return p;
}

constexpr char kAsk[] = "Do you wish to continue with a 7 Parameter Transformation only  \nusing the ";

TEST(AgdLeg, APointInsideTheGridGoesThroughItAndAsksNothing) {
    Scene scene;
    TransformPoint point = pointAt(-27.5, 153.25);
    const auto way = scene.carry(point);
    ASSERT_TRUE(way);
    EXPECT_EQ(way->text, "Via distortion grid");
    EXPECT_EQ(way->tip, "national.gsb");
    EXPECT_EQ(point.status, ST_OK);
    EXPECT_DOUBLE_EQ(point.latitude_accuracy, 0.05);
    EXPECT_TRUE(scene.questions.empty());
    EXPECT_TRUE(scene.log.empty());
}

// Where the grid cannot take the point, the user is asked; the answer
// decides between the set and no result.
TEST(AgdLeg, WhereTheGridCannotTakeThePointTheUserChooses) {
    struct Case {
        const char* name;
        int32_t gridStatus;   // of the grid in force
        int32_t gridAnswer;   // of the interpolation
        int32_t inputProj;
        bool agrees;
        int32_t statusIfDeclined;  // why the grid could not take the point
        int interpolations;
        std::string questionStart;
        std::string logBeforeAnswer;  // what the log holds whatever the answer
    };
    const std::vector<Case> cases = {
        {"no grid, declined", ST_NO_GRID, ST_OK, 0, false, ST_NO_GRID, 0, "A default grid file has not been selected.\n", ""},
        {"no grid, agreed", ST_NO_GRID, ST_OK, 0, true, ST_NO_GRID, 0, "A default grid file has not been selected.\n", ""},
        {"grid not opened", ST_GRID_NOT_OPENED, ST_OK, 0, true, ST_GRID_NOT_OPENED, 0, "Brelka could not open the specified grid file:\n",
         ""},
        {"outside, geographic", ST_OK, ST_OUTSIDE_GRID, 0, true, ST_OUTSIDE_GRID, 1,
         "The point lies outside the extents of the distortion grid.\n\n",
         "The point lies outside the extents of the distortion grid:\n>>    -27.500000000  153.250000000\n"},
        {"outside, map grid", ST_OK, ST_OUTSIDE_GRID, 1, false, ST_OUTSIDE_GRID, 1,
         "The point lies outside the extents of the distortion grid.\n\n",
         "The point lies outside the extents of the distortion grid:\n>>    -27.500  153.250 56\n"},
        {"outside, obsolete grid", ST_OBSOLETE_GRID, ST_OUTSIDE_GRID, 0, false, ST_OUTSIDE_GRID, 1,
         "The point lies outside the extents of the distortion grid.\n\n",
         "The point lies outside the extents of the distortion grid:\n>>    -27.500000000  153.250000000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.settings.grid_status = c.gridStatus;
        scene.settings.InputProj = c.inputProj;
        scene.gridAnswer = c.gridAnswer;
        scene.userAgrees = c.agrees;
        TransformPoint point = pointAt(-27.5, 153.25);
        const auto way = scene.carry(point);

        EXPECT_EQ(scene.interpolations, c.interpolations);
        ASSERT_EQ(scene.questions.size(), 1u);
        const std::string& question = scene.questions[0];
        EXPECT_EQ(question.substr(0, c.questionStart.size()), c.questionStart);
        EXPECT_NE(question.find(std::string(kAsk) + "AGD84 - GDA94 (National) parameters?"), std::string::npos);
        // The question does not repeat the coordinates the log names.
        EXPECT_EQ(question.find("153.25"), std::string::npos);
        EXPECT_EQ(scene.log.substr(0, c.logBeforeAnswer.size()), c.logBeforeAnswer);
        if (c.agrees) {
            ASSERT_TRUE(way);
            EXPECT_EQ(way->text, "Via 7-parameter set");
            EXPECT_EQ(way->tip, "AGD84 - GDA94 (National)");
            EXPECT_EQ(point.status, ST_OK);
            EXPECT_EQ(scene.log.substr(c.logBeforeAnswer.size()), ">> 7-Parameter Transformation performed.\n\n");
        } else {
            EXPECT_FALSE(way);
            EXPECT_EQ(point.status, c.statusIfDeclined);
            EXPECT_EQ(scene.log, c.logBeforeAnswer);
            EXPECT_DOUBLE_EQ(point.coordinate1, -27.5);
        }
    }
}

// The set moves the point the way the leg goes: AGD to GDA94 and back are
// opposite moves of the same size.
TEST(AgdLeg, TheSetMovesThePointTheWayTheLegGoes) {
    Scene scene;
    scene.settings.grid_status = ST_NO_GRID;
    TransformPoint forward = pointAt(-27.5, 153.25);
    TransformPoint back = pointAt(-27.5, 153.25);
    ASSERT_TRUE(scene.carry(forward, MELTRO_AGD));
    ASSERT_TRUE(scene.carry(back, MELTRO_GDA94));
    const double north = forward.coordinate1 + 27.5, east = forward.coordinate2 - 153.25;
    // AGD84 to GDA94 near Brisbane: a few seconds north-east.
    EXPECT_GT(north, 1.0 / 3600);
    EXPECT_LT(north, 10.0 / 3600);
    EXPECT_GT(east, 1.0 / 3600);
    EXPECT_LT(east, 10.0 / 3600);
    EXPECT_NEAR(back.coordinate1 + 27.5, -north, 1e-7);
    EXPECT_NEAR(back.coordinate2 - 153.25, -east, 1e-7);
}

// A set of another AGD datum than the grid's is told of before the
// question, once for each grid and set.
TEST(AgdLeg, ASetOfAnotherDatumIsToldOfOncePerGridAndSet) {
    Scene scene;
    scene.gridAnswer = ST_OUTSIDE_GRID;
    scene.gridFrom = "AGD66   ";
    const std::string warning = "The 7-parameter set \"AGD84 - GDA94 (National)\" moves AGD84 coordinates, but the "
                                "distortion grid \"national.gsb\" moves AGD66 coordinates.";
    auto ask = [&] {
        TransformPoint point = pointAt(-27.5, 153.25);
        scene.carry(point);
        return scene.questions.back();
    };
    EXPECT_EQ(ask().substr(0, warning.size()), warning);
    EXPECT_EQ(ask().substr(0, 20), "The point lies outsi");  // told already
    scene.settings.Current = "AGD84 - GDA94 (National)";
    scene.settings.DistortionGrid = "/grids/other.gsb";
    EXPECT_NE(ask().find("\"other.gsb\" moves AGD66"), std::string::npos);  // another grid: told again
    scene.settings.DistortionGrid = "/grids/national.gsb";
    EXPECT_EQ(ask().substr(0, warning.size()), warning);  // and back: the last told pair was another

    // Nothing to tell: the datums agree, the grid's properties cannot be
    // read, or there is no usable grid at all.
    struct Quiet {
        const char* name;
        std::optional<std::string> gridFrom;
        int32_t gridStatus;
    };
    for (const Quiet& q : {Quiet{"agreeing", std::string("AGD84   "), ST_OK}, Quiet{"unreadable", std::nullopt, ST_OK},
                           Quiet{"no grid", std::string("AGD66   "), ST_NO_GRID}}) {
        SCOPED_TRACE(q.name);
        Scene quiet;
        quiet.gridAnswer = ST_OUTSIDE_GRID;
        quiet.gridFrom = q.gridFrom;
        quiet.settings.grid_status = q.gridStatus;
        TransformPoint point = pointAt(-27.5, 153.25);
        quiet.carry(point);
        ASSERT_EQ(quiet.questions.size(), 1u);
        EXPECT_EQ(quiet.questions[0].find("The 7-parameter set"), std::string::npos);
    }
}

}  // namespace
}  // namespace brelka
