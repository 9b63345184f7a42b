// The way of a typed point between the three datums, and the names and
// choices of the coordinate system dialog, without widgets.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "interactive/coordinate_system_form.h"
#include "interactive/datum_path.h"
#include "interactive/output_form.h"
#include "meltro_gda2020.h"

namespace brelka {
namespace {

// A point's way from one datum to another is tested as a plan and as its execution. datumPath()
// names the steps for a pair of datums, and followDatumPath() carries them out on a point, taking
// the AGD leg from a callable supplied by the caller. GDA94 is the hub: AGD and GDA2020 are linked
// only through it. A noting leg stands in for a grid, so the order of steps, the point handed over
// and the accuracies can be checked without grid files. The dialog's names and choices are covered
// at the end.
constexpr int32_t AGD = MELTRO_AGD, GDA94 = MELTRO_GDA94, GDA2020 = MELTRO_GDA2020;

// A point in decimal degrees, south negative. Everything not set here is zero, including the third
// coordinate and the accuracies.
TransformPoint brisbane(int32_t datum) {
    TransformPoint p{};
    p.coordinate1 = -27.5;
    p.coordinate2 = 153.0;
    p.datum = datum;
    return p;
}

TEST(DatumPath, EveryPairOfDatumsTakesItsSteps) {
    struct Case {
        int32_t input, output;
        bool fromGda2020;
        int legFrom;  // -1: no AGD leg
        bool toGda2020;
    };
    // From GDA2020 to AGD, for example, the path first steps back to GDA94 and then takes the AGD
    // leg from there, so legFrom is GDA94 and not the input datum. Equal datums give no step at
    // all.
    const Case cases[] = {
        {AGD, AGD, false, -1, false},        {GDA94, GDA94, false, -1, false},
        {GDA2020, GDA2020, false, -1, false}, {AGD, GDA94, false, AGD, false},
        {GDA94, AGD, false, GDA94, false},    {AGD, GDA2020, false, AGD, true},
        {GDA2020, AGD, true, GDA94, false},   {GDA94, GDA2020, false, -1, true},
        {GDA2020, GDA94, true, -1, false},
    };
    for (const Case& c : cases) {
        const DatumPath path = datumPath(c.input, c.output);
        SCOPED_TRACE(testing::Message() << c.input << " -> " << c.output);
        EXPECT_EQ(path.fromGda2020, c.fromGda2020);
        EXPECT_EQ(path.agdLegFrom.value_or(-1), c.legFrom);
        EXPECT_EQ(path.toGda2020, c.toGda2020);
        EXPECT_EQ(path.transforms(), c.input != c.output);
        // The target of the leg has a meaning only when there is a leg, so it is not asked for
        // otherwise.
        if (path.agdLegFrom) {
            EXPECT_EQ(path.agdLegTo(), c.legFrom == AGD ? GDA94 : AGD);
        }
    }
}

// An AGD leg that notes what it was given and moves the point by a known
// amount, as a grid would, with accuracies.
struct NotingLeg {
    std::vector<TransformPoint> given;
    int32_t status = ST_OK;
    void operator()(TransformPoint& p) {
        // The point is noted before it is moved, so the tests see exactly what the path handed
        // over.
        given.push_back(p);
        p.status = status;
        // A failing leg sets the status and leaves the coordinates alone, which lets a test see
        // whether anything later moved them.
        if (status != ST_OK) return;
        p.coordinate1 += 0.0015;
        p.coordinate2 += 0.0012;
        p.latitude_accuracy = 0.05;
        p.longitude_accuracy = 0.07;
    }
};

TEST(DatumPath, AgdToGda2020IsTheAgdLegThenTheSimilarity) {
    NotingLeg leg;
    TransformPoint p = brisbane(AGD);
    // std::ref makes the path call this very object. With a copy, the noted points could end up in
    // the copy and leg.given would stay empty.
    ASSERT_TRUE(followDatumPath(p, datumPath(AGD, GDA2020), std::ref(leg)));
    ASSERT_EQ(leg.given.size(), 1u);
    EXPECT_EQ(leg.given[0].datum, AGD);
    EXPECT_EQ(leg.given[0].coordinate1, -27.5);

    // The expected point goes through the same additions and then the library's similarity.
    // Because the arithmetic is the same, the results are compared exactly and not within a
    // tolerance.
    TransformPoint expected = brisbane(AGD);
    expected.coordinate1 += 0.0015;
    expected.coordinate2 += 0.0012;
    meltro_gda94_to_gda2020(&expected);
    EXPECT_EQ(p.coordinate1, expected.coordinate1);
    EXPECT_EQ(p.coordinate2, expected.coordinate2);
    EXPECT_EQ(p.datum, GDA2020);
    // The grid's accuracies: the similarity adds none.
    EXPECT_EQ(p.latitude_accuracy, 0.05);
    EXPECT_EQ(p.longitude_accuracy, 0.07);
    // The similarity moves a point here by well over a metre (about 1.6 m).
    EXPECT_GT(std::hypot(p.coordinate1 - (-27.5 + 0.0015), p.coordinate2 - (153.0 + 0.0012)), 1e-5);
}

TEST(DatumPath, Gda2020ToAgdIsTheStepBackThenTheAgdLeg) {
    NotingLeg leg;
    TransformPoint p = brisbane(GDA2020);
    ASSERT_TRUE(followDatumPath(p, datumPath(GDA2020, AGD), std::ref(leg)));
    // The step back is done separately to learn what the leg should receive: a point already moved
    // to GDA94 and labelled so.
    TransformPoint onGda94 = brisbane(GDA2020);
    meltro_gda2020_to_gda94(&onGda94);
    ASSERT_EQ(leg.given.size(), 1u);
    EXPECT_EQ(leg.given[0].datum, GDA94);  // the grid's reverse direction
    EXPECT_EQ(leg.given[0].coordinate1, onGda94.coordinate1);
    EXPECT_EQ(leg.given[0].coordinate2, onGda94.coordinate2);
    EXPECT_EQ(leg.given[0].coordinate3, 0.0);  // the leg is taken on the ellipsoid, as on its own
    // The leg's shift is added on top of the step's result, which shows that the leg came second.
    EXPECT_EQ(p.coordinate1, onGda94.coordinate1 + 0.0015);
    EXPECT_EQ(p.latitude_accuracy, 0.05);
}

TEST(DatumPath, TheSimilarityAloneHasNoGridAndNoAccuracy) {
    // Both directions between the two GDA datums run without an AGD leg, so the noting leg must
    // not be called.
    for (const auto& [from, to] : {std::pair{GDA94, GDA2020}, std::pair{GDA2020, GDA94}}) {
        NotingLeg leg;
        TransformPoint p = brisbane(from);
        // The similarity brings no accuracy of its own, so the old 0.3 must be replaced by
        // kNoAccuracy and not be reported for this point.
        p.latitude_accuracy = p.longitude_accuracy = 0.3;  // left from an earlier point
        ASSERT_TRUE(followDatumPath(p, datumPath(from, to), std::ref(leg)));
        EXPECT_TRUE(leg.given.empty());
        TransformPoint expected = brisbane(from);
        if (to == GDA2020) meltro_gda94_to_gda2020(&expected);
        else meltro_gda2020_to_gda94(&expected);
        EXPECT_EQ(p.coordinate1, expected.coordinate1);
        EXPECT_EQ(p.coordinate2, expected.coordinate2);
        EXPECT_EQ(p.latitude_accuracy, kNoAccuracy);
        EXPECT_EQ(p.longitude_accuracy, kNoAccuracy);
    }
    // There and back returns the point (to 0.1 mm; each step starts again
    // on the ellipsoid): the reverse is the exact inverse.
    TransformPoint p = brisbane(GDA94);
    stepGda94ToGda2020(p);
    stepGda2020ToGda94(p);
    EXPECT_NEAR(p.coordinate1, -27.5, 1e-9);
    EXPECT_NEAR(p.coordinate2, 153.0, 1e-9);
}

TEST(DatumPath, AFailedAgdLegStopsThePathBeforeTheSimilarity) {
    NotingLeg leg;
    // The leg fails as a grid does for a point outside its area. The path must return false and
    // pass the status on.
    leg.status = ST_OUTSIDE_GRID;
    TransformPoint p = brisbane(AGD);
    EXPECT_FALSE(followDatumPath(p, datumPath(AGD, GDA2020), std::ref(leg)));
    EXPECT_EQ(p.status, ST_OUTSIDE_GRID);
    EXPECT_EQ(p.coordinate1, -27.5);  // untouched by the step
    // The datum still says AGD, so a caller does not take the unmoved point for a GDA2020 one.
    EXPECT_EQ(p.datum, AGD);
}

TEST(DatumPath, TheSevenParameterLegRunsEitherWay) {
    // The National AGD84 set.
    const DatumParameters set{-117.763, -51.51, 139.061, -0.292, -0.443, -0.277, -0.191};
    TransformPoint there = brisbane(AGD);
    // The last two arguments give the direction; the same parameter set serves for both ways.
    sevenParameterLeg(there, set, AGD, GDA94);
    EXPECT_EQ(there.datum, GDA94);
    EXPECT_EQ(there.latitude_accuracy, kNoAccuracy);
    // 1e-3 degrees of latitude is about 111 m, which a real datum shift here exceeds and a leg
    // that did nothing would not.
    EXPECT_GT(std::fabs(there.coordinate1 + 27.5), 1e-3);  // some 150 m
    TransformPoint back = there;
    // Any height left by the first leg is dropped, so the way back starts on the ellipsoid. The
    // return is then close but not exact, hence 1e-6 degrees, about 0.1 m.
    back.coordinate3 = 0;
    sevenParameterLeg(back, set, GDA94, AGD);
    EXPECT_NEAR(back.coordinate1, -27.5, 1e-6);
    EXPECT_NEAR(back.coordinate2, 153.0, 1e-6);
}

TEST(CoordinateSystemForm, ThreeDatumsWithTheirMapGrids) {
    // The position in this list is the datum number, so the order matters as much as the wording.
    EXPECT_EQ(datumNames(), (QStringList{"Australian Geodetic Datum (AGD)", "Geocentric Datum of Australia (GDA)",
                                         "Geocentric Datum of Australia 2020 (GDA2020)"}));
    EXPECT_EQ(mapGridName(AGD), "Australian Map Grid (AMG 84/66)");
    EXPECT_EQ(mapGridName(GDA94), "Map Grid of Australia (MGA 94)");
    EXPECT_EQ(mapGridName(GDA2020), "Map Grid of Australia (MGA 2020)");
    EXPECT_EQ(outputZonePrompt(AGD), "Specify the AMG output zone");
    EXPECT_EQ(outputZonePrompt(GDA94), "Specify the MGA94 output zone");
    EXPECT_EQ(outputZonePrompt(GDA2020), "Specify the MGA2020 output zone");
}

TEST(CoordinateSystemForm, AChoiceIsCheckedAndStored) {
    // GDA2020 is used on both sides, the highest datum number, with a map grid going in and
    // decimal degrees coming out.
    const CoordinateSystemChoice gda2020{GDA2020, 1, 0, GDA2020, 0, 2, true};
    EXPECT_FALSE(choiceProblem(gda2020));
    UserSettings s = UserSettings::defaults("");
    storeChoice(gda2020, s);
    EXPECT_EQ(s.InputDatum, GDA2020);
    EXPECT_EQ(s.InputProj, 1);
    EXPECT_EQ(s.OutputDatum, GDA2020);
    EXPECT_EQ(s.OutputDMS, 2);
    EXPECT_EQ(s.PromptOutputZone, 1);
    const CoordinateSystemChoice back = choiceFrom(s);
    EXPECT_EQ(back.inputDatum, GDA2020);
    EXPECT_EQ(back.outputDMS, 2);
    EXPECT_TRUE(back.promptOutputZone);

    // Nothing selected (-1), or an entry no list has.
    for (auto wrong : {&CoordinateSystemChoice::inputDatum, &CoordinateSystemChoice::outputDatum,
                       &CoordinateSystemChoice::inputProj, &CoordinateSystemChoice::outputProj}) {
        for (int value : {-1, 3}) {
            CoordinateSystemChoice c = gda2020;
            // The member pointer picks the field to spoil, so four fields and two values give
            // eight refusals from one piece of code.
            c.*wrong = value;
            EXPECT_EQ(choiceProblem(c), "Please make a unique selection from the list");
        }
    }
    CoordinateSystemChoice type2 = gda2020;
    // There are three datums but just two types, so 2 has to be refused here even though it is
    // accepted as a datum.
    type2.outputProj = 2;
    EXPECT_TRUE(choiceProblem(type2));
}

}  // namespace
}  // namespace brelka
