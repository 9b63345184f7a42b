// The points file dialog driven as a user would, through the real national
// grid: validation, Browse with one and with several files, the summary, the
// zone prompt, Cancel in the progress window and the progress of a large
// file.
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "batch/batch_status_bar.h"
#include "batch/points_dir_dlg.h"
#include "batch/points_dir_progress_dlg.h"
#include "batch/points_file_dlg.h"
#include "batch/points_file_zone_dlg.h"
#include "grid/parameter_sets.h"
#include "support/batch_fixture.h"
#include "support/synthetic_grid.h"

namespace brelka {
namespace {

using test::BatchTest;
using test::EndlessPointsFile;
using test::kStations;
using test::clickButton;
using test::ScriptedUser;
using meltro::test::read_file;

std::string sample(const std::string& name) { return read_file(std::string(MELTRO_SAMPLES_DIR) + "/" + name); }

// Each test writes its prompts into a ScriptedUser before the command runs, and the prompts are
// met in that order. A prompt added to the program therefore needs its answer at the matching
// place in the script, or the later answers go to the wrong windows.
class PointsFileTest : public BatchTest {
protected:
    // Runs "&Transform Points Files..." once; `inDialog` acts in the dialog
    // (the other prompts follow in the script). The summary is answered No.
    Message runCommand(ScriptedUser& user, const std::function<void(QDialog&)>& inDialog,
                       const std::function<void(ScriptedUser&)>& thenAsked = {}) {
        Message summary;
        // The whole script is laid down before trigger(), which returns only when the dialog and
        // its prompts are over. The order is fixed: the points file dialog, whatever thenAsked
        // adds, then the summary.
        user.dialog(inDialog);
        if (thenAsked) thenAsked(user);
        // The summary is copied into a local that the lambda holds by reference. That works
        // because the message is shown while trigger() is still running, so the local is alive and
        // filled when it is returned.
        user.message([&summary](const Message& m) {
            summary = m;
            return MessageAnswer::No;
        });
        window->action(id::TransformPointsFiles)->trigger();
        return summary;
    }
    // Names one input and one output file and presses "&Transform".
    static std::function<void(QDialog&)> transform(const std::string& input, const std::string& output) {
        // The names are captured by value. The parameters are references, often to temporaries
        // from path() or write(), and the returned function runs later, when the dialog is up.
        return [input, output](QDialog& d) {
            setText(d, id::InputFileEdit, input);
            setText(d, id::OutputFileEdit, output);
            clickButton(d, id::OK);
        };
    }
};

TEST_F(PointsFileTest, BothDialogsShowTheirSystemsToolTipsHelpAndLog) {
    // Settings that the window is to start with go into the fixture's settings before open(). Once
    // it is open, tests change window->settings() instead.
    settings.OutputProj = 1;
    // A viewer that notes the file it was given.
    const std::string noted = path("viewed.txt");
    // The script writes its first argument without a newline, so the noted text can be compared
    // with the log file's path as it stands.
    const std::string viewer = write("viewer.sh", "#!/bin/sh\nprintf '%s' \"$1\" > '" + noted + "'\n");
    // The script needs its execute permission to be started as a program; writing the file alone
    // does not give it that.
    std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
    ScriptedUser user;
    open();
    setenv("BRELKA_VIEWER", viewer.c_str(), 1);
    CPointsFileDlg pointsFile(window.get());
    CPointsDirDlg folder(window.get());
    for (HelpfulDialog* dialog : std::initializer_list<HelpfulDialog*>{&pointsFile, &folder}) {
        // The note of the first dialog's pass is removed, so that the wait below cannot be
        // satisfied by it when the second dialog has its turn.
        std::filesystem::remove(noted);
        // The loop holds both dialogs by their common base, and the settings are given through the
        // concrete type, hence the comparison of pointers.
        if (dialog == &pointsFile) pointsFile.setSettings(window->settings());
        else folder.setSettings(window->settings());
        dialog->show();
        auto* bar = dialog->findChild<BatchStatusBar*>();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->pane(0)->text(), "Ready");
        EXPECT_EQ(bar->pane(1)->text(), "AGD");
        EXPECT_EQ(bar->pane(2)->text(), "MGA");
        EXPECT_EQ(control<QWidget>(dialog, id::OutputHpNotation)->toolTip(), "Format output coordinates as:   d.mmssss");
        // Map-grid output has no angle format to choose.
        EXPECT_FALSE(control<QWidget>(dialog, id::OutputHpNotation)->isEnabled());
        EXPECT_TRUE(control<QWidget>(dialog, id::InputHpNotation)->isEnabled());

        // The menu's answer is scripted before the event is sent, because the menu opens while the
        // event is being handled. The action returned is the one the user picks.
        user.menu([](QMenu& menu) {
            EXPECT_EQ(menu.actions().size(), 1);
            EXPECT_EQ(menu.actions().front()->text(), "View Log File");
            return menu.actions().front();
        });
        // The event carries the same point twice, in the dialog's coordinates and in the screen's.
        // sendEvent() delivers it at once, without going through the event queue.
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), dialog->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(dialog, &click);
        // The viewer is a separate process, so its note is awaited, for at most 100 waits of 50
        // ms, that is 5 seconds. qWait() keeps the event loop turning meanwhile.
        for (int i = 0; i < 100 && !std::filesystem::exists(noted); ++i) QTest::qWait(50);
        EXPECT_EQ(read_file(noted), window->settings().LogFile);
        dialog->hide();
    }
    EXPECT_EQ(control<QWidget>(&pointsFile, id::InputFileEdit)->toolTip(), "Filepath for input coordinates");
    EXPECT_EQ(control<QWidget>(&folder, id::InputTypeCombo)->toolTip(), "Search specified folder for files of type...");
    EXPECT_EQ(pointsFile.helpTopic(), "brelka.chm::/html/TF_point_file.htm");
    EXPECT_EQ(folder.helpTopic(), "brelka.chm::/html/TF_directories.htm");
}

