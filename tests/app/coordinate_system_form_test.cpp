// The names and choices of the coordinate system dialog, without widgets.
#include <gtest/gtest.h>

#include "interactive/coordinate_system_form.h"
#include "interactive/output_form.h"
#include "meltro.h"

namespace brelka {
namespace {

// The dialog's texts and its choice record are checked as plain values, with no application or
// window. Datum numbers select the names, and a CoordinateSystemChoice is validated by
// choiceProblem(), written by storeChoice() and read back by choiceFrom(). The settings keep the
// zone prompt as 0 or 1, the choice as a bool.
constexpr int32_t AGD = MELTRO_AGD, GDA94 = MELTRO_GDA94, GDA2020 = MELTRO_GDA2020;

TEST(CoordinateSystemForm, ThreeDatumsWithTheirMapGrids) {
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
    const CoordinateSystemChoice gda2020{GDA2020, 1, 0, GDA2020, 0, 2, true};
    // A valid choice gives an empty result; otherwise the result is the text to show.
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
        // -1 lies below each list and 3 is one past the last datum, 2, so both ends of the range
        // are tried.
        for (int value : {-1, 3}) {
            // A fresh copy each time keeps the other fields valid, so the refusal can come from
            // just the one field changed.
            CoordinateSystemChoice c = gda2020;
            c.*wrong = value;
            EXPECT_EQ(choiceProblem(c), "Please make a unique selection from the list");
        }
    }
    CoordinateSystemChoice type2 = gda2020;
    // 2 is a valid datum but not a valid type, as the types are 0 and 1. The upper limit must
    // therefore depend on the field.
    type2.outputProj = 2;
    EXPECT_TRUE(choiceProblem(type2));
}

}  // namespace
}  // namespace brelka
