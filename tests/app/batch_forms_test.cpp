// The rules of the points file and folder dialogs, without widgets.
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <filesystem>

#include "batch/file_tran_job.h"
#include "batch/points_dir_create_dlg.h"
#include "batch/points_dir_form.h"
#include "batch/points_file_form.h"
#include "batch/run_tally.h"
#include "resources/string_table.h"
#include "support/test_files.h"

namespace brelka {
namespace {

// Only the datums are set here: 0 in, 1 out. The other fields keep what UserSettings constructs,
// and callers then change one field at a time, so each expectation turns on the field just
// changed.
UserSettings agdToGdaGeographic() {
    UserSettings s;
    s.InputDatum = 0;
    s.OutputDatum = 1;
    return s;
}

// One row of the table below. The order of the fields is the order of the braces, with each input
// value directly before its output value.
struct RequestCase {
    const char* name;
    std::string input, output;
    int32_t inputDatum, outputDatum, inputProj, outputProj, inputDms, outputDms, inputHP, outputHP;
    std::string text;  // empty: refused silently; "ok": accepted
    // Rows that leave out the icon and the focus still assert them: a refusal must then carry
    // Exclamation and focusControl 0.
    MessageIcon icon = MessageIcon::Exclamation;
    int focus = 0;
};

// The rows on names and file types all use datums 0 to 1, so the check for equal parameters cannot
// be what refuses them. The rows on equal parameters in turn use plain .dat names that pass every
// earlier check.
TEST(PointsFileForm, TheRequestIsCheckedInOrder) {
    const std::string same = "The input and output coordinate parameters are the same.";
    // What counts as equal depends on the projection. With datum 1 on both sides and geographic
    // coordinates, a differing HP or angle format is enough to be accepted. With both sides on the
    // map grid the row has angle formats 0 and 2 and HP 1 and 0, and is refused as the same all
    // the same. Grid to geographic on one datum is a real change and is accepted.
    const RequestCase cases[] = {
        {"empty input", "", "b.dat", 0, 1, 0, 0, 0, 0, 0, 0, ""},
        {"empty output", "a.dat", "", 0, 1, 0, 0, 0, 0, 0, 0, ""},
        {"same name", "/d/a.dat", "/d/a.dat", 0, 1, 0, 0, 0, 0, 0, 0,
         "The input and output file names can not be the same."},
        {"names differing in case", "/d/a.dat", "/d/A.dat", 0, 1, 0, 0, 0, 0, 0, 0, "ok"},
        {"no input type", "/d/a", "/d/b.dat", 0, 1, 0, 0, 0, 0, 0, 0, "Please specify an input file type.",
         MessageIcon::Exclamation, id::InputFileEdit},
        {"no output type", "/d/a.dat", "/d/b", 0, 1, 0, 0, 0, 0, 0, 0, "Please specify an output file type.",
         MessageIcon::Exclamation, id::OutputFileEdit},
        {"text to KIF, type as typed", "points.DAT", "points.KIF", 0, 1, 0, 0, 0, 0, 0, 0,
         "The input file type does not contain sufficient data to create a valid .KIF file.\n"},
        {"csv to man", "a.csv", "b.man", 0, 1, 0, 0, 0, 0, 0, 0,
         "The input file type does not contain sufficient data to create a valid .man file.\n"},
        {"kif to dat", "a.kif", "b.dat", 0, 1, 0, 0, 0, 0, 0, 0, "A .dat file can not be created from a .kif file.\n"},
        {"man to kif", "a.man", "b.kif", 0, 1, 0, 0, 0, 0, 0, 0, "A .kif file can not be created from a .man file.\n"},
        {"man to res", "a.man", "b.res", 0, 1, 0, 0, 0, 0, 0, 0, "A .res file can not be created from a .man file.\n"},
        {"res to man", "a.res", "b.man", 0, 1, 0, 0, 0, 0, 0, 0, "A .man file can not be created from a .res file.\n"},
        {"man to man", "a.man", "b.man", 0, 1, 0, 0, 0, 0, 0, 0, "ok"},
        {"res to csv", "a.res", "b.csv", 0, 1, 0, 0, 0, 0, 0, 0, "ok"},
        {"four-letter type", "a.data", "b.dat", 0, 1, 0, 0, 0, 0, 0, 0,
         "Brelka cannot read this type of input file: data\n\n", MessageIcon::Exclamation, id::InputFileEdit},
        {"same geographic parameters", "a.dat", "b.dat", 1, 1, 0, 0, 0, 0, 0, 0, same, MessageIcon::Information},
        {"only the output HP differs", "a.dat", "b.dat", 1, 1, 0, 0, 0, 0, 0, 1, "ok"},
        {"only the angle format differs", "a.dat", "b.dat", 1, 1, 0, 0, 0, 2, 0, 0, "ok"},
        {"same datum, both map grid", "a.dat", "b.dat", 0, 0, 1, 1, 0, 2, 1, 0, same, MessageIcon::Information},
        {"same datum, grid to geographic", "a.dat", "b.dat", 0, 0, 1, 0, 0, 0, 0, 0, "ok"},
    };
    for (const RequestCase& c : cases) {
        // Fresh settings for each row, so that nothing carries over from the row before.
        UserSettings s;
        s.InputDatum = c.inputDatum;
        s.OutputDatum = c.outputDatum;
        s.InputProj = c.inputProj;
        s.OutputProj = c.outputProj;
        s.InputDMS = c.inputDms;
        s.OutputDMS = c.outputDms;
        // The two HP values travel in the request with the file names, while datum, projection and
        // angle format are read from the settings.
        const auto problem = checkPointsFileRequest({c.input, c.output, c.inputHP, c.outputHP}, s);
        if (c.text == "ok") {
            // The streamed message is evaluated only when the expectation fails, that is when a
            // problem exists, so the dereference in it never meets an empty optional.
            EXPECT_FALSE(problem) << c.name << ": " << problem->text;
            continue;
        }
        // ASSERT rather than EXPECT, because the following lines dereference the problem. A
        // failure here ends the whole test, so later rows are then not tried.
        ASSERT_TRUE(problem) << c.name;
        EXPECT_EQ(problem->text, c.text) << c.name;
        // A silent refusal is a problem with an empty text. Its icon and focus carry no promise,
        // so they are not compared.
        if (!c.text.empty()) {
            EXPECT_EQ(problem->icon, c.icon) << c.name;
            EXPECT_EQ(problem->focusControl, c.focus) << c.name;
        }
    }
}

TEST(PointsFileForm, EnableRulesCountOnlyLowerCaseSpecialTypes) {
    UserSettings s = agdToGdaGeographic();
    // An output type of "kif" switches off both the output format and the header, although the
    // output is geographic and would otherwise have a format to choose. The input side is judged
    // separately and stays on.
    PointsFileEnables e = pointsFileEnables(s, "dat", "kif", false);
    EXPECT_TRUE(e.inputFormat);
    EXPECT_FALSE(e.outputFormat);
    EXPECT_FALSE(e.header);
    EXPECT_TRUE(e.saveAs);
    // The last argument set to true is what switches saveAs off here; the types have no part in
    // it.
    e = pointsFileEnables(s, "KIF", "KIF", true);  // exact comparison: upper case counts as text
    EXPECT_TRUE(e.inputFormat);
    EXPECT_TRUE(e.header);
    EXPECT_FALSE(e.saveAs);
    // The settings can switch the formats off too, with plain text types on both sides: InputDMS 2
    // does it for the input, and a map grid output does it for the output.
    s.InputDMS = 2;
    s.OutputProj = 1;
    e = pointsFileEnables(s, "dat", "dat", false);
    EXPECT_FALSE(e.inputFormat);
    EXPECT_FALSE(e.outputFormat);
}

TEST(PointsFileForm, BrowseAndSaveAsAskTheChooserFromTheFields) {
    // The field is taken apart into folder, name and extension, and the extension picks the
    // filter: csv gives 1, and res below gives 4.
    ChooseFileRequest r = browseRequest("/survey/jobs/a.csv", false);
    EXPECT_TRUE(r.multiple);
    EXPECT_EQ(r.startFolder, "/survey/jobs");
    EXPECT_EQ(r.proposedName, "a.csv");
    EXPECT_EQ(r.defaultExtension, "csv");
    EXPECT_EQ(r.filterIndex, 1);
    EXPECT_EQ(r.title, "Select coordinate input file(s) to transform...");
    // The field may hold the pattern that browseOutcome writes for several files, with a space
    // between the folder and the star. That space must not reach the proposed name.
    r = browseRequest("/survey/jobs/ *.res", true);
    EXPECT_EQ(r.proposedName, "*.res");
    EXPECT_EQ(r.filterIndex, 4);

    // With the output field still empty, the chooser starts in the input file's folder and
    // proposes no name. A .kif input narrows the filter to .kif and all files, in line with the
    // rule that a .kif cannot become a .dat.
    r = saveAsRequest("/survey/in/a.kif", "");
    EXPECT_TRUE(r.save);
    EXPECT_EQ(r.startFolder, "/survey/in");
    EXPECT_EQ(r.proposedName, "");
    EXPECT_EQ(r.filter, "KIF (Karrundel Interchange Format) (*.kif)|*.kif;|All Files(*.*)|*.*||");
    EXPECT_EQ(r.filterIndex, 2);
    // Once the output field is filled in, its own folder and name win over those of the input.
    r = saveAsRequest("/survey/in/a.man", "/survey/out/b.csv");
    EXPECT_EQ(r.startFolder, "/survey/out");
    EXPECT_EQ(r.proposedName, "b.csv");
    EXPECT_EQ(r.title, "Save transformed coordinate output file as...");
}

TEST(PointsFileForm, BrowseNamesTheSelectionAndRefusesMixedTypes) {
    // The second argument tells whether the form was in multiple-files mode before the choice. One
    // file chosen from that mode brings the form back to a single name.
    BrowseOutcome one = browseOutcome({"/d/p1.dat"}, true);
    EXPECT_FALSE(one.multipleFiles);
    EXPECT_EQ(one.inputField, "/d/p1.dat");
    // The optional must hold a value here: an empty string in it is the order to clear the field,
    // which is not the same as no value at all.
    ASSERT_TRUE(one.outputField);
    EXPECT_EQ(*one.outputField, "");  // leaving multiple-files mode clears the output

    // p3.DAT belongs with the .dat files, so types are compared without regard to case. The
    // underscore in the output pattern is the prefix that multipleFilesOutputPath gives each file,
    // as in /d/_p1.dat.
    BrowseOutcome three = browseOutcome({"/d/p1.dat", "/d/p2.dat", "/d/p3.DAT"}, false);
    EXPECT_FALSE(three.problem);
    EXPECT_TRUE(three.multipleFiles);
    EXPECT_EQ(three.inputField, "/d/ *.dat");
    EXPECT_EQ(*three.outputField, "/d/ _*.dat");
    EXPECT_EQ(three.files.size(), 3u);

    // A mixed selection is refused as a whole: no file of it is kept, and the form does not enter
    // multiple-files mode.
    BrowseOutcome mixed = browseOutcome({"/d/p1.dat", "/d/p2.csv"}, false);
    ASSERT_TRUE(mixed.problem);
    EXPECT_NE(mixed.problem->text.find("not all of one type"), std::string::npos);
    EXPECT_FALSE(mixed.multipleFiles);
    EXPECT_TRUE(mixed.files.empty());
}

TEST(PointsFileForm, OutputFilesTakeTheOutputTypesExtension) {
    // The underscore keeps the output apart from the input, since both lie in one folder. An
    // extension that already matches apart from case is left as typed, so P1.DAT becomes _P1.DAT,
    // and any other is replaced.
    EXPECT_EQ(multipleFilesOutputPath("/d/p1.dat", "dat"), "/d/_p1.dat");
    EXPECT_EQ(multipleFilesOutputPath("/d/P1.DAT", "dat"), "/d/_P1.DAT");
    EXPECT_EQ(multipleFilesOutputPath("/d/a.dat", "csv"), "/d/_a.csv");
    // The first flag adds the underscore, for output into the input folder, and the second puts
    // the sub-folder into the path. With both set, "/in", "/s1" and a.dat as csv give
    // /in/s1/_a.csv. With the second one off, "/s1" is dropped even though it was passed.
    EXPECT_EQ(folderOutputPath("/out", "", "a.dat", false, false, "csv"), "/out/a.csv");
    EXPECT_EQ(folderOutputPath("/in", "", "a.dat", true, false, "dat"), "/in/_a.dat");
    EXPECT_EQ(folderOutputPath("/in", "/s1", "a.dat", true, true, "csv"), "/in/s1/_a.csv");
    EXPECT_EQ(folderOutputPath("/out", "/s1", "b.dat", false, true, "dat"), "/out/s1/b.dat");
    EXPECT_EQ(folderOutputPath("/out", "/s1", "b.dat", false, false, "dat"), "/out/b.dat");
}

TEST(PointsFileForm, TheZoneIsAskedForKifGridOutputAlways) {
    UserSettings s = agdToGdaGeographic();
    s.OutputProj = 1;
    s.PromptOutputZone = 0;
    // A KIF output on the map grid asks for the zone even with PromptOutputZone at 0, while a .dat
    // output follows the setting. Upper case counts as KIF here, unlike in pointsFileEnables.
    EXPECT_TRUE(asksForOutputZone("KIF", s, false));
    EXPECT_FALSE(asksForOutputZone("dat", s, false));
    s.PromptOutputZone = 1;
    EXPECT_TRUE(asksForOutputZone("dat", s, false));
    // The third argument silences the question for a .dat output although the setting asks for it.
    EXPECT_FALSE(asksForOutputZone("dat", s, true));
    // Geographic output has no zone, so even a .kif file asks nothing.
    s.OutputProj = 0;
    EXPECT_FALSE(asksForOutputZone("kif", s, false));
    // The argument is the datum as the settings number it: 0 for AGD, 1 for GDA94, 2 for GDA2020.
    EXPECT_EQ(zonePromptText(1), "Specify the MGA94 zone");
    EXPECT_EQ(zonePromptText(0), "Specify the AMG zone");
    EXPECT_EQ(zonePromptText(2), "Specify the MGA2020 zone");
}

TEST(PointsFileForm, TheStatusBarNamesEachCoordinateSystemInThreeLetters) {
    // The list runs datum by datum, with the geographic name before the map grid one. A change of
    // order here changes which place in the list belongs to which system.
    EXPECT_EQ(coordinateSystemNames(), (std::vector<std::string>{"AGD", "AMG", "GDA", "MGA", "G20", "M20"}));
    EXPECT_EQ(coordinateSystemName(MELTRO_GDA2020, 0), "G20");
    EXPECT_EQ(coordinateSystemName(MELTRO_GDA2020, 1), "M20");
    EXPECT_EQ(coordinateSystemName(MELTRO_GDA94, 1), "MGA");
}

TEST(PointsFileForm, OnlyARunBetweenGda94AndGda2020GoesWithoutTheGrid) {
    UserSettings s = UserSettings::defaults("");
    s.DistortionGrid = "/grids/failed.gsb";
    // The table needs a grid that cannot be used, because a usable one is handed on whatever the
    // datums are.
    s.grid_status = 3;  // indexing failed
    struct Case {
        int32_t input, output;
        bool needsGrid;
    };
    // Only the pairs 1 to 2 and 2 to 1 do without the grid. Equal datums, as in 1 to 1 and 2 to 2,
    // still count as needing it.
    const Case cases[] = {{0, 1, true}, {1, 0, true}, {0, 2, true}, {2, 0, true},
                          {1, 2, false}, {2, 1, false}, {1, 1, true}, {2, 2, true}};
    for (const Case& c : cases) {
        s.InputDatum = c.input;
        s.OutputDatum = c.output;
        EXPECT_EQ(runNeedsDistortionGrid(s), c.needsGrid) << c.input << " -> " << c.output;
        // A grid that failed is still passed on by name when the run needs it. Only a run that can
        // do without it gets kNoGridSpecified instead.
        EXPECT_EQ(runGridPath(s), c.needsGrid ? "/grids/failed.gsb" : kNoGridSpecified);
    }
    // A usable grid is handed on: it may be a GDA94 to GDA2020 grid.
    s.grid_status = ST_OK;
    EXPECT_EQ(runGridPath(s), "/grids/failed.gsb");
}

// A file the engine read to its end: `read` records, `transformed` points
// of them, `grid` through the distortion grid.
FileReport readFile(const std::string& name, int read, int transformed, int grid) {
    FileReport f;
    f.name = name;
    f.counts.result = 1;
    // Points read are only the records that came out as points; the rest go to records_failed. For
    // 12 records with 10 transformed this gives 10 and 2, and the summary gets its "10 of 12
    // records" by way of their sum.
    f.counts.points_read = transformed;
    f.counts.points_transformed = transformed;
    f.counts.points_transformed_grid = grid;
    f.counts.records_failed = read - transformed;
    return f;
}

FileReport failedFile(const std::string& name, const std::string& why) {
    FileReport f;
    f.name = name;
    // The counts keep their initial values, so a failed file adds nothing to the record totals:
    // one good file of 3 records beside two failed ones reads "3 of 3 records".
    f.end = FileReport::End::Failed;
    f.failure = why;
    return f;
}

FileReport cancelledFile(const std::string& name, bool earlierOutput) {
    FileReport f;
    f.name = name;
    f.end = FileReport::End::Cancelled;
    // This flag chooses the wording about the output: either the earlier file of that name is left
    // as it was, or no output file was written.
    f.earlierOutput = earlierOutput;
    return f;
}

// The number of files is what the run set out to do and may exceed the number of reports. The
// difference is what a cancelled run calls not started: 4 files with 2 reports leave 2.
RunTally tallyOf(int files, const std::vector<FileReport>& reports) {
    RunTally tally;
    tally.start(files);
    for (const FileReport& r : reports) tally.add(r);
    return tally;
}

TEST(PointsFileForm, TheSummaryFollowsTheCounts) {
    struct Case {
        // This flag, not the number of files, picks the wording: a multiple-files run of one file
        // still says "1 file was successfully transformed".
        bool multiple;
        RunTally tally;
        std::string text, caption;
        MessageIcon icon;
    };
    // The summary ends in one of two questions. A single file that gave no points leads to trying
    // a different file. A cancelled file or any multiple-files run leads to transforming another.
    const std::string another = "Do you wish to transform another points file?";
    const std::string anotherCaption = "Transform another points file?";
    const std::string different = "Do you wish to try a different points file?";
    const std::string differentCaption = "Try a different points file?";
    const std::string seeLog = "See the log file for details.\n\n";
    // This ends in a blank line, as the engine's texts do in the log. The multiple-files summary
    // has to trim that, since the expected text goes on with "(and 1 more file" after a single
    // line break.
    const std::string unwritable = "Brelka could not write to the specified output file:\n/jobs/_p2.dat\n\n";
    // The grid is mentioned only when it took fewer points than were transformed: 10 of 10 says
    // nothing of it, 7 of 10 adds a sentence. A single failed file only refers to the log, while a
    // run of several files quotes the first failure and counts the others.
    const Case cases[] = {
        {false, tallyOf(1, {readFile("a.dat", 10, 10, 10)}), "10 points were transformed.\n\n" + another,
         anotherCaption, MessageIcon::Question},
        // Records the engine could not read are counted as the tool counts them.
        {false, tallyOf(1, {readFile("a.dat", 12, 10, 10)}),
         "10 of 12 records were transformed. 2 records were not transformed.\n" + seeLog + another, anotherCaption,
         MessageIcon::Exclamation},
        {false, tallyOf(1, {readFile("a.dat", 1, 0, 0)}),
         "0 of 1 record was transformed. 1 record was not transformed.\n" + seeLog + different, differentCaption,
         MessageIcon::Exclamation},
        {false, tallyOf(1, {readFile("a.dat", 10, 10, 7)}),
         "10 points were transformed. 7 points were transformed  \nusing the distortion grid. See the log file for "
         "details.\n\n" + another,
         anotherCaption, MessageIcon::Question},
        {false, tallyOf(1, {readFile("empty.dat", 0, 0, 0)}),
         "empty.dat holds no records: no points were transformed.\n\n" + different, differentCaption,
         MessageIcon::Exclamation},
        {false, tallyOf(1, {failedFile("a.dat", unwritable)}), "0 points were transformed. \n" + seeLog + different,
         differentCaption, MessageIcon::Exclamation},
        {false, tallyOf(1, {cancelledFile("big.dat", true)}),
         "The transformation of big.dat was cancelled before it was done.\nIts output file was not written: the "
         "earlier file of that name is left as it was.\n\n" + another,
         anotherCaption, MessageIcon::Question},
        {false, tallyOf(1, {cancelledFile("big.dat", false)}),
         "The transformation of big.dat was cancelled before it was done.\nNo output file was written.\n\n" + another,
         anotherCaption, MessageIcon::Question},
        {true, tallyOf(3, {readFile("p1.dat", 3, 3, 3), readFile("p2.dat", 3, 3, 3), readFile("p3.dat", 3, 3, 3)}),
         "3 files were successfully transformed. \n" + seeLog + another, anotherCaption, MessageIcon::Question},
        {true, tallyOf(1, {readFile("p1.dat", 3, 3, 3)}), "1 file was successfully transformed. \n" + seeLog + another,
         anotherCaption, MessageIcon::Question},
        // Files whose every record failed are not "successfully transformed".
        {true, tallyOf(2, {readFile("p1.dat", 2, 0, 0), readFile("p2.dat", 2, 0, 0)}),
         "0 of 2 files were successfully transformed. 2 files had errors.\n0 of 4 records were transformed.\n\n" +
             seeLog + another,
         anotherCaption, MessageIcon::Exclamation},
        {true, tallyOf(3, {readFile("p1.dat", 3, 3, 3), failedFile("p2.dat", unwritable), failedFile("p3.dat", "x")}),
         "1 of 3 files was successfully transformed. 2 files had errors.\n3 of 3 records were transformed.\n\n"
         "p2.dat could not be transformed:\nBrelka could not write to the specified output file:\n/jobs/_p2.dat\n"
         "(and 1 more file; see the log file)\n\n" + seeLog + another,
         anotherCaption, MessageIcon::Exclamation},
        {true, tallyOf(4, {readFile("p1.dat", 3, 3, 3), cancelledFile("p2.dat", true)}),
         "1 of 4 files was successfully transformed.\n\nThe run was cancelled during p2.dat: its output file was not "
         "written (the earlier file of that name is left as it was).\n2 files were not started.\n\n" + seeLog + another,
         anotherCaption, MessageIcon::Question},
    };
    for (const Case& c : cases) {
        const Message m = pointsFileSummary(c.multiple, c.tally);
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(m.caption, c.caption);
        EXPECT_EQ(m.icon, c.icon) << c.text;
        // Whatever the outcome, the summary is a yes-or-no question with No as the default.
        EXPECT_EQ(m.buttons, MessageButtons::YesNo);
        EXPECT_TRUE(m.defaultNo);
    }
}

TEST(FolderForm, TheSummaryFollowsTheFiles) {
    // The trailing spaces are part of the expected text, as the comparison is exact.
    const std::string another = "Do you wish to transform another folder?    ";
    const std::string seeLog = "See the log file for details.\n\n";
    EXPECT_EQ(folderSummary(tallyOf(1, {readFile("a.dat", 3, 3, 3)})).text,
              "1 file was transformed. \n" + seeLog + another);
    // A folder without files is no error: it gets the plain sentence and the Question icon, unlike
    // a single points file without records, which gets Exclamation.
    EXPECT_EQ(folderSummary(tallyOf(0, {})).text, "0 files were transformed. \n" + seeLog + another);
    EXPECT_EQ(folderSummary(tallyOf(0, {})).icon, MessageIcon::Question);

    // Into a folder where no file can be made, each file's failure is one
    // and the same: the first is shown.
    const std::string unwritable = "Brelka could not write to the specified output file:\n/proc/self/a.dat\n\n";
    // Unlike the summary of several points files, this one gives no line of record counts, only
    // files and the first failure.
    const Message failed = folderSummary(tallyOf(2, {failedFile("a.dat", unwritable), failedFile("b.dat", unwritable)}));
    EXPECT_EQ(failed.text, "0 of 2 files were transformed. 2 files had errors.\n\n"
                           "a.dat could not be transformed:\nBrelka could not write to the specified output file:\n"
                           "/proc/self/a.dat\n(and 1 more file; see the log file)\n\n" + seeLog + another);
    EXPECT_EQ(failed.icon, MessageIcon::Exclamation);

    // One file is done and the other two belong to the folder that was not created. All 3 are
    // accounted for, so no line says that files were not started, yet the icon warns because
    // points were left out.
    RunTally skipped = tallyOf(3, {readFile("a.dat", 3, 3, 3)});
    skipped.skipFolder("/out/s1", 2, true);
    const Message declined = folderSummary(skipped);
    EXPECT_EQ(declined.text, "1 of 3 files was transformed.\n\nThe output folder /out/s1 was not created: the files "
                             "for it were not transformed.\n\n" + seeLog + another);
    EXPECT_EQ(declined.icon, MessageIcon::Exclamation);

    // Cancelled between two files, the run has no file in hand to name. The 2 files not started
    // are the 3 planned less the 1 reported.
    RunTally cancelled = tallyOf(3, {readFile("a.dat", 3, 3, 3)});
    cancelled.cancelBetweenFiles();
    EXPECT_EQ(folderSummary(cancelled).text, "1 of 3 files was transformed.\n\nThe run was cancelled.\n2 files were "
                                             "not started.\n\n" + seeLog + another);
}

TEST(PointsFileForm, TheLogTextsOfAFile) {
    EXPECT_EQ(fileBeginningLogText("/in/a.dat", "/out/b.dat"),
              "Beginning of points file transformation...\nInput file:      /in/a.dat\nOutput file:     /out/b.dat\n\n");
    // Equal counts leave out the line about the grid; with 5 and 3 below it appears.
    EXPECT_EQ(fileEndLogText(5, 5), "\n>>  5 points were transformed in total. \n\nEnd of points file transformation.\n\n");
    EXPECT_EQ(fileEndLogText(5, 3),
              "\n>>  5 points were transformed in total. \n>>  3 points were transformed using the distortion "
              "grid.\n\nEnd of points file transformation.\n\n");
    EXPECT_EQ(folderFileLogText("a.dat"), "\nFile:           ../a.dat\n");
    // The sub-folder comes with its leading slash, so ".." alone goes before it, while a bare file
    // name gets "../".
    EXPECT_EQ(subFolderLogText("/s1"), "\nSub folder:     ../s1\n");
    EXPECT_EQ(folderFileSummaryLogText(4, 2),
              ">>  4 points were transformed in total. \n>>  2 points were transformed using the distortion grid.\n");
    // The first number is the files transformed, the second those with errors.
    EXPECT_EQ(folderTotalsLogText(0, 1),
              "Total number of files successfully transformed: 0.   1 file(s) had errors.\n\n");
}

// The engine ended in the middle of a report: the note of the Cancel
// starts on a line of its own.
TEST(PointsFileForm, TheCancelNoteStartsOnALineOfItsOwn) {
    meltro::test::TempDir dir;
    const std::string text = ">>  Transformation cancelled: the output file was not written.\n\n";
    // The text stops in mid-line with no line break, which is what makes the note below start with
    // one.
    meltro::test::write_file(dir.file("cut.log"), "The following record does not contain val");
    EXPECT_EQ(onLineOfItsOwn(dir.file("cut.log"), text), "\n" + text);
    meltro::test::write_file(dir.file("whole.log"), "End of points file transformation.\n\n");
    EXPECT_EQ(onLineOfItsOwn(dir.file("whole.log"), text), text);
    // A log that does not exist has no unfinished line, so the note comes back as it is, without
    // an error.
    EXPECT_EQ(onLineOfItsOwn(dir.file("none.log"), text), text);
}

TEST(PointsFileForm, TheRecordRefusesWhatDoesNotFit) {
    UserSettings s = agdToGdaGeographic();
    s.LogFile = "/tmp/brelka.log";
    FileTranRecord record{};
    ASSERT_TRUE(fillFixedFields(record, s, "dat", "csv", DatumParameters{}));
    EXPECT_STREQ(record.program_title, "Brelka Datum Transformations");
    EXPECT_STREQ(record.log_mode, "a");
    // Types are fixed fields too: the four letters of "data" do not fit and are refused rather
    // than cut short.
    EXPECT_FALSE(fillFixedFields(record, s, "data", "csv", DatumParameters{}));
    ASSERT_TRUE(setFilePaths(record, "/in/a.dat", "/out/a.csv"));
    // At 608 characters the input path is too long. The refusal must leave the path set before in
    // place, so the length has to be checked before the field is overwritten.
    EXPECT_FALSE(setFilePaths(record, "/in/" + std::string(600, 'x') + ".dat", "/out/a.csv"));
    EXPECT_STREQ(record.input_file, "/in/a.dat");  // unchanged
}

TEST(FolderForm, TypeListsFollowTheInputType) {
    // The argument is the position in the list of input types: 3 is csv, 4 kif, 5 man and 6 res. A
    // .kif input can only become .kif again.
    EXPECT_EQ(folderOutputTypes(4).types, std::vector<std::string>{"kif"});
    const FolderOutputTypes man = folderOutputTypes(5);
    EXPECT_EQ(man.types, (std::vector<std::string>{"dat", "txt", "prn", "csv", "man"}));
    // The selected entry is a position in the output list, not in the input list. For man it is 4
    // rather than 5, because the output list has no kif. In both lists checked here the input's
    // own type is preselected.
    EXPECT_EQ(man.selected, 4);
    const FolderOutputTypes csv = folderOutputTypes(3);
    EXPECT_EQ(csv.types, (std::vector<std::string>{"dat", "txt", "prn", "csv"}));
    EXPECT_EQ(csv.selected, 3);
    EXPECT_EQ(folderOutputTypes(6).types.back(), "res");
    // A position past either end gives an empty type instead of reading outside the list.
    EXPECT_EQ(folderInputType(7), "");
    EXPECT_EQ(folderInputType(-1), "");

    UserSettings s = agdToGdaGeographic();
    // Position 4 is a .kif input, so here the input format is off as well, in contrast to the .dat
    // to .kif case of the points file form.
    EXPECT_FALSE(folderEnables(s, 4, "kif").inputFormat);
    EXPECT_FALSE(folderEnables(s, 4, "kif").header);
    EXPECT_TRUE(folderEnables(s, 5, "dat").outputFormat);
}

TEST(FolderForm, TheBarCountsBytesIn64BitsAndNeverRunsBack) {
    // The braces make the shift a 64-bit one, and every size derived from it stays 64-bit: 3 GiB
    // would overflow a 32-bit int.
    const int64_t gib = int64_t{1} << 30;
    // Three files of 1.5 GiB: 4.5 GiB in all, more than a 32-bit count holds.
    FolderProgress bar(3 * (gib + gib / 2));
    // The share is cut down, not rounded: 1 of 4.5 GiB is 22.2 percent and shows 22, 1.5 GiB shows
    // 33, and 3 GiB, at 66.7, shows 66.
    EXPECT_EQ(bar.during(gib + gib / 2, static_cast<int32_t>(gib)), 22);
    EXPECT_EQ(bar.fileDone(gib + gib / 2), 33);
    // The second file begins at offset 0, and the bar must stay where the first one left it.
    EXPECT_EQ(bar.during(gib + gib / 2, 0), 33);
    EXPECT_EQ(bar.fileDone(gib + gib / 2), 66);

    // One file of 3 GiB: the library's 32-bit offset stops at its largest
    // value; the bar waits there and never passes 100 or goes back.
    FolderProgress big(3 * gib);
    // INT32_MAX is just under 2 GiB, so of 3 GiB it shows 66. The negative offset that follows
    // must not pull the bar back below that.
    EXPECT_EQ(big.during(3 * gib, INT32_MAX), 66);
    EXPECT_EQ(big.during(3 * gib, -5), 66);
    EXPECT_EQ(big.fileDone(3 * gib), 100);
    // Reporting the file a second time would count 6 of 3 GiB; the bar is held at 100.
    EXPECT_EQ(big.fileDone(3 * gib), 100);

    // Nothing counted: the bar keeps its place.
    FolderProgress empty(0);
    // A total of zero must not be divided by.
    EXPECT_EQ(empty.during(0, 100), 0);
    EXPECT_EQ(empty.fileDone(0), 0);
}

TEST(FolderForm, TheSameFolderIsJudgedOnTheFolderItself) {
    meltro::test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "in" / "sub");
    // The link has a path of its own but leads to the same folder, so comparing the path texts
    // would miss it.
    std::filesystem::create_directory_symlink(dir.path() / "in", dir.path() / "link");
    const std::string in = dir.file("in");
    EXPECT_TRUE(sameFolder(in, dir.file("in/.")));
    EXPECT_TRUE(sameFolder(in, dir.file("in/sub/..")));
    EXPECT_TRUE(sameFolder(in, dir.file("link")));
    EXPECT_FALSE(sameFolder(in, dir.file("in/sub")));
    // A folder that does not exist is simply not the same one; the question is answered without an
    // error.
    EXPECT_FALSE(sameFolder(in, dir.file("missing")));
}

// A log that is one of the run's files would have the reports written into
// the user's points (or lost to the output's replacement): refused before
// the run writes anything, under any name of the file.
TEST(PointsFileForm, ALogThatIsOneOfTheRunsFilesIsRefused) {
    meltro::test::TempDir dir;
    const std::string input = dir.file("a.dat");
    const std::string output = dir.file("_a.dat");
    meltro::test::write_file(input, "PM1 -27 30 00 153 00 00\n");
    std::filesystem::create_symlink(input, dir.file("linked.dat"));
    // The pair that clashes stands second, so the check has to go through all the files and not
    // only the first.
    const std::vector<std::pair<std::string, std::string>> files{{dir.file("other.dat"), dir.file("_other.dat")},
                                                                 {input, output}};
    struct Case {
        std::string log;
        const char* which;  // nothing: the log may be used
    };
    // The output file is never created here, yet it must be recognised, so looking only at files
    // that exist would not do. The linked name and the one with "./" show that differing spellings
    // of the input are caught as well.
    for (const Case& c : {Case{input, "input"}, Case{dir.file("linked.dat"), "input"},
                          Case{dir.file("./a.dat"), "input"}, Case{output, "output"},
                          Case{dir.file("Brelka.log"), nullptr}, Case{"", nullptr}}) {
        SCOPED_TRACE(c.log);
        const auto problem = logAmongFilesProblem(c.log, files);
        if (c.which == nullptr) {
            EXPECT_FALSE(problem.has_value());
            continue;
        }
        ASSERT_TRUE(problem.has_value());
        // The message gives the log's path as it was set, such as the link's own name, so that the
        // user recognises it in the Options.
        EXPECT_EQ(*problem, std::string("The transformation log is the ") + c.which + " file:\n" + c.log +
                                "\n\nChoose another log file in the Options before transforming it.");
    }
}

TEST(FolderForm, ALogThatIsOneOfTheFolderFilesIsRefused) {
    meltro::test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "in" / "north");
    for (const char* name : {"in/a.dat", "in/north/b.dat", "in/run.log", "elsewhere.dat"})
        meltro::test::write_file(dir.path() / name, "x\n");
    struct Case {
        const char* log;
        const char* type;
        bool subfolders;
        bool refused;
    };
    // A log is refused only if the run would read it as input: it must exist, lie in the folder,
    // have the chosen type in either case, and sit in a sub-folder only when those are included.
    // So in/north/b.dat passes without sub-folders and is refused with them.
    for (const Case& c : {Case{"in/a.dat", "dat", false, true}, Case{"in/a.dat", "DAT", false, true},
                          Case{"in/a.dat", "csv", false, false}, Case{"in/north/b.dat", "dat", false, false},
                          Case{"in/north/b.dat", "dat", true, true}, Case{"in/run.log", "dat", true, false},
                          Case{"elsewhere.dat", "dat", true, false}, Case{"in/missing.dat", "dat", true, false}}) {
        SCOPED_TRACE(std::string(c.log) + " " + c.type + (c.subfolders ? " with subfolders" : ""));
        const auto problem = logAmongInputsProblem(dir.file(c.log), dir.file("in"), c.type, c.subfolders);
        EXPECT_EQ(problem.has_value(), c.refused);
        // Only the path is required in the message; the rest of its wording is left open.
        if (problem) EXPECT_NE(problem->find(dir.file(c.log)), std::string::npos) << *problem;
    }
}