// Without a viewer to start, "View Log File" names the viewer: the log is
// there and not to blame.
TEST_F(PointsFileTest, ViewLogFileWithoutAViewerNamesTheViewer) {
    ScriptedUser user;
    open();
    // The log is really written here, since the message expected below tells the user that the
    // file is there and blames the program instead.
    meltro::test::write_file(window->settings().LogFile, "a transformation log\n");
    setenv("BRELKA_VIEWER", path("no such viewer").c_str(), 1);
    CPointsFileDlg pointsFile(window.get());
    pointsFile.setSettings(window->settings());
    CPointsDirDlg folder(window.get());
    folder.setSettings(window->settings());
    for (QDialog* dialog : std::initializer_list<QDialog*>{&pointsFile, &folder}) {
        dialog->show();
        // Two prompts are scripted for each dialog: the menu, where its first action is picked,
        // and then the message about the viewer, answered OK.
        user.menu([](QMenu& menu) { return menu.actions().front(); }).answer(MessageAnswer::Ok);
        // user.messages() keeps growing over both passes, so the count is taken before the click
        // and must rise by exactly one.
        const std::size_t before = user.messages().size();
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), dialog->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(dialog, &click);
        ASSERT_EQ(user.messages().size(), before + 1);
        const Message& m = user.messages().back();
        EXPECT_EQ(m.text, "Brelka could not start \"" + path("no such viewer") + "\" to show the file:\n" +
                              window->settings().LogFile +
                              "\n\nThe file is there: the program that shows text files is missing or cannot be "
                              "run.\n");
        EXPECT_EQ(m.icon, MessageIcon::Exclamation);
        dialog->hide();
    }
    // The environment belongs to the whole process, so the variable is removed lest later tests
    // inherit a viewer that does not exist.
    unsetenv("BRELKA_VIEWER");
}

TEST_F(PointsFileTest, BothDialogsNameGda2020InTheirStatusBars) {
    settings.InputDatum = MELTRO_GDA2020;
    // Input and output share one datum and differ only in the map grid output chosen below. The
    // status bar must still tell them apart: G20 for the input, M20 for the output.
    settings.OutputDatum = MELTRO_GDA2020;
    settings.OutputProj = 1;
    ScriptedUser user;
    open();
    CPointsFileDlg pointsFile(window.get());
    pointsFile.setSettings(window->settings());
    CPointsDirDlg folder(window.get());
    folder.setSettings(window->settings());
    for (QDialog* dialog : std::initializer_list<QDialog*>{&pointsFile, &folder}) {
        dialog->show();
        auto* bar = dialog->findChild<BatchStatusBar*>();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->pane(1)->text(), "G20");
        EXPECT_EQ(bar->pane(2)->text(), "M20");
        // The panes have room for every name.
        for (int pane : {1, 2})
            EXPECT_GE(bar->pane(pane)->contentsRect().width(),
                      bar->pane(pane)->fontMetrics().horizontalAdvance(QStringLiteral("AMG")));
        dialog->hide();
    }
    // A run on one file moves the names one pane to the right.
    pointsFile.show();
    // The running layout is asked of the status bar directly, and no file is transformed. The
    // datum names go from panes 1 and 2 to panes 2 and 3.
    pointsFile.statusBar()->showRunningOneFile(pointsFile.settings());
    EXPECT_EQ(pointsFile.statusBar()->pane(2)->text(), "G20");
    EXPECT_EQ(pointsFile.statusBar()->pane(3)->text(), "M20");
    pointsFile.hide();
}

// A FileTranRecord filled by hand, as a caller of the library would.
FileTranRecord directRecord(const std::string& input, const std::string& output, const std::string& log,
                            int32_t inputDatum, int32_t outputDatum, int32_t outputZone,
                            const DatumParameters& parameters) {
    // The record starts zeroed, so each field that is not set below has the value zero when the
    // library reads it.
    FileTranRecord r{};
    // snprintf() is given the size of the destination array, so a text too long for its field is
    // cut and still ends with a null character.
    std::snprintf(r.program_title, sizeof r.program_title, "%s", "Brelka Datum Transformations");
    std::snprintf(r.input_file, sizeof r.input_file, "%s", input.c_str());
    std::snprintf(r.input_type, sizeof r.input_type, "%s", "dat");
    std::snprintf(r.output_file, sizeof r.output_file, "%s", output.c_str());
    std::snprintf(r.output_type, sizeof r.output_type, "%s", "dat");
    std::snprintf(r.log_file, sizeof r.log_file, "%s", log.c_str());
    std::snprintf(r.log_mode, sizeof r.log_mode, "%s", "a");
    r.input_datum = inputDatum;
    r.output_datum = outputDatum;
    r.output_zone = outputZone;
    r.parameters = parameters;
    return r;
}

// A points file to and from GDA2020 through the dialog gives the bytes the
// library gives when called directly with the same datums.
TEST_F(PointsFileTest, RunsToAndFromGda2020WriteWhatTheLibraryWrites) {
    const std::string in = write("stations.dat", kStations);
    struct Case {
        int32_t input, output, outputProj;
        const char* name;
    };
    const Case cases[] = {
        {MELTRO_AGD, MELTRO_GDA2020, 0, "to_gda2020"},
        {MELTRO_AGD, MELTRO_GDA2020, 1, "to_mga2020"},
        {MELTRO_GDA2020, MELTRO_AGD, 0, "from_gda2020"},
    };
    ScriptedUser user;
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One window serves all three cases. The datums are changed in its settings between runs,
        // and each new dialog has to pick them up from there.
        window->settings().InputDatum = c.input;
        window->settings().OutputDatum = c.output;
        window->settings().OutputProj = c.outputProj;
        const std::string out = path(std::string(c.name) + ".dat");
        const Message summary = runCommand(user, transform(in, out));
        EXPECT_EQ(summary.text, "3 points were transformed.\n\nDo you wish to transform another points file?");

        const std::string direct = path(std::string(c.name) + "_direct.dat");
        // The case's outputProj, 0 or 1, is handed over as the record's output_zone, so to_mga2020
        // passes 1 and the other two pass 0. The comparison of bytes below holds only if the
        // dialog's run made the same choice.
        FileTranRecord r = directRecord(in, direct, path("direct.log"), c.input, c.output, c.outputProj,
                                        builtInParameters(window->settings().Current));
        MELTRO_SetFileTranHeader(0);
        // The record goes in by pointer and is also the way back: the library returns 1 for
        // success and leaves its count in points_transformed_grid.
        ASSERT_EQ(MELTRO_FileTran(grid.c_str(), "gsb", &r), 1);
        EXPECT_EQ(r.points_transformed_grid, 3);
        // The line count is asserted before the comparison, because two empty or missing outputs
        // could otherwise pass as equal.
        ASSERT_EQ(lineCount(read_file(direct)), 3);
        EXPECT_EQ(read_file(out), read_file(direct));
    }
    // GDA2020 is not GDA94: the step was taken.
    FileTranRecord r = directRecord(in, path("to_gda94.dat"), path("direct.log"), MELTRO_AGD, MELTRO_GDA94, 0,
                                    builtInParameters(window->settings().Current));
    ASSERT_EQ(MELTRO_FileTran(grid.c_str(), "gsb", &r), 1);
    // to_gda2020.dat is the output the first case wrote through the dialog, so this check has to
    // come after the loop. Both files start from the same AGD stations and differ only in the
    // datum they were taken to.
    EXPECT_NE(read_file(path("to_gda94.dat")), read_file(path("to_gda2020.dat")));
}

