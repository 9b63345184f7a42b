// The way of a point typed by hand between the three datums: the legs of
// each pair, their order, and the similarity and 7-parameter legs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "meltro_gda2020.h"
#include "no_accuracy.h"
#include "point_path.h"

namespace meltro::common {
namespace {

constexpr int32_t AGD = MELTRO_AGD, GDA94 = MELTRO_GDA94, GDA2020 = MELTRO_GDA2020;

TransformPoint brisbane(int32_t datum) {
    TransformPoint p{};
    p.coordinate1 = -27.5;
    p.coordinate2 = 153.0;
    p.datum = datum;
    return p;
}

TEST(PointPath, EveryPairOfDatumsTakesItsSteps) {
    struct Case {
        int32_t input, output;
        bool from_gda2020;
        int leg_from;  // -1: no AGD leg
        bool to_gda2020;
    };
    const Case cases[] = {
        {AGD, AGD, false, -1, false},        {GDA94, GDA94, false, -1, false},
        {GDA2020, GDA2020, false, -1, false}, {AGD, GDA94, false, AGD, false},
        {GDA94, AGD, false, GDA94, false},    {AGD, GDA2020, false, AGD, true},
        {GDA2020, AGD, true, GDA94, false},   {GDA94, GDA2020, false, -1, true},
        {GDA2020, GDA94, true, -1, false},
    };
    for (const Case& c : cases) {
        const PointPath path = point_path(c.input, c.output);
        SCOPED_TRACE(testing::Message() << c.input << " -> " << c.output);
        EXPECT_EQ(path.from_gda2020, c.from_gda2020);
        EXPECT_EQ(path.agd_leg_from.value_or(-1), c.leg_from);
        EXPECT_EQ(path.to_gda2020, c.to_gda2020);
        EXPECT_EQ(path.transforms(), c.input != c.output);
        if (path.agd_leg_from) {
            EXPECT_EQ(path.agd_leg_to(), c.leg_from == AGD ? GDA94 : AGD);
        }
    }
}

// An AGD leg that notes what it was given and moves the point by a known
// amount, as a grid would, with accuracies.
struct NotingLeg {
    std::vector<TransformPoint> given;
    int32_t status = ST_OK;
    void operator()(TransformPoint& p) {
        given.push_back(p);
        p.status = status;
        if (status != ST_OK) return;
        p.coordinate1 += 0.0015;
        p.coordinate2 += 0.0012;
        p.latitude_accuracy = 0.05;
        p.longitude_accuracy = 0.07;
    }
};

TEST(PointPath, AgdToGda2020IsTheAgdLegThenTheSimilarity) {
    NotingLeg leg;
    TransformPoint p = brisbane(AGD);
    ASSERT_TRUE(follow_point_path(p, point_path(AGD, GDA2020), {std::ref(leg), {}}));
    ASSERT_EQ(leg.given.size(), 1u);
    EXPECT_EQ(leg.given[0].datum, AGD);
    EXPECT_EQ(leg.given[0].coordinate1, -27.5);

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

TEST(PointPath, Gda2020ToAgdIsTheStepBackThenTheAgdLeg) {
    NotingLeg leg;
    TransformPoint p = brisbane(GDA2020);
    ASSERT_TRUE(follow_point_path(p, point_path(GDA2020, AGD), {std::ref(leg), {}}));
    TransformPoint on_gda94 = brisbane(GDA2020);
    meltro_gda2020_to_gda94(&on_gda94);
    ASSERT_EQ(leg.given.size(), 1u);
    EXPECT_EQ(leg.given[0].datum, GDA94);  // the grid's reverse direction
    EXPECT_EQ(leg.given[0].coordinate1, on_gda94.coordinate1);
    EXPECT_EQ(leg.given[0].coordinate2, on_gda94.coordinate2);
    EXPECT_EQ(leg.given[0].coordinate3, 0.0);  // the leg is taken on the ellipsoid, as on its own
    EXPECT_EQ(p.coordinate1, on_gda94.coordinate1 + 0.0015);
    EXPECT_EQ(p.latitude_accuracy, 0.05);
}

TEST(PointPath, TheSimilarityAloneHasNoGridAndNoAccuracy) {
    for (const auto& [from, to] : {std::pair{GDA94, GDA2020}, std::pair{GDA2020, GDA94}}) {
        NotingLeg leg;
        TransformPoint p = brisbane(from);
        p.latitude_accuracy = p.longitude_accuracy = 0.3;  // left from an earlier point
        ASSERT_TRUE(follow_point_path(p, point_path(from, to), {std::ref(leg), {}}));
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
    similarity_step(p, true);
    similarity_step(p, false);
    EXPECT_NEAR(p.coordinate1, -27.5, 1e-9);
    EXPECT_NEAR(p.coordinate2, 153.0, 1e-9);
}

TEST(PointPath, AFailedAgdLegStopsThePathBeforeTheSimilarity) {
    NotingLeg leg;
    leg.status = ST_OUTSIDE_GRID;
    TransformPoint p = brisbane(AGD);
    EXPECT_FALSE(follow_point_path(p, point_path(AGD, GDA2020), {std::ref(leg), {}}));
    EXPECT_EQ(p.status, ST_OUTSIDE_GRID);
    EXPECT_EQ(p.coordinate1, -27.5);  // untouched by the step
    EXPECT_EQ(p.datum, AGD);
}

TEST(PointPath, TheSevenParameterLegRunsEitherWay) {
    // The National AGD84 set.
    const DatumParameters set{-117.763, -51.51, 139.061, -0.292, -0.443, -0.277, -0.191};
    TransformPoint there = brisbane(AGD);
    seven_parameter_leg(there, set, AGD);
    EXPECT_EQ(there.datum, GDA94);
    EXPECT_EQ(there.latitude_accuracy, kNoAccuracy);
    EXPECT_GT(std::fabs(there.coordinate1 + 27.5), 1e-3);  // some 150 m
    TransformPoint back = there;
    back.coordinate3 = 0;
    seven_parameter_leg(back, set, GDA94);
    EXPECT_NEAR(back.coordinate1, -27.5, 1e-6);
    EXPECT_NEAR(back.coordinate2, 153.0, 1e-6);
}

}  // namespace
}  // namespace meltro::common
