// The extractor window's rules, without widgets.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "extraction_form.h"

namespace {

using pruvan::FrameView;
using pruvan::Region;

// The texts come in the order north, south, west, east and may mix forms: "37 12 00 S" is -(37 +
// 12/60) = -37.2, and "144 30 E" is 144.5. Without a letter the sign decides.
TEST(ExtractionForm, ReadsTheFourTypedLimits) {
    const auto region = pruvan::read_limits({"37 12 00 S", "-38.3", "144 30 E", "145.6"});
    ASSERT_TRUE(std::holds_alternative<Region>(region));
    const Region r = std::get<Region>(region);
    EXPECT_DOUBLE_EQ(r.north, -37.2);
    EXPECT_DOUBLE_EQ(r.south, -38.3);
    EXPECT_DOUBLE_EQ(r.west, 144.5);
    EXPECT_DOUBLE_EQ(r.east, 145.6);

    struct Case {
        pruvan::LimitTexts texts;
        const char* complaint;
    };
    // An empty text, a word, a latitude's letter on a longitude, and limits in the wrong order
    // each give a complaint in place of a region. The complaint names the limit at fault, so the
    // user knows which box to correct.
    for (const Case& c : {Case{{"", "-38", "144", "145"}, "north limit"}, Case{{"-37", "-38", "144 E", "hobart"}, "east limit"},
                          Case{{"-37", "-38", "144 N", "145"}, "west limit"},
                          Case{{"-38", "-37", "144", "145"}, "north limit must lie north"},
                          Case{{"-37", "-38", "145", "144"}, "west limit must lie west"}}) {
        const auto result = pruvan::read_limits(c.texts);
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.complaint;
        EXPECT_NE(std::get<std::string>(result).find(c.complaint), std::string::npos) << std::get<std::string>(result);
    }
}

// The text form rounds, so the limits come back within 1e-8 degree, about a millimetre on the
// ground, and not bit for bit.
TEST(ExtractionForm, TypedLimitsRoundTripThroughTheirText) {
    const Region r{-37.2, -38.3, 144.5, 145.6};
    const auto back = pruvan::read_limits(pruvan::limit_texts(r));
    ASSERT_TRUE(std::holds_alternative<Region>(back));
    EXPECT_NEAR(std::get<Region>(back).north, r.north, 1e-8);
    EXPECT_NEAR(std::get<Region>(back).west, r.west, 1e-8);
}

TEST(FrameView, MapsDegreesToPixelsWithOneScaleAndBack) {
    // 40 by 20 degrees in 800 by 800 pixels: 20 pixels a degree, centred
    // vertically.
    const FrameView v({110, 150, -45, -25}, 800, 800);
    // The smaller of 800/40 and 800/20 is taken, so the whole frame fits and a degree is equally
    // long both ways. The height then fills 20 x 20 = 400 pixels, leaving 200 above and 200 below.
    EXPECT_DOUBLE_EQ(v.scale(), 20.0);
    EXPECT_DOUBLE_EQ(v.x_of(110), 0.0);
    EXPECT_DOUBLE_EQ(v.x_of(150), 800.0);
    // Pixel rows count downward, so the northern limit has the smaller y.
    EXPECT_DOUBLE_EQ(v.y_of(-25), 200.0);
    EXPECT_DOUBLE_EQ(v.y_of(-45), 600.0);
    EXPECT_DOUBLE_EQ(v.longitude_of(v.x_of(144.25)), 144.25);
    EXPECT_DOUBLE_EQ(v.latitude_of(v.y_of(-37.5)), -37.5);

    // A drag from either corner gives the same region; a click gives none.
    const auto dragged = v.region_between(v.x_of(145), v.y_of(-38), v.x_of(144), v.y_of(-37));
    // The drag runs from the south-east corner to the north-west one, and the limits still come
    // out in their proper order.
    ASSERT_TRUE(dragged);
    EXPECT_DOUBLE_EQ(dragged->north, -37);
    EXPECT_DOUBLE_EQ(dragged->south, -38);
    EXPECT_DOUBLE_EQ(dragged->west, 144);
    EXPECT_DOUBLE_EQ(dragged->east, 145);
    // One pixel wide but 200 high: being too small in one direction is enough to count as a click.
    EXPECT_FALSE(v.region_between(100, 100, 101, 300));
}

TEST(FrameView, ZoomsAboutThePointUnderThePointer) {
    const pruvan::Frame whole{110, 150, -45, -25};
    // 145 lies 35/40 = 0.875 of the way across and -37 lies 8/20 = 0.4 of the way up. Halved about
    // that point, the frame becomes 127.5 to 147.5 and -41 to -31.
    const pruvan::Frame in = pruvan::zoomed(whole, 145, -37, 0.5);
    EXPECT_DOUBLE_EQ(in.east - in.west, 20.0);
    EXPECT_DOUBLE_EQ(in.north - in.south, 10.0);
    // The point keeps its place: the same share of the frame on each side.
    EXPECT_DOUBLE_EQ((145 - in.west) / (in.east - in.west), (145 - whole.west) / (whole.east - whole.west));
    EXPECT_DOUBLE_EQ((-37 - in.south) / (in.north - in.south), (-37 - whole.south) / (whole.north - whole.south));
    // Neither narrower than a hundredth of a degree nor wider than the Earth.
    EXPECT_NEAR(pruvan::zoomed(whole, 145, -37, 1e-9).north - pruvan::zoomed(whole, 145, -37, 1e-9).south, 0.01, 1e-9);
    // The width stops at 360 degrees, nine times the 40 it had, however large the factor.
    const pruvan::Frame out = pruvan::zoomed(whole, 145, -37, 1e9);
    EXPECT_NEAR(out.east - out.west, 360.0, 1e-9);
}

TEST(ExtractionForm, DescribesSizesAndProposesAName) {
    // Units are of 1024: 4647312 / 1048576 = 4.43, shown as 4.4.
    EXPECT_EQ(pruvan::size_text(4647312), "4.4 MB (4,647,312 bytes)");
    EXPECT_EQ(pruvan::size_text(2048), "2.0 KB (2,048 bytes)");
    // Only the last extension is replaced; the earlier dot belongs to the name.
    EXPECT_EQ(pruvan::proposed_output("/grids/A66.national.gsb", pruvan::OutputLayout::Ascii),
              "/grids/A66.national_region.asc");
    // The dot here is in the folder's name, so there is no extension to take off and the path must
    // not be cut at it.
    EXPECT_EQ(pruvan::proposed_output("/grids.v2/national", pruvan::OutputLayout::Binary), "/grids.v2/national_region.gsb");
    using meltro::extract::SourceLayout;
    EXPECT_EQ(pruvan::layout_note(SourceLayout::Binary, pruvan::OutputLayout::Binary), "");
    EXPECT_EQ(pruvan::layout_note(SourceLayout::Ascii, pruvan::OutputLayout::Ascii), "");
    EXPECT_NE(pruvan::layout_note(SourceLayout::ObsoleteBinary, pruvan::OutputLayout::Ascii).find("six decimals"),
              std::string::npos);
    // 45 degrees at a spacing of 5 makes 9 steps, and 2 degrees at 0.2 makes 10, so the number of
    // lines stays about the same at either zoom.
    EXPECT_EQ(pruvan::graticule_spacing({110, 155, -45, -9}), 5.0);
    EXPECT_EQ(pruvan::graticule_spacing({144, 146, -39, -37}), 0.2);
}

}  // namespace