// A log that cannot take the run's reports (a full disk): the points are
// transformed and written, and the user is told that the log lacks them.
TEST_F(PointsFileTest, ALogThatCannotBeWrittenInFullIsReported) {
    // Three good stations and one line of words make four records. The bad one gives the run
    // something to report in the log.
    const std::string in = write("some.dat", kStations + "not a point at all, just words in the columns\n");
    ScriptedUser user;
    open();
    // On Linux /dev/full can be opened for writing, but writes to it fail as they would on a full
    // disk. The failure thus appears while the log is being written, not when it is opened.
    window->settings().LogFile = "/dev/full";
    Message warning;
    // The warning about the log comes between the dialog and the summary, which is the place that
    // thenAsked has in the script.
    const Message summary = runCommand(user, transform(in, path("some_gda.dat")), [&warning](ScriptedUser& u) {
        u.message([&warning](const Message& m) {
            warning = m;
            return MessageAnswer::Ok;
        });
    });
    EXPECT_EQ(warning.caption, "File Transformation Error...");
    // rfind() with position 0 can match only at the very start, so comparing the result with 0
    // tests for a prefix. What follows the prefix is left open, and the message is printed if the
    // check fails.
    EXPECT_EQ(warning.text.rfind("Brelka could not write the whole transformation log:\n/dev/full\n", 0), 0u)
        << warning.text;
    EXPECT_EQ(lineCount(read_file(path("some_gda.dat"))), 3);
    // The record the log could not take is counted all the same.
    EXPECT_EQ(summary.text.rfind("3 of 4 records were transformed. 1 record was not transformed.", 0), 0u)
        << summary.text;
}

// Station names longer than a formatted text output's columns are cut to
// them; the summary says how many records were, so that marks whose names
// now read alike can be found in the log.
TEST_F(PointsFileTest, TheSummaryCountsTheTextsCutToFit) {
    // Two names have 16 characters and differ only in their last digit, while PM1 has three. Only
    // the two long ones are cut, which gives the 2 in the summary.
    const std::string in = write("pegs.csv", "BOUNDARY-PEG-101,-27,30,0,153,0,0\nBOUNDARY-PEG-102,-27,31,0,153,0,0\n"
                                             "PM1,-27,32,0,153,0,0\n");
    ScriptedUser user;
    open();
    const Message summary = runCommand(user, transform(in, path("pegs.dat")));
    EXPECT_EQ(summary.text, "3 points were transformed.\n\n2 records had their station name or description cut to "
                            "fit the columns of the output file.\nSee the log file for details.\n\n"
                            "Do you wish to transform another points file?");
    // The log quotes the record with its full name, so BOUNDARY-PEG-102 can still be told from
    // BOUNDARY-PEG-101 there.
    EXPECT_NE(logFile().find("cut to fit the columns of the output file:\n>>    BOUNDARY-PEG-102"), std::string::npos);
}

TEST_F(PointsFileTest, RefusalsLeaveTheDialogOpenWithTheirMessage) {
    const std::string in = write("a.dat", kStations);
    struct Case {
        std::string input, output, text;
    };
    // An empty text stands for a refusal without a message, as for the missing input name. The
    // file a.kif is never written: the refusal rests on the types in the two names, so it comes
    // before the input is looked for.
    const Case cases[] = {
        {"", path("b.dat"), ""},
        {in, in, "The input and output file names can not be the same."},
        {in, path("b.kif"), "The input file type does not contain sufficient data to create a valid .kif file.\n"},
        {path("a.kif"), path("b.dat"), "A .dat file can not be created from a .kif file.\n"},
    };
    ScriptedUser user;
    open();
    CPointsFileDlg dialog(window.get());
    dialog.setSettings(window->settings());
    dialog.show();
    for (const Case& c : cases) {
        // An answer is scripted only where a message is due. One left over from the silent case
        // would be there to meet the next case's message.
        if (!c.text.empty()) user.answer(MessageAnswer::Ok);
        setText(dialog, id::InputFileEdit, c.input);
        setText(dialog, id::OutputFileEdit, c.output);
        const std::size_t before = user.messages().size();
        clickButton(dialog, id::OK);
        EXPECT_TRUE(dialog.isVisible()) << c.text;
        if (c.text.empty()) {
            EXPECT_EQ(user.messages().size(), before);
        } else {
            ASSERT_EQ(user.messages().size(), before + 1);
            EXPECT_EQ(user.messages().back().text, c.text);
            EXPECT_EQ(user.messages().back().caption, "Points File Transformation");
        }
    }
    // The same coordinate parameters: the output HP choice makes them differ.
    dialog.settings().OutputDatum = 0;
    setText(dialog, id::InputFileEdit, in);
    setText(dialog, id::OutputFileEdit, path("b.dat"));
    user.answer(MessageAnswer::Ok);
    clickButton(dialog, id::OK);
    EXPECT_EQ(user.messages().back().text, "The input and output coordinate parameters are the same.");
    EXPECT_EQ(user.messages().back().icon, MessageIcon::Information);
    // The refusal has to come before the output file is created.
    EXPECT_FALSE(exists("b.dat"));
    dialog.hide();
}

