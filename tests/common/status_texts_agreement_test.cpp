// The texts of the status codes have one home, common/status_texts: the file
// engine writes them to the log, the tool prints them, the desktop program
// shows them.  Held against each other here: the tool's text is the log's
// for every code, and the desktop program's is the log's but for the codes
// it words its own way on purpose - and for those it does differ.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "filetran/status_message.h"
#include "meltro.h"
#include "shell/status_messages.h"
#include "status_text.h"

namespace {

// A record as a points file holds it: plain text, which the log writes as
// it was read (it quotes control characters, which the front ends' records,
// printed coordinates, never hold).
const std::string kRecord = "PM45102      -27 28 12.345  153 01 40.123\n";

// The grid of a run, the placeholder of no grid chosen, and a path without
// a type or a folder.
const char* const kGrids[] = {"/grids/national.gsb", "no_grid_specified", "national"};

// The codes whose text the desktop program words its own way for its windows.
const std::set<int> kDesktopWording = {ST_GRID_NOT_OPENED, ST_GRID_ERROR,      ST_SUBGRID_AMBIGUOUS, ST_NO_DATA,
                                       ST_OUTSIDE_GRID,    ST_RES_UNSUPPORTED, ST_LOG_NOT_WRITTEN};

constexpr int kFirstCode = ST_OBSOLETE_GRID - 2;
constexpr int kPastLastCode = ST_TEXT_CUT + 3;

// The log's text of `code`, with every file of the run at `file`: the
// desktop program names the one file of the failed operation.
std::string logged(int code, const std::string& grid, const std::string& file, const char* record) {
    meltro::StatusMessage engine;
    engine.grid_path = grid;
    engine.input_path = file;
    engine.output_path = file;
    engine.log_path = file;
    engine.compose(code, record);
    return engine.message;
}

std::string shown(int code, const std::string& grid, const std::string& file, const brelka::StatusArgument& argument) {
    brelka::StatusMessageRecord message{"previous text", grid, file};
    brelka::composeStatusMessage(message, code, argument);
    return message.message;
}

TEST(StatusTextsAgree, TheToolPrintsTheLogsTextOfEveryCode) {
    for (const std::string grid : kGrids) {
        meltro::StatusMessage engine;
        engine.grid_path = grid;
        engine.input_path = "/jobs/in.dat";
        engine.output_path = "/jobs/out/cadastre.kif";
        engine.log_path = "/jobs/run.log";
        const meltro::cli::MessagePaths tool{grid, "/jobs/in.dat", "/jobs/out/cadastre.kif", "/jobs/run.log"};
        for (int code = kFirstCode; code < kPastLastCode; ++code) {
            if (code == ST_NO_GRID) continue;  // no report of the engine: below
            SCOPED_TRACE(testing::Message() << "code " << code << ", grid " << grid);
            engine.compose(code, kRecord.c_str());
            EXPECT_EQ(meltro::cli::status_text(code, tool, kRecord), engine.message);
            engine.compose(code, nullptr);
            EXPECT_EQ(meltro::cli::status_text(code, tool), engine.message);
        }
    }
}

TEST(StatusTextsAgree, TheDesktopShowsTheLogsTextButWhereItWordsItsOwn) {
    for (const std::string grid : kGrids) {
        for (const std::string file : {"/jobs/in.dat", "/jobs/out/cadastre.kif", "cadastre"}) {
            for (int code = kFirstCode; code < kPastLastCode; ++code) {
                if (code == ST_NO_GRID || kDesktopWording.contains(code)) continue;
                SCOPED_TRACE(testing::Message() << "code " << code << ", grid " << grid << ", file " << file);
                EXPECT_EQ(shown(code, grid, file, kRecord), logged(code, grid, file, kRecord.c_str()));
                EXPECT_EQ(shown(code, grid, file, {}), logged(code, grid, file, nullptr));
                // A grid just chosen is no record either.
                EXPECT_EQ(shown(code, grid, file, brelka::NewGridMarker{}), logged(code, grid, file, nullptr));
            }
        }
    }
}

TEST(StatusTextsAgree, TheDesktopsOwnWordingDiffersFromTheLogs) {
    for (const int code : kDesktopWording) {
        SCOPED_TRACE(testing::Message() << "code " << code);
        EXPECT_NE(shown(code, "/grids/national.gsb", "/jobs/run.log", {}),
                  logged(code, "/grids/national.gsb", "/jobs/run.log", nullptr));
    }
    // An incomplete log: the log's text, then what the run did write.
    const std::string log = logged(ST_LOG_NOT_WRITTEN, {}, "/jobs/run.log", nullptr);
    const std::string desktop = shown(ST_LOG_NOT_WRITTEN, {}, "/jobs/run.log", {});
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(desktop.substr(0, log.size()), log);
    EXPECT_GT(desktop.size(), log.size());
}

TEST(StatusTextsAgree, ANoGridReportIsWordedAlikeByBothFrontEndsAndNeverLogged) {
    const std::string tool = meltro::cli::status_text(ST_NO_GRID, {"/grids/national.gsb", {}, {}, {}});
    EXPECT_FALSE(tool.empty());
    EXPECT_EQ(brelka::statusMessage(ST_NO_GRID, "/grids/national.gsb"), tool);
    EXPECT_EQ(logged(ST_NO_GRID, "/grids/national.gsb", "/jobs/in.dat", nullptr), "");
}

// The front ends count the texts a run cut by the first line of the
// engine's entries.
TEST(StatusTextsAgree, TheTextCutHeadingIsTheFirstLineOfTheLogsEntry) {
    const std::string entry = logged(ST_TEXT_CUT, {}, {}, kRecord.c_str());
    EXPECT_EQ(entry.substr(0, entry.find('\n') + 1), meltro::cli::text_cut_heading());
    const std::string desktop = brelka::statusMessage(ST_TEXT_CUT, {}, std::string());
    EXPECT_EQ(desktop.substr(0, desktop.find('\n') + 1), meltro::cli::text_cut_heading());
}

}  // namespace
