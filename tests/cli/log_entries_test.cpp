// Entries of one kind among those a run appended to the log.
#include <gtest/gtest.h>

#include <string>

#include "log_entries.h"
#include "meltro.h"
#include "status_text.h"
#include "support/test_files.h"

namespace {

using namespace meltro::cli;
using meltro::common::count_entries_in;
using meltro::common::count_log_entries;

std::string cut(const std::string& record) { return status_text(ST_TEXT_CUT, {}, record); }

TEST(LogEntries, TextsCutAreCountedByTheirHeadingAndRecord) {
    const std::string other = status_text(ST_NOT_NUMERIC, {}, std::string("PM2 -27 3O\n"));
    // A CSV record that reads like the heading is put before the marker,
    // not after it: no entry of its own.  The entry after it starts on the
    // line of the marker that ends it.
    const std::string heading_as_record =
        status_text(ST_CSV_FIELDS, {}, std::string(text_cut_heading()));
    const std::string log = "\nmeltro 2.10: today\n" + cut("BOUNDARY-PEG-101,-27,28,12.345\n") + other +
                            cut("BOUNDARY-PEG-102,-27,28,13.345\r\n") + heading_as_record +
                            cut("long record without its line end");
    EXPECT_EQ(count_entries_in(log, text_cut_heading()), 3);
    EXPECT_EQ(count_entries_in(other, text_cut_heading()), 0);
    EXPECT_EQ(count_entries_in("", text_cut_heading()), 0);
}

TEST(LogEntries, OnlyWhatTheRunAppendedIsRead) {
    meltro::test::TempDir dir;
    const std::string before = "earlier run\n" + cut("OLD-MARK-NAME-1\n");
    meltro::test::write_file(dir.path() / "run.log", before + cut("NEW-MARK-NAME-1\n") + cut("NEW-MARK-NAME-2\n"));
    EXPECT_EQ(count_log_entries(dir.path() / "run.log", before.size(), text_cut_heading()), 2);
    EXPECT_EQ(count_log_entries(dir.path() / "run.log", 0, text_cut_heading()), 3);
    // A log that is no file cannot be read back.
    EXPECT_EQ(count_log_entries(dir.path() / "none.log", 0, text_cut_heading()), std::nullopt);
    EXPECT_EQ(count_log_entries(dir.path(), 0, text_cut_heading()), std::nullopt);
}

}  // namespace