TEST_F(PointsFileTest, BrowseWithOneFileThenSaveAsTransformsIt) {
    // The input lies in a folder of its own below the work folder, so that the folder in which
    // Save As starts can be told from the work folder itself.
    const std::string in = write("jobs/p1.dat", kStations);
    const std::string out = path("jobs/p1_gda.dat");
    ScriptedUser user;
    open();
    const Message summary = runCommand(
        user,
        [&](QDialog& d) {
            // The click returns once the file dialog has been answered from the script, so the
            // fields can be checked on the next line. Browse takes the first scripted answer and
            // Save As the second.
            clickButton(d, id::InputBrowse);
            EXPECT_EQ(control<QLineEdit>(&d, id::InputFileEdit)->text().toStdString(), in);
            EXPECT_FALSE(control<QLineEdit>(&d, id::InputFileEdit)->isReadOnly());
            EXPECT_TRUE(control<QPushButton>(&d, id::OutputSaveAs)->isEnabled());
            clickButton(d, id::OutputSaveAs);
            EXPECT_EQ(control<QLineEdit>(&d, id::OutputFileEdit)->text().toStdString(), out);
            clickButton(d, id::OK);
        },
        [&](ScriptedUser& u) {
            u.files([&](const FileDialogRequest& r) {
                EXPECT_EQ(r.title.toStdString(), "Select coordinate input file(s) to transform...");
                EXPECT_TRUE(r.multiple);
                return QStringList{QString::fromStdString(in)};
            });
            u.files([&](const FileDialogRequest& r) {
                EXPECT_TRUE(r.save);
                EXPECT_EQ(r.startFolder.toStdString(), path("jobs"));
                return QStringList{QString::fromStdString(out)};
            });
        });
    EXPECT_EQ(summary.text, "3 points were transformed.\n\nDo you wish to transform another points file?");
    EXPECT_EQ(summary.caption, "Transform another points file?");
    // No is the default button, so pressing Enter on the summary does not start another round.
    EXPECT_TRUE(summary.defaultNo);
    EXPECT_EQ(lineCount(read_file(out)), 3);
    const std::string log = logFile();
    // This pins the log's layout to the character, including the spaces that align the two file
    // names and the blank line after them.
    EXPECT_NE(log.find("Beginning of points file transformation...\nInput file:      " + in +
                       "\nOutput file:     " + out + "\n\n"),
              std::string::npos);
    EXPECT_NE(log.find("\n>>  3 points were transformed in total. \n\nEnd of points file transformation.\n\n"),
              std::string::npos);
}

TEST_F(PointsFileTest, BrowseWithThreeFilesWritesEachBesideItsInput) {
    std::vector<std::string> inputs;
    for (const char* name : {"p1.dat", "p2.dat", "p3.dat"}) inputs.push_back(write(name, kStations));
    const std::string folder = work.path().string();
    ScriptedUser user;
    open();
    const Message summary = runCommand(
        user,
        [&](QDialog& d) {
            clickButton(d, id::InputBrowse);
            auto* input = control<QLineEdit>(&d, id::InputFileEdit);
            auto* output = control<QLineEdit>(&d, id::OutputFileEdit);
            // With several files the fields show a pattern instead of a name: *.dat for the inputs
            // and _*.dat for the outputs, so p1.dat becomes _p1.dat in the same folder. Patterns
            // are not for editing, so both fields are read-only and Save As is off.
            EXPECT_EQ(input->text().toStdString(), folder + "/ *.dat");
            EXPECT_EQ(output->text().toStdString(), folder + "/ _*.dat");
            EXPECT_TRUE(input->isReadOnly());
            EXPECT_TRUE(output->isReadOnly());
            EXPECT_FALSE(control<QPushButton>(&d, id::OutputSaveAs)->isEnabled());
            clickButton(d, id::OK);
        },
        [&](ScriptedUser& u) {
            u.files([&](const FileDialogRequest&) {
                QStringList chosen;
                for (const std::string& p : inputs) chosen << QString::fromStdString(p);
                return chosen;
            });
        });
    EXPECT_EQ(summary.text,
              "3 files were successfully transformed. \nSee the log file for details.\n\n"
              "Do you wish to transform another points file?");
    // Each output has its own three lines. A run that wrote the three results into one file would
    // fail here.
    for (const char* name : {"_p1.dat", "_p2.dat", "_p3.dat"}) EXPECT_EQ(lineCount(read_file(path(name))), 3) << name;
}

TEST_F(PointsFileTest, ASelectionMixingTypesIsRefused) {
    const std::string a = write("a.dat", kStations);
    // This file may be empty, as the selection is refused for the types in the names and no
    // transformation is started.
    const std::string b = write("b.csv", "");
    ScriptedUser user;
    open();
    CPointsFileDlg dialog(window.get());
    dialog.setSettings(window->settings());
    dialog.show();
    user.files([&](const FileDialogRequest&) { return QStringList{QString::fromStdString(a), QString::fromStdString(b)}; })
        .answer(MessageAnswer::Ok);
    clickButton(dialog, id::InputBrowse);
    ASSERT_EQ(user.messages().size(), 1u);
    EXPECT_NE(user.messages()[0].text.find("not all of one type"), std::string::npos);
    // The selection is dropped as a whole: the dialog does not fall back on a.dat, and the input
    // field stays empty.
    EXPECT_FALSE(dialog.multipleFiles());
    EXPECT_TRUE(control<QLineEdit>(&dialog, id::InputFileEdit)->text().isEmpty());
    dialog.hide();
}

TEST_F(PointsFileTest, TheSummarySaysHowManyPointsWereTransformed) {
    // A man file with one mark far south of the grid: it is read but not
    // transformed.
    std::string man = sample("control_marks_agd66.man");
    // The first record is taken with its newline, hence the + 1, so that it can be added to the
    // end of the file as a complete line.
    const std::string first = man.substr(0, man.find('\n') + 1);
    std::string outside = first;
    // The replacement has the same 13 characters as the text it replaces, so the later columns of
    // the record stay in place; only the latitude's degrees change, from 27 to 65. If the sample
    // no longer held this text, find() would give npos and replace() would throw, so the test
    // could not pass unnoticed.
    outside.replace(outside.find("27 27 37.8444"), 13, "65 27 37.8444");
    struct Case {
        std::string name, contents, output, text, caption;
        MessageIcon icon;
    };
    // The five cases cover the summary's forms. With every record transformed the icon is a
    // question; with some or none it is an exclamation. The caption offers "another" file as soon
    // as one point was transformed, and a "different" one when none was. Blank lines are not
    // records, so two of them make an empty file, not two failures.
    const Case cases[] = {
        {"all.dat", kStations, "all_gda.dat", "3 points were transformed.\n\nDo you wish to transform another points file?",
         "Transform another points file?", MessageIcon::Question},
        {"some.man", man + outside, "some_gda.dat",
         "4 of 5 records were transformed. 1 record was not transformed.\nSee the log file for details.\n\n"
         "Do you wish to transform another points file?",
         "Transform another points file?", MessageIcon::Exclamation},
        // Records that fail before they become points are counted too.
        {"malformed.dat", kStations + "PM1   -27 xx 12.345   153 01 40.123\nshort\n", "malformed_gda.dat",
         "3 of 5 records were transformed. 2 records were not transformed.\nSee the log file for details.\n\n"
         "Do you wish to transform another points file?",
         "Transform another points file?", MessageIcon::Exclamation},
        {"none.dat", "not a point at all, just words in the columns\n", "none_gda.dat",
         "0 of 1 record was transformed. 1 record was not transformed.\nSee the log file for details.\n\n"
         "Do you wish to try a different points file?",
         "Try a different points file?", MessageIcon::Exclamation},
        {"empty.dat", "\n\n", "empty_gda.dat",
         "empty.dat holds no records: no points were transformed.\n\nDo you wish to try a different points file?",
         "Try a different points file?", MessageIcon::Exclamation},
    };
    ScriptedUser user;
    open();
    for (const Case& c : cases) {
        const Message summary = runCommand(user, transform(write(c.name, c.contents), path(c.output)));
        EXPECT_EQ(summary.text, c.text) << c.name;
        EXPECT_EQ(summary.caption, c.caption) << c.name;
        EXPECT_EQ(summary.icon, c.icon) << c.name;
    }
}

