// The 7-parameter transformation between AGD and GDA94.
#include <gtest/gtest.h>

#include <cmath>

#include "meltro.h"

namespace {

// "AGD84 - GDA94 (National)", the set built into the program.
constexpr DatumParameters kNationalAgd84 = {-117.763, -51.51, 139.061, -0.292, -0.443, -0.277, -0.191};

// The datum picks the ellipsoid here and stays in the result, where MELTRO_DatumTran reads it as
// the direction: 0 applies the set forward, 1 applies the negated set, 2 the exact inverse. Tests
// therefore overwrite it between calls.
TransformPoint cartesian_of(double latitude, double longitude, double height, int datum) {
    TransformPoint p{};
    p.coordinate1 = latitude;
    p.coordinate2 = longitude;
    p.coordinate3 = height;
    p.datum = datum;
    MELTRO_GeotoCart(&p);
    return p;
}

// The initialiser is positional, so it must keep the member order dx, dy, dz, rx, ry, rz, scale.
DatumParameters negated(const DatumParameters& p) {
    return {-p.dx, -p.dy, -p.dz, -p.rx, -p.ry, -p.rz, -p.scale};
}

// Exact equality is fair because zero rotations give the identity matrix and zero scale a factor
// of exactly 1, so no rounding enters.
TEST(Helmert, ZeroParametersLeaveXYZUnchangedInBothDirections) {
    const DatumParameters zero{};
    for (int datum : {0, 1}) {
        TransformPoint p = cartesian_of(-37.8, 144.9, 50.0, datum);
        const TransformPoint before = p;
        MELTRO_DatumTran(&p, &zero);
        EXPECT_EQ(p.coordinate1, before.coordinate1);
        EXPECT_EQ(p.coordinate2, before.coordinate2);
        EXPECT_EQ(p.coordinate3, before.coordinate3);
    }
}

TEST(Helmert, ReverseDirectionIsTheForwardTransformationOfTheNegatedSet) {
    TransformPoint reverse = cartesian_of(-27.5, 153.0, 30.0, 1);
    TransformPoint forward_negated = reverse;
    // The datum changes after the conversion to X, Y, Z, so both points start from identical
    // coordinates and differ in direction alone.
    forward_negated.datum = 0;
    const DatumParameters minus = negated(kNationalAgd84);
    MELTRO_DatumTran(&reverse, &kNationalAgd84);
    MELTRO_DatumTran(&forward_negated, &minus);
    EXPECT_EQ(reverse.coordinate1, forward_negated.coordinate1);
    EXPECT_EQ(reverse.coordinate2, forward_negated.coordinate2);
    EXPECT_EQ(reverse.coordinate3, forward_negated.coordinate3);
}

TEST(Helmert, MatrixIsTheProductOfTheThreeAxisRotations) {
    // R = Rx(rx) Ry(ry) Rz(rz), each rotating the coordinate axes.
    const double s = 3.14159265359 / 648000.0;
    // Rotations are given in seconds of arc, and pi / 648000 turns them into radians: rx = -0.292
    // becomes about -1.416e-6.
    const double rx = kNationalAgd84.rx * s, ry = kNationalAgd84.ry * s, rz = kNationalAgd84.rz * s;
    const double Rx[3][3] = {{1, 0, 0}, {0, std::cos(rx), std::sin(rx)}, {0, -std::sin(rx), std::cos(rx)}};
    const double Ry[3][3] = {{std::cos(ry), 0, -std::sin(ry)}, {0, 1, 0}, {std::sin(ry), 0, std::cos(ry)}};
    const double Rz[3][3] = {{std::cos(rz), std::sin(rz), 0}, {-std::sin(rz), std::cos(rz), 0}, {0, 0, 1}};
    double xy[3][3] = {}, r[3][3] = {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) xy[i][j] += Rx[i][k] * Ry[k][j];
    // Matrix products do not commute, so Rz has to multiply the finished Rx Ry from the right;
    // another order would change the second-order terms.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) r[i][j] += xy[i][k] * Rz[k][j];

    TransformPoint p = cartesian_of(-33.86, 151.21, 0.0, 0);
    const double in[3] = {p.coordinate1, p.coordinate2, p.coordinate3};
    // The scale is in parts per million: -0.191 gives k = 0.999999809, which shortens an
    // Earth-radius vector by about 1.2 m. It multiplies the rotated vector before the shift is
    // added, so the shift itself is not scaled.
    const double k = 1.0 + kNationalAgd84.scale / 1e6;
    const double d[3] = {kNationalAgd84.dx, kNationalAgd84.dy, kNationalAgd84.dz};
    double expected[3];
    for (int i = 0; i < 3; ++i) expected[i] = (r[i][0] * in[0] + r[i][1] * in[1] + r[i][2] * in[2]) * k + d[i];

    MELTRO_DatumTran(&p, &kNationalAgd84);
    EXPECT_NEAR(p.coordinate1, expected[0], 1e-6);
    EXPECT_NEAR(p.coordinate2, expected[1], 1e-6);
    EXPECT_NEAR(p.coordinate3, expected[2], 1e-6);
}

TEST(Helmert, Agd84ToGda94MovesAPointAbout200MetresNorthEast) {
    // The AGD - GDA94 difference is some 200 m to the north-east across
    // Australia (about 5.5" in latitude and 4" in longitude).
    TransformPoint p = cartesian_of(-27.5, 153.0, 0.0, 0);
    MELTRO_DatumTran(&p, &kNationalAgd84);
    // The coordinates are now GDA94, so the datum must be 1 for MELTRO_CarttoGeo to use the GRS80
    // ellipsoid instead of the Australian National one.
    p.datum = 1;
    MELTRO_CarttoGeo(&p);
    // Differences are in seconds of arc. One second of latitude is about 31 m, so 4 to 7 seconds
    // is roughly 120 to 220 m.
    const double north = (p.coordinate1 + 27.5) * 3600.0;
    const double east = (p.coordinate2 - 153.0) * 3600.0;
    EXPECT_GT(north, 4.0);
    EXPECT_LT(north, 7.0);
    EXPECT_GT(east, 3.0);
    EXPECT_LT(east, 5.5);
}

TEST(Helmert, ForwardThenReverseComesBackCloseButNotExactly) {
    TransformPoint p = cartesian_of(-37.8, 144.9, 0.0, 0);
    const TransformPoint start = p;
    MELTRO_DatumTran(&p, &kNationalAgd84);
    // Datum 1 makes the second call run in reverse with the same set.
    p.datum = 1;
    MELTRO_DatumTran(&p, &kNationalAgd84);
    const double dx = p.coordinate1 - start.coordinate1;
    const double dy = p.coordinate2 - start.coordinate2;
    const double dz = p.coordinate3 - start.coordinate3;
    const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Negating the parameters drops products of small terms, so a residue remains. The largest are
    // of the order of a rotation times a shift, about 2.1e-6 * 139 m = 0.3 mm, hence the 1 mm
    // limit.
    EXPECT_GT(distance, 0.0);
    EXPECT_LT(distance, 1e-3);
}

TEST(Helmert, TimeDependentSetWithZeroYearsIsTheStaticSet) {
    // The last member is the elapsed years that multiply the other seven; at 0.0 the nonzero rates
    // must add nothing, to the last bit.
    const DatumParameterRates rates = {0.1, -0.2, 0.3, 0.01, 0.02, -0.03, 0.05, 0.0};
    for (int datum : {0, 1}) {
        TransformPoint a = cartesian_of(-31.95, 115.86, 20.0, datum);
        TransformPoint b = a;
        MELTRO_DatumTran(&a, &kNationalAgd84);
        MELTRO_DatumTranV(&b, &kNationalAgd84, &rates);
        EXPECT_EQ(a.coordinate1, b.coordinate1);
        EXPECT_EQ(a.coordinate2, b.coordinate2);
        EXPECT_EQ(a.coordinate3, b.coordinate3);
    }
}

TEST(Helmert, TimeDependentSetPropagatesEachParameterBeforeTheReverseNegation) {
    const DatumParameterRates rates = {0.1, -0.2, 0.3, 0.01, 0.02, -0.03, 0.05, 12.5};
    // Each parameter becomes its value plus years times rate, for example dx = -117.763 + 12.5 *
    // 0.1 = -116.513.
    const DatumParameters moved = {kNationalAgd84.dx + 12.5 * 0.1,  kNationalAgd84.dy + 12.5 * -0.2,
                                   kNationalAgd84.dz + 12.5 * 0.3,  kNationalAgd84.rx + 12.5 * 0.01,
                                   kNationalAgd84.ry + 12.5 * 0.02, kNationalAgd84.rz + 12.5 * -0.03,
                                   kNationalAgd84.scale + 12.5 * 0.05};
    // Datum 1 is the case that shows the order: the reverse must use -(value + years * rate).
    // Negating the static value first and then adding the change would give the rates the wrong
    // sign.
    for (int datum : {0, 1}) {
        TransformPoint a = cartesian_of(-12.46, 130.84, 0.0, datum);
        TransformPoint b = a;
        MELTRO_DatumTran(&a, &moved);
        MELTRO_DatumTranV(&b, &kNationalAgd84, &rates);
        EXPECT_EQ(a.coordinate1, b.coordinate1);
        EXPECT_EQ(a.coordinate2, b.coordinate2);
        EXPECT_EQ(a.coordinate3, b.coordinate3);
    }
}

TEST(Helmert, NullArgumentsAreIgnored) {
    TransformPoint p = cartesian_of(-27.5, 153.0, 0.0, 0);
    const TransformPoint before = p;
    const DatumParameterRates rates{};
    MELTRO_DatumTran(&p, nullptr);
    MELTRO_DatumTran(nullptr, &kNationalAgd84);
    // Null rates do not fall back to the static set: that would move X by far more than rounding,
    // and the check below wants it unchanged.
    MELTRO_DatumTranV(&p, &kNationalAgd84, nullptr);
    MELTRO_DatumTranV(&p, nullptr, &rates);
    EXPECT_EQ(p.coordinate1, before.coordinate1);
}

// The GDA94 to GDA2020 similarity (EPSG 8048), stated forward.
constexpr DatumParameters kGda94ToGda2020 = {0.06155, -0.01087, -0.04019, -0.0394924,
                                             -0.0327221, -0.0328979, -0.009994};

TEST(Helmert, DatumTwoIsTheExactInverseOfTheSetAsStated) {
    // Forward as stated (datum 0), then back from GDA2020 (datum 2): the
    // original X, Y, Z to rounding, where the negated set (datum 1) is off by
    // second-order terms of the rotations and scale.
    for (const DatumParameters& set : {kGda94ToGda2020, kNationalAgd84}) {
        // Datum 1 serves just to place the point on GRS80; it is replaced by 0 before the forward
        // step.
        const TransformPoint start = cartesian_of(-31.9, 115.8, 20.0, 1);
        TransformPoint p = start;
        p.datum = 0;
        MELTRO_DatumTran(&p, &set);
        p.datum = 2;
        MELTRO_DatumTran(&p, &set);
        // Doubles of a few million metres are spaced up to about 1e-9 m apart, so 1e-8 leaves room
        // for a handful of rounding errors and nothing more.
        EXPECT_NEAR(p.coordinate1, start.coordinate1, 1e-8);
        EXPECT_NEAR(p.coordinate2, start.coordinate2, 1e-8);
        EXPECT_NEAR(p.coordinate3, start.coordinate3, 1e-8);
        // The transformation reads the datum but does not update it; callers have to set the new
        // one themselves.
        EXPECT_EQ(p.datum, 2);
    }
    // The large AGD set shows the difference from the negated set.
    const TransformPoint start = cartesian_of(-31.9, 115.8, 20.0, 1);
    TransformPoint forward = start;
    forward.datum = 0;
    MELTRO_DatumTran(&forward, &kNationalAgd84);
    TransformPoint negated_back = forward;
    negated_back.datum = 1;
    MELTRO_DatumTran(&negated_back, &kNationalAgd84);
    // The negated set misses the start by more than 1e-6 m in X, a hundred times the tolerance
    // that datum 2 meets above, so the two reverse paths cannot be swapped.
    EXPECT_GT(std::fabs(negated_back.coordinate1 - start.coordinate1), 1e-6);
}

}  // namespace