TEST(FolderForm, TheCreatePromptBreaksOnlyWordsTooWideToWrap) {
    EXPECT_EQ(createFolderMessage("/out/s1"),
              "The folder  \"/out/s1\"  could not be found.\n\nWould you like to create it?");
    // A made-up measure of 10 per character keeps the test independent of fonts. The limit of 300
    // then means 30 characters, and the quoted path of 103 characters needs at least four pieces.
    const auto widthOf = [](const QString& text) { return static_cast<int>(text.size()) * 10; };
    const QString message = QString::fromStdString(createFolderMessage("/" + std::string(100, 'x')));
    const QString fitted = breakLongWords(message, 300, widthOf);
    QString rejoined = fitted;
    // The breaks are zero-width spaces, which show nothing but allow a line to wrap. Taking them
    // out must give back the message exactly, so no character was lost or replaced.
    rejoined.remove(QChar(0x200B));
    EXPECT_EQ(rejoined, message);  // the path reads as it is
    // Splitting at the ordinary spaces and line breaks as well as the inserted ones leaves the
    // pieces that cannot wrap any further, and each of these has to fit.
    for (const QString& piece : fitted.split(QRegularExpression(QStringLiteral("[ \\n\\x{200B}]"))))
        EXPECT_LE(widthOf(piece), 300) << piece.toStdString();
    // No word here is wider than 50, so the text must come back without a single inserted break.
    EXPECT_EQ(breakLongWords(QStringLiteral("short words only"), 300, widthOf), QStringLiteral("short words only"));
}

}  // namespace
}  // namespace brelka