// Files whose every record failed were read to their end, but they are
// not "successfully transformed".
TEST_F(PointsFileTest, FilesWhoseEveryRecordFailedAreFilesWithErrors) {
    // Each file holds one record and it fails, so the summary has two tallies to give: 0 of 2
    // files and 0 of 2 records.
    const std::vector<std::string> inputs{write("p1.dat", "not a point at all, just words in the columns\n"),
                                          write("p2.dat", "nor this one\n")};
    ScriptedUser user;
    open();
    const Message summary = runCommand(
        user,
        [&](QDialog& d) {
            // With two files chosen the output names follow from the inputs, so OK can be pressed
            // right after Browse.
            clickButton(d, id::InputBrowse);
            clickButton(d, id::OK);
        },
        [&](ScriptedUser& u) {
            u.files([&](const FileDialogRequest&) {
                return QStringList{QString::fromStdString(inputs[0]), QString::fromStdString(inputs[1])};
            });
        });
    EXPECT_EQ(summary.text, "0 of 2 files were successfully transformed. 2 files had errors.\n0 of 2 records were "
                            "transformed.\n\nSee the log file for details.\n\nDo you wish to transform another points "
                            "file?");
    EXPECT_EQ(summary.icon, MessageIcon::Exclamation);
}

// A binary file given as points: its control characters reach the log
// written in hexadecimal, and the summary says no record was transformed.
TEST_F(PointsFileTest, ABinaryFileLeavesPrintableTextInTheLog) {
    // The literal is split after \x9B because a hexadecimal escape takes in all the hex digits
    // that follow it, and the 1 of "1m" would become part of it. The 60 percent signs must reach
    // the log unchanged, which they would not if the record were ever used as a printf format. The
    // two newlines make two records.
    const std::string binary = std::string("NTv2\x1B[2J\x07\x01\x7F\x9B" "1m\n\x02\x03\x04\x05") + std::string(60, '%') + "\n";
    const std::string in = write("grid.dat", binary);
    ScriptedUser user;
    open();
    const Message summary = runCommand(user, transform(in, path("grid_gda.dat")));
    EXPECT_EQ(summary.text.rfind("0 of 2 records were transformed. 2 records were not transformed.", 0), 0u)
        << summary.text;
    const std::string log = logFile();
    EXPECT_NE(log.find(">>    NTv2\\x1B[2J\\x07\\x01\\x7F\\x9B1m\n"), std::string::npos) << log;
    EXPECT_NE(log.find(">>    \\x02\\x03\\x04\\x05" + std::string(60, '%') + "\n"), std::string::npos) << log;
    // The escaped forms were found above; here the raw bytes themselves must be absent. The cast
    // through unsigned char makes a failure on \x9B print 155, where a signed char would give
    // -101.
    for (const char control : {'\x1B', '\x07', '\x01', '\x02', '\x7F', '\x9B'})
        EXPECT_EQ(log.find(control), std::string::npos) << static_cast<int>(static_cast<unsigned char>(control));
}

TEST_F(PointsFileTest, AnOutputThatIsTheInputThroughALinkIsReported) {
    const std::string in = write("a.dat", kStations);
    // The link has another name than the input, so the dialog's refusal of equal names does not
    // apply and the run starts. The error is then the run's own, under its caption.
    std::filesystem::create_symlink(in, path("link.dat"));
    ScriptedUser user;
    open();
    Message error;
    const Message summary = runCommand(user, transform(in, path("link.dat")), [&](ScriptedUser& u) {
        u.message([&error](const Message& m) {
            error = m;
            return MessageAnswer::Ok;
        });
    });
    EXPECT_EQ(error.caption, "File Transformation Error...");
    EXPECT_NE(error.text.find("could not write to the specified output file"), std::string::npos) << error.text;
    // The input must be unchanged to the byte: opening the link for writing would have emptied the
    // very file being read.
    EXPECT_EQ(read_file(in), kStations);
    EXPECT_EQ(summary.caption, "Try a different points file?");
}

// A grid whose nodes were cut off: the message names the grid, never the
// points file that was being read.
TEST_F(PointsFileTest, ShiftsThatCannotBeReadAreBlamedOnTheGrid) {
    meltro::test::SyntheticGrid small;
    // The limits are in seconds of arc, with longitudes positive to the west as in NTv2. Divided
    // by 3600 they give latitudes -28 to -27 and longitudes 153 to 154 east. The nodes are 300
    // seconds apart, so there are 3600 / 300 + 1 = 13 along each side.
    small.sub_grids.push_back(meltro::test::sub_grid("ONE", -100800, -97200, -554400, -550800, 300));
    std::string binary = meltro::test::ntv2_binary(small);
    // Only the end of the file is lost and the headers at its front stay whole. The failure
    // therefore comes when the shifts are fetched, which is what the message has to say.
    binary.resize(binary.size() - 17);
    const std::string cut = write("cut.gsb", binary);
    const std::string in = write("a.dat", kStations);
    ScriptedUser user;
    open();
    window->settings().DistortionGrid = cut;
    Message error;
    // The summary still appears and is answered by runCommand(); its content is not looked at
    // here.
    runCommand(user, transform(in, path("a_gda.dat")), [&error](ScriptedUser& u) {
        u.message([&error](const Message& m) {
            error = m;
            return MessageAnswer::Ok;
        });
    });
    EXPECT_EQ(error.caption, "File Transformation Error...");
    EXPECT_EQ(error.text, "The interpolation shifts could not be retrieved from the Binary grid file:\n" + cut + "\n");
    EXPECT_EQ(error.icon, MessageIcon::Exclamation);
}

