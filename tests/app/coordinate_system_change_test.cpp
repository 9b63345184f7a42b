// What an accepted coordinate system choice does to the main window's typed
// point and result, without a window.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "interactive/coordinate_system_change.h"
#include "meltro.h"

namespace brelka {
namespace {

using Input = CoordinateSystemChange::Input;
using Result = CoordinateSystemChange::Result;

// Each case edits a copy of the default settings and compares the outcome with those defaults. A
// new input form converts the typed point, while a new input datum clears it, even when the form
// changes too. On the output side a new form redisplays the result and a new datum clears it.
TEST(CoordinateSystemChange, TheTypedPointAndTheResultFollowTheChoice) {
    struct Case {
        const char* name;
        std::function<void(UserSettings&)> choose;
        TypedInput typed;
        Input input;
        Result result;
    };
    // In packed DMS the digits after the point are minutes and seconds, so 27.3 is 27 degrees 30
    // minutes, or 27.5 in decimal degrees.
    const TypedInput brisbane{27.3, 153.0, 0};  // packed DMS, positive south
    // Two cases turn on the typed values, not the choice. A point of all zeros counts as nothing
    // typed and is kept, and a longitude of 190 has no map grid form, so the input is cleared.
    const std::vector<Case> cases = {
        {"nothing changed", [](UserSettings&) {}, brisbane, Input::Kept, Result::Kept},
        {"only the zone prompt", [](UserSettings& s) { s.PromptOutputZone = 1; }, brisbane, Input::Kept,
         Result::Kept},
        {"input to the map grid", [](UserSettings& s) { s.InputProj = 1; }, brisbane, Input::Converted,
         Result::Kept},
        {"input to decimal degrees", [](UserSettings& s) { s.InputDMS = 2; }, brisbane, Input::Converted,
         Result::Kept},
        {"nothing typed to convert", [](UserSettings& s) { s.InputDMS = 2; }, TypedInput{0, 0, 0}, Input::Kept,
         Result::Kept},
        {"out of range in the new form", [](UserSettings& s) { s.InputProj = 1; }, TypedInput{27.3, 190.0, 0},
         Input::Cleared, Result::Kept},
        {"another input datum", [](UserSettings& s) { s.InputDatum = MELTRO_GDA94; }, brisbane, Input::Cleared,
         Result::Kept},
        {"another input datum and type", [](UserSettings& s) { s.InputDatum = MELTRO_GDA2020; s.InputProj = 1; },
         brisbane, Input::Cleared, Result::Kept},
        {"output to the map grid", [](UserSettings& s) { s.OutputProj = 1; }, brisbane, Input::Kept,
         Result::Redisplayed},
        {"output to decimal minutes", [](UserSettings& s) { s.OutputDMS = 1; }, brisbane, Input::Kept,
         Result::Redisplayed},
        {"another output datum", [](UserSettings& s) { s.OutputDatum = MELTRO_GDA2020; }, brisbane, Input::Kept,
         Result::Cleared},
        {"another output datum and form", [](UserSettings& s) { s.OutputDatum = MELTRO_AGD; s.OutputProj = 1; },
         brisbane, Input::Kept, Result::Cleared},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UserSettings before = UserSettings::defaults("");
        UserSettings chosen = before;
        c.choose(chosen);
        const CoordinateSystemChange change = coordinateSystemChange(before, chosen, c.typed);
        EXPECT_EQ(change.input, c.input);
        // A converted point is present only when the input is Converted. For Kept and Cleared the
        // optional is empty, so it must be tested before it is read.
        EXPECT_EQ(change.converted.has_value(), c.input == Input::Converted);
        EXPECT_EQ(change.result, c.result);
        EXPECT_EQ(change.settings, chosen);
    }
}

TEST(CoordinateSystemChange, AConvertedPointIsTheSamePositionInTheNewForm) {
    const UserSettings before = UserSettings::defaults("");
    UserSettings chosen = before;
    chosen.InputProj = 1;
    const CoordinateSystemChange change = coordinateSystemChange(before, chosen, TypedInput{27.3, 153.0, 0});
    // ASSERT, not EXPECT: the lines below dereference the optional, which must not happen when it
    // is empty.
    ASSERT_TRUE(change.converted);
    // Zone 56 spans 150 to 156 degrees east, so its central meridian is 56 * 6 - 183 = 153, the
    // longitude typed. There the easting is exactly the false easting of 500000 metres.
    EXPECT_EQ(change.converted->text1, "500000.000");  // on zone 56's central meridian
    EXPECT_EQ(change.converted->values.zone, 56);
}

// The dialog knows nothing of the grid opened or the station named this run;
// the choice keeps them.
TEST(CoordinateSystemChange, WhatLivesOnlyForTheRunIsKept) {
    UserSettings before = UserSettings::defaults("");
    before.grid_status = ST_OBSOLETE_GRID;
    before.station_name = "Mount Coot-tha";
    // Built afresh from the defaults, not copied from before, so it lacks the grid status and
    // station name set above. Only then do the checks show that those two come from before, while
    // OutputProj comes from the choice.
    UserSettings chosen = UserSettings::defaults("");
    chosen.OutputProj = 1;
    const CoordinateSystemChange change = coordinateSystemChange(before, chosen, TypedInput{});
    EXPECT_EQ(change.settings.grid_status, ST_OBSOLETE_GRID);
    EXPECT_EQ(change.settings.station_name, "Mount Coot-tha");
    EXPECT_EQ(change.settings.OutputProj, 1);
}

}  // namespace
}  // namespace brelka
