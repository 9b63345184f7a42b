// The count of points written in a forced zone more than one zone away from
// it, read from the map-grid output as it streams.
#include <gtest/gtest.h>

#include <string>

#include "meltro.h"
#include "zone_check.h"

namespace {

using meltro::cli::is_far_from_zone;
using meltro::cli::ZoneCheck;

TEST(ZoneCheck, FarMeansMoreThanNineDegreesFromTheCentralMeridian) {
    // Zone 55: central meridian 147 E.  Brisbane (153 E, zone 56) is one zone
    // away; Perth (115.8 E, zone 50) and Norfolk Island (168 E, zone 58) are far.
    EXPECT_FALSE(is_far_from_zone(1096293.068, 6947165.493, 55, MELTRO_GDA94));
    EXPECT_FALSE(is_far_from_zone(500000.0, 6000000.0, 55, MELTRO_GDA94));
    EXPECT_TRUE(is_far_from_zone(-2505800.314, 6003125.607, 55, MELTRO_GDA94));
    EXPECT_TRUE(is_far_from_zone(2563434.938, 6602166.200, 55, MELTRO_GDA94));
}

TEST(ZoneCheck, CsvTextAndResLinesInPiecesOfAnySize) {
    const std::string csv =
        "PM45102    ,  1096293.068,   6947165.493,       PM, 55,G94 ,     Brisbane GPO precinct,   0.05,   0.05\n"
        "BM771      , -2505800.314,   6003125.607,       BM, 55,G94 ,                     Perth,   0.05,   0.05\n"
        "NI0001     ,  2563434.938,   6602166.200,       TS, 55,G94 ,        Norfolk Is Mt Pitt,    -- ,    --";
    ZoneCheck whole("csv", 55, MELTRO_GDA94);
    whole.add(csv);
    EXPECT_EQ(whole.finish(), 2);
    ZoneCheck bytes("CSV", 55, MELTRO_GDA94);
    for (char c : csv) bytes.add(std::string_view(&c, 1));
    EXPECT_EQ(bytes.finish(), 2);

    ZoneCheck text("dat", 55, MELTRO_GDA94);
    text.add("//////////\n\tMeltro Datum Transformations\n");  // a header is passed over
    text.add("BM771         -2505800.314     6003125.607       BM 55 G94                     Perth   0.05   0.05\n");
    EXPECT_EQ(text.finish(), 1);

    ZoneCheck res("res", 50, MELTRO_GDA94);
    res.add("    1 PM4732    PADDINGTON       25.342A50    4191995.469  6376813.885 ORDER 2 \n");
    EXPECT_EQ(res.finish(), 1);

    EXPECT_FALSE(ZoneCheck("man", 55, MELTRO_GDA94).active());  // man output: each point's own zone
    EXPECT_FALSE(ZoneCheck("csv", 0, MELTRO_GDA94).active());   // no forced zone
}

}  // namespace