// The file engine's process ending on its own fails the file, with a
// message; without the process to start, no run begins.
TEST_F(PointsFileTest, AFileWorkerThatEndsOnItsOwnFailsTheFile) {
    const std::string in = write("a.dat", kStations);
    const std::string crashing = write("crashing-worker", "#!/bin/sh\nexit 3\n");
    std::filesystem::permissions(crashing, std::filesystem::perms::owner_all);
    setenv("BRELKA_FILE_WORKER", crashing.c_str(), 1);
    ScriptedUser user;
    open();
    Message error;
    const Message summary = runCommand(user, transform(in, path("a_gda.dat")), [&error](ScriptedUser& u) {
        u.message([&error](const Message& m) {
            error = m;
            return MessageAnswer::Ok;
        });
    });
    EXPECT_EQ(error.caption, "File Transformation Error...");
    EXPECT_EQ(error.text.rfind("The transformation of this file ended unexpectedly", 0), 0u) << error.text;
    EXPECT_EQ(summary.icon, MessageIcon::Exclamation);
    EXPECT_EQ(summary.caption, "Try a different points file?");
    // A worker that ends early must leave no output file, and its failure must be in the log as
    // well as on the screen.
    EXPECT_FALSE(exists("a_gda.dat"));
    EXPECT_NE(logFile().find("The transformation of this file ended unexpectedly"), std::string::npos);

    setenv("BRELKA_FILE_WORKER", path("no-worker-here").c_str(), 1);
    // The dialog is driven directly here, not by runCommand(): with no worker to start there is no
    // run and no summary, and the dialog stays open after the message.
    CPointsFileDlg dialog(window.get());
    dialog.setSettings(window->settings());
    dialog.show();
    setText(dialog, id::InputFileEdit, in);
    setText(dialog, id::OutputFileEdit, path("b_gda.dat"));
    user.answer(MessageAnswer::Ok);
    const std::size_t before = user.messages().size();
    clickButton(dialog, id::OK);
    ASSERT_EQ(user.messages().size(), before + 1);
    EXPECT_EQ(user.messages().back().text.rfind("Brelka cannot transform points files: its file transformation "
                                                "program, brelka-file-worker, is not installed",
                                                0),
              0u);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(exists("b_gda.dat"));
    dialog.hide();
}

TEST_F(PointsFileTest, TheZonePromptRefusesZonesOutside47To58) {
    ScriptedUser user;
    // This test never calls open(), and Qt needs its application object before the first widget is
    // made.
    test::ensureApplication();
    CPointsFileZoneDlg zone;
    zone.show();
    // A zone is a whole number: 55.5 is refused, never taken for 55.
    for (const char* text : {"46", "59", "", "55.5", "55a"}) {
        user.answer(MessageAnswer::Ok);
        QLineEdit* field = control<QLineEdit>(&zone, id::ZoneEdit);
        field->clear();
        // The text is typed key by key because setText() would bypass a validator on the field. If
        // the point were swallowed, 55.5 would turn into 555, so the next check makes sure that
        // the field shows each character as typed.
        QTest::keyClicks(field, QString::fromLatin1(text));
        EXPECT_EQ(field->text(), QString::fromLatin1(text)) << "the field shows what was typed";
        clickButton(zone, id::OK);
        EXPECT_TRUE(zone.isVisible()) << text;
        EXPECT_EQ(user.messages().back().text, "Specify a zone between 47 and 58");
        EXPECT_EQ(user.messages().back().caption, "Invalid zone");
    }
    // Both ends of the range are accepted. The dialog is shown again for each, as accepting it
    // closes it.
    for (int accepted : {47, 58}) {
        zone.show();
        control<QLineEdit>(&zone, id::ZoneEdit)->setText(QString::number(accepted));
        clickButton(zone, id::OK);
        EXPECT_EQ(zone.result(), QDialog::Accepted);
        EXPECT_EQ(zone.zone(), accepted);
    }
    EXPECT_EQ(user.messages().size(), 5u) << "one refusal for each refused text, none for 47 and 58";
}

// The parameter is the answer to the question whether the zone is to serve for all the remaining
// files: true for Yes, false for No.
class ZoneForAll : public PointsFileTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ZoneForAll, TheZoneIsAskedUntilItIsTakenForAllFiles) {
    const bool yes = GetParam();
    settings.OutputProj = 1;
    settings.PromptOutputZone = 1;
    std::vector<std::string> inputs;
    for (const char* name : {"p1.dat", "p2.dat", "p3.dat"}) inputs.push_back(write(name, kStations));
    ScriptedUser user;
    open();
    std::vector<QString> shownZones;
    auto giveZone = [&](const QString& zone) {
        // The zone is captured by value, since the parameter refers to a temporary QString that is
        // gone when the prompt appears. The recorded zones are captured by reference, so that all
        // prompts add to the same list.
        return [&, zone](QDialog& d) {
            EXPECT_EQ(d.objectName(), "CPointsFileZoneDlg");
            shownZones.push_back(control<QLineEdit>(&d, id::ZoneEdit)->text());
            control<QLineEdit>(&d, id::ZoneEdit)->setText(zone);
            clickButton(d, id::OK);
        };
    };
    std::vector<std::string> questions;
    auto question = [&](MessageAnswer answer) {
        return [&, answer](const Message& m) {
            questions.push_back(m.text);
            EXPECT_EQ(m.caption, "Output Zone");
            return answer;
        };
    };
    const Message summary = runCommand(
        user,
        [&](QDialog& d) {
            clickButton(d, id::InputBrowse);
            clickButton(d, id::OK);
        },
        [&](ScriptedUser& u) {
            u.files([&](const FileDialogRequest&) {
                return QStringList{QString::fromStdString(inputs[0]), QString::fromStdString(inputs[1]),
                                   QString::fromStdString(inputs[2])};
            });
            // Yes to the first question ends the asking, so one prompt and one question serve
            // three files. With No the second file is asked about again, and the third gets a
            // prompt without a question, as no files remain after it.
            if (yes) {
                u.dialog(giveZone("55")).message(question(MessageAnswer::Yes));
            } else {
                u.dialog(giveZone("55")).message(question(MessageAnswer::No));
                u.dialog(giveZone("54")).message(question(MessageAnswer::No));
                u.dialog(giveZone("54"));  // the last file: no question
            }
        });
    if (yes) {
        EXPECT_EQ(questions, std::vector<std::string>{"Use Zone 55 for all remaining output files?\n"});
    } else {
        EXPECT_EQ(questions, (std::vector<std::string>{"Use Zone 55 for all remaining output files?\n",
                                                       "Use Zone 54 for all remaining output files?\n"}));
        // One prompt serves the run: it shows the zone given before.
        EXPECT_EQ(shownZones, (std::vector<QString>{"", "55", "54"}));
    }
    // The first 38 characters are exactly the sentence compared here; the rest of the summary is
    // left open.
    EXPECT_EQ(summary.text.substr(0, 38), "3 files were successfully transformed.");
}

