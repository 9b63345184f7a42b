// Every line the tool writes on standard error starts with its name.
#include <gtest/gtest.h>

#include <string>

#include "tool_lines.h"

namespace {

using meltro::cli::tool_lines;

TEST(ToolLines, EachLineOfAMessageStartsWithTheToolsName) {
    struct Case {
        std::string message;
        std::string printed;
    };
    const Case cases[] = {
        {"one line", "meltro: one line\n"},
        {"first\nsecond", "meltro: first\nmeltro: second\n"},
        // Line ends at the end are no lines of their own; empty lines
        // within are.
        {"first\n\nthird\n\n", "meltro: first\nmeltro: \nmeltro: third\n"},
        {"the sets are:\n  \"a\"\n  \"b\"", "meltro: the sets are:\nmeltro:   \"a\"\nmeltro:   \"b\"\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(tool_lines(c.message), c.printed) << c.message;
}

}  // namespace
