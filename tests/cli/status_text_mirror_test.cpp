// The tool's texts of the status codes are the file engine's, word for
// word: the tool prints on the terminal what the engine writes to the log.
#include <gtest/gtest.h>

#include <string>

#include "filetran/status_message.h"
#include "status_text.h"

namespace {

TEST(StatusTextMirror, EveryCodeHasTheEnginesText) {
    const std::string record = "PM45102      -27 28 12.345  153 01 40.123\n";
    for (const std::string grid : {"/grids/national.gsb", "no_grid_specified", "national"}) {
        meltro::StatusMessage engine;
        engine.grid_path = grid;
        engine.input_path = "/jobs/in.dat";
        engine.output_path = "/jobs/out/cadastre.kif";
        engine.log_path = "/jobs/run.log";
        const meltro::cli::MessagePaths tool{grid, "/jobs/in.dat", "/jobs/out/cadastre.kif", "/jobs/run.log"};
        for (int code = 0; code <= 26; ++code) {
            engine.compose(code, record.c_str());
            EXPECT_EQ(meltro::cli::status_text(code, tool, record), engine.message) << code << " " << grid;
        }
        // Without a record: the code-13 text that names none.
        engine.compose(13, nullptr);
        EXPECT_EQ(meltro::cli::status_text(13, tool), engine.message);
    }
}

}  // namespace