INSTANTIATE_TEST_SUITE_P(YesAndNo, ZoneForAll, ::testing::Bool());

TEST_F(PointsFileTest, KifGridOutputAsksForTheZoneEvenWhenPromptingIsOff) {
    settings.InputProj = 1;
    settings.OutputProj = 1;
    // Prompting is off, yet the script below holds a zone prompt: for .kif output on the map grid
    // the dialog must ask all the same.
    settings.PromptOutputZone = 0;
    const std::string in = write("lots.kif", sample("cadastre_amg66_zone56.kif"));
    ScriptedUser user;
    open();
    const Message summary = runCommand(user, transform(in, path("lots_mga.kif")), [](ScriptedUser& u) {
        u.dialog([](QDialog& d) {
            EXPECT_EQ(d.objectName(), "CPointsFileZoneDlg");
            control<QLineEdit>(&d, id::ZoneEdit)->setText(QStringLiteral("56"));
            clickButton(d, id::OK);
        });
    });
    // This caption appears only when something was transformed, so it stands for success here. The
    // summary is printed if it is another.
    EXPECT_EQ(summary.caption, "Transform another points file?") << summary.text;
    EXPECT_TRUE(exists("lots_mga.kif"));
}

// The names in the work folder: the inputs and outputs, and no half-written
// file beside them.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    // A directory is listed in no particular order, so the names are sorted to be compared with a
    // fixed list. Names beginning with an underscore come before those beginning with p.
    std::sort(names.begin(), names.end());
    return names;
}

constexpr const char* kEarlierOutput = "the output of an earlier run\n";

// Cancel during a file ends it at once: had the engine been left to read
// the file to its end (it ends only after Cancel, from the test's timer, or
// never), it would have replaced the earlier output.
TEST_F(PointsFileTest, CancelEndsTheRunningFileAndKeepsTheEarlierOutput) {
    EndlessPointsFile input(path("endless.dat"));
    // The output already exists with known contents, so both a replaced file and a deleted one
    // would show in the checks after the run.
    const std::string out = write("endless_gda.dat", kEarlierOutput);
    ScriptedUser user;
    open();
    input.feed(kStations, 256 * 1024);
    QTimer watcher;
    QTimer endOfInput;  // only for a Cancel that does not cancel
    endOfInput.setSingleShot(true);
    // This way out keeps the test from hanging: if Cancel has no effect, the input is ended 20
    // seconds later, the run finishes and the checks fail.
    QObject::connect(&endOfInput, &QTimer::timeout, [&input] { input.end(); });
    bool cancelling = false;
    const Message summary = runCommand(user, [&](QDialog& d) {
        auto& dialog = static_cast<CPointsFileDlg&>(d);
        watcher.setInterval(5);
        // Pressing OK does not return until the run is over, so Cancel has to come from a timer
        // that was started before it. The timer fires while the dialog handles events during the
        // run.
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            // Cancel is pressed only when the input is really being read. Pressed earlier, it
            // would not test the ending of a running file.
            if (!input.beingRead()) return;
            // The timer is stopped before the click, so that Cancel is pressed once and not again
            // while the file is ending.
            watcher.stop();
            QTest::mouseClick(control<QPushButton>(&dialog, id::Cancel), Qt::LeftButton);
            // The dialog says it is cancelling until the file has ended.
            cancelling = dialog.statusBar()->pane(0)->text() == "Cancelling..." &&
                         !control<QPushButton>(&dialog, id::Cancel)->isEnabled() && dialog.isVisible();
            endOfInput.start(20000);
        });
        watcher.start();
        transform(path("endless.dat"), out)(d);
    });
    // The timer is stopped first, then the input is ended here, so nothing is left to fire once
    // the run is over.
    endOfInput.stop();
    input.end();
    EXPECT_TRUE(cancelling) << "the dialog did not show that it was cancelling";
    // The comparison is wrapped in EXPECT_TRUE so that a failure prints the short message and not
    // the contents, which could be very long here.
    EXPECT_TRUE(read_file(out) == kEarlierOutput) << "the earlier output was replaced";
    EXPECT_EQ(namesIn(work.path()), (std::vector<std::string>{"endless.dat", "endless_gda.dat"}));
    EXPECT_NE(logFile().find("\n>>  Transformation cancelled: the output file was not written.\n\nEnd of points file "
                             "transformation.\n\n"),
              std::string::npos);
    EXPECT_EQ(summary.text, "The transformation of endless.dat was cancelled before it was done.\nIts output file was "
                            "not written: the earlier file of that name is left as it was.\n\n"
                            "Do you wish to transform another points file?");
}

