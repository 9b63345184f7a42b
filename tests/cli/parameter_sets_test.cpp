// The six 7-parameter sets and how a command line names them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "parameter_sets.h"

namespace {

using namespace meltro::cli;

// The last check compares addresses, so the default set has to be the first element of the table
// itself and not a copy with equal values.
TEST(ParameterSets, SixSetsInTheDesktopProgramsOrderWithTheNationalAgd84First) {
    const char* const names[] = {"AGD84 - GDA94 (National)",     "AGD66 - GDA94 (National)",
                                 "AGD66 - GDA94 (Victoria/NSW)", "AGD66 - GDA94 (A.C.T.)",
                                 "AGD66 - GDA94 (Tasmania)",     "AGD66 - GDA94 (N.T.)"};
    // Stops the test on a wrong size, since the loop below indexes six elements.
    ASSERT_EQ(parameter_sets().size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(parameter_sets()[i].name, names[i]);
    EXPECT_EQ(&default_parameter_set(), &parameter_sets()[0]);
}

TEST(ParameterSets, TheDefaultSetHasTheValuesBuiltIntoTheDesktopProgram) {
    const DatumParameters& p = default_parameter_set().values;
    EXPECT_EQ(p.dx, -117.763);
    EXPECT_EQ(p.dy, -51.51);
    EXPECT_EQ(p.dz, 139.061);
    EXPECT_EQ(p.rx, -0.292);
    EXPECT_EQ(p.ry, -0.443);
    EXPECT_EQ(p.rz, -0.277);
    EXPECT_EQ(p.scale, -0.191);
}

// The datum name is matched with its trailing blanks, as an eight-character field. An empty name,
// or one that is neither AGD66 nor AGD84, ends at the national AGD84 set.
TEST(ParameterSets, WithoutAChoiceTheNationalSetOfTheGridsFromDatumIsUsed) {
    struct Case {
        const char* system_f;
        const char* set;
    };
    for (const Case c : {Case{"AGD66   ", "AGD66 - GDA94 (National)"}, Case{"AGD84   ", "AGD84 - GDA94 (National)"},
                         Case{"", "AGD84 - GDA94 (National)"}, Case{"GDA94   ", "AGD84 - GDA94 (National)"}}) {
        EXPECT_EQ(national_set_for(c.system_f).name, c.set) << c.system_f;
    }
    // A chosen set is handed back as the same object even though the grid path leads nowhere. With
    // no choice and no readable grid, the run gets the default set.
    const ParameterSet* tasmania = find_parameter_set("tas");
    EXPECT_EQ(&parameter_set_for_run(tasmania, "/nonexistent/grid.gsb"), tasmania);
    EXPECT_EQ(&parameter_set_for_run(nullptr, "/nonexistent/grid.gsb"), &default_parameter_set());
}

// A std::set drops duplicates, so six entries left after six inserts mean that no scale and no
// alias occurs twice.
TEST(ParameterSets, NoTwoSetsShareValuesOrNames) {
    std::set<double> scales;
    std::set<std::string> aliases;
    for (const ParameterSet& set : parameter_sets()) {
        scales.insert(set.values.scale);
        aliases.insert(std::string(set.alias));
    }
    EXPECT_EQ(scales.size(), 6u);
    EXPECT_EQ(aliases.size(), 6u);
}

TEST(ParameterSets, FoundByNameSubKeyOrAliasInAnyCase) {
    struct Case {
        const char* typed;
        const char* name;  // null: no such set
    };
    const Case cases[] = {
        {"AGD66 - GDA94 (Tasmania)", "AGD66 - GDA94 (Tasmania)"},
        {"agd66 - gda94 (n.t.)", "AGD66 - GDA94 (N.T.)"},
        {"VIC/NSW AGD66", "AGD66 - GDA94 (Victoria/NSW)"},
        {"act", "AGD66 - GDA94 (A.C.T.)"},
        {"ACT", "AGD66 - GDA94 (A.C.T.)"},
        {"national-agd66", "AGD66 - GDA94 (National)"},
        {"National AGD84", "AGD84 - GDA94 (National)"},
        {"AGD66 - GDA94 (Queensland)", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const ParameterSet* set = find_parameter_set(c.typed);
        if (c.name == nullptr) {
            EXPECT_EQ(set, nullptr) << c.typed;
        } else {
            // Must be an ASSERT: it leaves the test before the next line would read the name
            // through a null pointer.
            ASSERT_NE(set, nullptr) << c.typed;
            EXPECT_EQ(set->name, c.name);
        }
    }
}

}  // namespace