TEST_F(PointsFileTest, CancelDuringTheSecondOfFourFilesEndsItAndStartsNoOther) {
    std::vector<std::string> inputs;
    inputs.push_back(write("p1.dat", kStations));
    // The second input has no end until end() is called, so the run is certain to be in the middle
    // of this file when Cancel is pressed. The first is an ordinary file and is finished by then.
    EndlessPointsFile second(path("p2.dat"));
    inputs.push_back(path("p2.dat"));
    for (const char* name : {"p3.dat", "p4.dat"}) inputs.push_back(write(name, kStations));
    write("_p2.dat", kEarlierOutput);
    second.feed(kStations, 256 * 1024);
    ScriptedUser user;
    open();
    QTimer watcher;
    QTimer endOfInput;
    endOfInput.setSingleShot(true);
    QObject::connect(&endOfInput, &QTimer::timeout, [&second] { second.end(); });
    bool cancelling = false;
    const Message summary = runCommand(
        user,
        [&](QDialog& d) {
            auto& dialog = static_cast<CPointsFileDlg&>(d);
            clickButton(d, id::InputBrowse);
            // The user presses Cancel in the progress window while the
            // second file runs.
            watcher.setInterval(5);
            QObject::connect(&watcher, &QTimer::timeout, [&] {
                CPointsDirProgressDlg* progress = dialog.progressWindow();
                // There is no progress window until the run has opened one, and p1.dat comes
                // first. Until both conditions hold, the watcher just tries again 5 ms later.
                if (progress == nullptr || !second.beingRead()) return;
                watcher.stop();
                EXPECT_EQ(progress->windowTitle(), "Transforming multiple files...");
                EXPECT_EQ(progress->currentFile()->text(), "p2.dat");
                EXPECT_FALSE(control<QPushButton>(&dialog, id::OK)->isEnabled());
                auto* cancel = control<QPushButton>(progress, id::Cancel);
                QTest::mouseClick(cancel, Qt::LeftButton);
                // The button's state is read straight after the click, before the run has wound up
                // and the progress window has gone.
                cancelling = cancel->text() == "Cancelling..." && !cancel->isEnabled();
                endOfInput.start(20000);
            });
            watcher.start();
            clickButton(d, id::OK);
        },
        [&](ScriptedUser& u) {
            u.files([&](const FileDialogRequest&) {
                QStringList chosen;
                for (const std::string& p : inputs) chosen << QString::fromStdString(p);
                return chosen;
            });
        });
    endOfInput.stop();
    second.end();
    EXPECT_TRUE(cancelling) << "the progress window did not show that it was cancelling";
    EXPECT_EQ(lineCount(read_file(path("_p1.dat"))), 3);
    EXPECT_TRUE(read_file(path("_p2.dat")) == kEarlierOutput) << "the earlier output was replaced";
    // The list shows three things at once: p1 has its output, p2 has only the earlier one with no
    // partial file beside it, and p3 and p4 have none.
    EXPECT_EQ(namesIn(work.path()),
              (std::vector<std::string>{"_p1.dat", "_p2.dat", "p1.dat", "p2.dat", "p3.dat", "p4.dat"}));
    const std::string log = logFile();
    EXPECT_NE(log.find("Output file:     " + path("_p2.dat") + "\n\n\n>>  Transformation cancelled: the output file "
                       "was not written.\n\nEnd of points file transformation.\n\nTransformation of multiple files "
                       "cancelled.\n\n"),
              std::string::npos)
        << log;
    // A file that was never started is not named in the log; the summary counts it instead. The
    // four files add up as one transformed, one cancelled and two not started.
    EXPECT_EQ(log.find(path("p3.dat")), std::string::npos);
    EXPECT_EQ(summary.text, "1 of 4 files was successfully transformed.\n\nThe run was cancelled during p2.dat: its "
                            "output file was not written (the earlier file of that name is left as it was).\n"
                            "2 files were not started.\n\nSee the log file for details.\n\n"
                            "Do you wish to transform another points file?");
}

TEST_F(PointsFileTest, AMillionPointsMoveTheBarAndMatchTheCommandLineTool) {
    // 1,000,000 stations around Brisbane, each a little apart.
    std::string points;
    // Each line comes to 60 characters with its newline, so a million take 60,000,000 bytes and
    // the string need not grow while it is filled.
    points.reserve(64'000'000);
    char line[96];
    for (int i = 0; i < 1'000'000; ++i) {
        // Latitude minutes run from 20 to 39 and longitude minutes from 0 to 4; the seconds stay
        // below 60, at most 59.990 and 58.990. For i = 123456 the station is at -27 36 34.560 and
        // 153 00 54.560. The fixed widths keep the columns aligned.
        std::snprintf(line, sizeof line, "P%-9d    -27 %02d %06.3f   153 %02d %06.3f       PM 56 AGD\n", i,
                      20 + i % 20, (i % 6000) / 100.0, i / 200000 % 5, (i % 5900) / 100.0);
        points += line;
    }
    const std::string in = write("million.dat", points);
    points.clear();
    const std::string out = path("million_gda.dat");
    ScriptedUser user;
    open();
    std::vector<int> samples;
    QTimer sampler;
    const Message summary = runCommand(user, [&](QDialog& d) {
        auto& dialog = static_cast<CPointsFileDlg&>(d);
        sampler.setInterval(20);
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            // The status bar has a progress bar only for part of the time, so a tick without one
            // adds no sample.
            if (QProgressBar* bar = dialog.statusBar()->progressBar()) samples.push_back(bar->value());
        });
        sampler.start();
        transform(in, out)(d);
        // The sampler outlives the dialog, and its lambda refers to it, so it is stopped before
        // the dialog is left.
        sampler.stop();
    });
    EXPECT_EQ(summary.text.substr(0, 33), "1000000 points were transformed.\n");
    // An empty list counts as sorted, so without this check a bar that was never seen would pass
    // the next one.
    ASSERT_FALSE(samples.empty());
    // The bar may stand still between two samples but must not go back.
    EXPECT_TRUE(std::is_sorted(samples.begin(), samples.end()));
    EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [](int v) { return v > 0 && v < 100; }))
        << "the bar never showed a value between 0 and 100";

#ifndef MELTRO_CLI_BINARY
    // The checks of the summary and the bar have been made by now; only the comparison with the
    // tool is skipped.
    GTEST_SKIP() << "built without the command-line tool: nothing to compare with";
#else
    const std::string cli = path("million_cli.dat");
    QProcess tool;
    // The tool's standard output is discarded, while its error output is kept for the message if
    // it fails.
    tool.setStandardOutputFile(QProcess::nullDevice());
    tool.start(QStringLiteral(MELTRO_CLI_BINARY),
               {QStringLiteral("file"), QStringLiteral("--grid"), QString::fromStdString(grid), QStringLiteral("--log"),
                QString::fromStdString(path("cli.log")), QString::fromStdString(in), QString::fromStdString(cli)});
    // The limit is 300000 ms, five minutes, as waitForFinished() would otherwise give up after 30
    // seconds. The exit code means something only after a normal exit, so that is asserted first.
    ASSERT_TRUE(tool.waitForFinished(300000));
    ASSERT_EQ(tool.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    // The outputs are compared byte for byte. As before, EXPECT_TRUE keeps a failure from printing
    // two files of a million lines.
    EXPECT_TRUE(read_file(out) == read_file(cli)) << "the dialog's output differs from the command-line tool's";
#endif
}

}  // namespace
}  // namespace brelka
