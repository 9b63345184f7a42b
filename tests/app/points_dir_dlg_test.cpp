// The folder transformation driven as a user would, through the real
// national grid: the type lists, the create-folder prompt and its answers,
// files with errors, the output folder inside or equal to the input folder.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

#include "batch/batch_status_bar.h"
#include "batch/points_dir_create_dlg.h"
#include "batch/points_dir_dlg.h"
#include "batch/points_dir_progress_dlg.h"
#include "support/batch_fixture.h"

namespace brelka {
namespace {

using test::BatchTest;
using test::EndlessPointsFile;
using test::kStations;
using test::clickButton;
using test::ScriptedUser;
using meltro::test::read_file;

// Runs the folder transformation over small trees of points files and checks its results against
// each other: the files written, the log and the summary message. transform() makes the step that
// fills in the dialog, chooseFolders() queues the answers of its two folder choosers, and
// runCommand() puts them in the order dialog, choosers, prompts, summary before it triggers the
// command. That order has to match the order in which the windows come up. Tests of the dialog
// alone show a CPointsDirDlg themselves and must give it the window's settings first.
class FolderTest : public BatchTest {
protected:
    // in/a.dat, in/s1/b.dat, in/s1/t/d.dat, in/s2/c.dat and an empty out/.
    void makeTree() {
        // The files have the same three stations, so an output file that is complete has three
        // lines.
        for (const char* name : {"in/a.dat", "in/s1/b.dat", "in/s1/t/d.dat", "in/s2/c.dat"}) write(name, kStations);
        std::filesystem::create_directories(path("out"));
    }
    // Fills the dialog and presses "&Transform": the folders through the
    // folder chooser, the input type by its index.
    std::function<void(QDialog&)> transform(const std::string& input, const std::string& output, bool subfolders,
                                            int inputIndex = 0, const std::function<void(QDialog&)>& after = {},
                                            int outputIndex = -1) {
        // Captures by value, because the step is played after transform() has returned and its
        // parameters are gone.
        return [=](QDialog& d) {
            // Each of the two buttons raises a folder chooser, answered by the steps from
            // chooseFolders(); the path is in its field when the click returns.
            clickButton(d, id::LookIn);
            EXPECT_EQ(control<QLineEdit>(&d, id::InputFolderEdit)->text().toStdString(), input);
            clickButton(d, id::SaveIn);
            EXPECT_EQ(control<QLineEdit>(&d, id::OutputFolderEdit)->text().toStdString(), output);
            control<QCheckBox>(&d, id::SearchSubfolders)->setChecked(subfolders);
            control<QComboBox>(&d, id::InputTypeCombo)->setCurrentIndex(inputIndex);
            // Set after the input type, since a change of input type fills this list anew. The
            // default of -1 leaves the dialog's own choice in place.
            if (outputIndex >= 0) control<QComboBox>(&d, id::OutputTypeCombo)->setCurrentIndex(outputIndex);
            // The click returns when the run is over or was refused. The callers that pass an
            // "after" step are those whose run does not start: the dialog is still open then, and
            // the step has to close it.
            clickButton(d, id::OK);
            if (after) after(d);
        };
    }
    void chooseFolders(ScriptedUser& user, const std::string& input, const std::string& output) {
        // Input first and output second, as transform() presses the buttons. The titles are
        // compared so that an exchange of the two would show.
        user.folder([input](const QString& title) {
            EXPECT_EQ(title.toStdString(), "Choose the folder containing the input coordinate files");
            return QString::fromStdString(input);
        });
        user.folder([output](const QString& title) {
            EXPECT_EQ(title.toStdString(), "Choose the folder to save the transformed output coordinate files in");
            return QString::fromStdString(output);
        });
    }
    // Runs "Transform F&older..." once; the prompts come between the dialog
    // and the summary, which is answered No.
    Message runCommand(ScriptedUser& user, const std::function<void(QDialog&)>& inDialog, const std::string& input,
                       const std::string& output, const std::function<void(ScriptedUser&)>& prompts = {},
                       bool summaryExpected = true) {
        Message summary;
        // The choosers, the prompts and the summary all come up while this step is still pressing
        // buttons, so they are queued behind it in the order they appear.
        user.dialog(inDialog);
        chooseFolders(user, input, output);
        if (prompts) prompts(user);
        if (summaryExpected) {
            user.message([&summary](const Message& m) {
                summary = m;
                // The summary asks whether to transform another folder; No lets the command end.
                return MessageAnswer::No;
            });
        }
        window->action(id::TransformFolder)->trigger();
        // Filled in by the step above while the command ran. Without an expected summary it is
        // returned as it was constructed, and the callers ignore it.
        return summary;
    }
    // Notes each prompt's text in order of appearance, so that a test can count and compare them.
    // The list must outlive the command, since the step keeps only a pointer to it.
    static std::function<void(QDialog&)> answerCreate(int button, std::vector<std::string>* asked) {
        return [button, asked](QDialog& d) {
            EXPECT_EQ(d.objectName(), "CPointsDirCreateDlg");
            asked->push_back(static_cast<CPointsDirCreateDlg&>(d).message().toStdString());
            clickButton(d, button);
        };
    }
    // Must match the log to the blank: three spaces stand between the two sentences, and a blank
    // line ends the report.
    std::string totals(int transformed, int errors) const {
        return "Total number of files successfully transformed: " + std::to_string(transformed) + ".   " +
               std::to_string(errors) + " file(s) had errors.\n\n";
    }
};

TEST_F(FolderTest, TheOutputListFollowsTheInputType) {
    ScriptedUser user;
    open();
    CPointsDirDlg dialog(window.get());
    dialog.setSettings(window->settings());
    dialog.show();
    auto* input = control<QComboBox>(&dialog, id::InputTypeCombo);
    auto* output = control<QComboBox>(&dialog, id::OutputTypeCombo);
    // Reads the list anew at each call, because it is filled again when the input type changes.
    auto items = [output] {
        std::vector<std::string> list;
        for (int i = 0; i < output->count(); ++i) list.push_back(output->itemText(i).toStdString());
        return list;
    };
    // Index 4 leaves a single output type and no header to write, so the header box goes off; it
    // has to come back below when another type is chosen.
    input->setCurrentIndex(4);
    EXPECT_EQ(items(), std::vector<std::string>{"kif"});
    EXPECT_FALSE(control<QCheckBox>(&dialog, id::WriteHeader)->isEnabled());
    input->setCurrentIndex(5);
    EXPECT_EQ(items(), (std::vector<std::string>{"dat", "txt", "prn", "csv", "man"}));
    // The output type follows the input's own: "man" here and "csv" for index 3, where "man" is no
    // longer offered.
    EXPECT_EQ(output->currentText(), "man");
    input->setCurrentIndex(3);
    EXPECT_EQ(items(), (std::vector<std::string>{"dat", "txt", "prn", "csv"}));
    EXPECT_EQ(output->currentText(), "csv");
    EXPECT_TRUE(control<QCheckBox>(&dialog, id::WriteHeader)->isEnabled());
    dialog.hide();
}

// One set of answers and what it must leave behind. The fields follow the order of the
// initialisers below; a case that leaves out the last one has no declined folders.
struct CreateCase {
    const char* name;
    std::vector<int> answers;  // buttons pressed at the prompts, in order
    std::vector<const char*> written;
    std::vector<const char*> notWritten;
    bool cancelled;
    // Output folders declined: the summary and the log name each.
    std::vector<const char*> declined;
};

// FolderTest already derives from GoogleTest's Test. WithParamInterface adds the parameter alone,
// whereas TestWithParam would bring in a second Test base.
class CreateAnswers : public FolderTest, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(CreateAnswers, MissingOutputFoldersAreCreatedAsAnswered) {
    const CreateCase& c = GetParam();
    makeTree();
    ScriptedUser user;
    open();
    std::vector<std::string> asked;
    const Message summary =
        runCommand(user, transform(path("in"), path("out"), true), path("in"), path("out"), [&](ScriptedUser& u) {
            // One step for each answer. After YesAll, NoAll or Cancel no further prompt is
            // expected, so these cases have a single answer.
            for (int button : c.answers) u.dialog(answerCreate(button, &asked));
        });
    ASSERT_FALSE(asked.empty());
    // out/ exists, so a.dat is written without a question and the first prompt is for s1.
    EXPECT_EQ(asked.front(),
              "The folder  \"" + path("out/s1") + "\"  could not be found.\n\nWould you like to create it?");
    for (const char* name : c.written) EXPECT_EQ(lineCount(read_file(path(name))), 3) << name;
    for (const char* name : c.notWritten) EXPECT_FALSE(exists(name)) << name;
    // With 4 files the summary starts "4 files were"; with the 2 of the No case it starts "2 of 4
    // files", so that the total is seen as well.
    const int transformed = static_cast<int>(c.written.size());
    // Four files in the tree: files left out are told of.
    EXPECT_EQ(summary.text.rfind(std::to_string(transformed) + (transformed == 4 ? " files were" : " of 4 files"), 0), 0u)
        << summary.text;
    for (const char* folder : c.declined) {
        EXPECT_NE(summary.text.find("The output folder " + path(folder) + " was not created: the files for it were not "
                                    "transformed."),
                  std::string::npos)
            << summary.text;
        EXPECT_NE(logFile().find(">>  Skipped: the output folder " + path(folder) + " was not created.\n"),
                  std::string::npos);
    }
    // Cancelling declines no folder, so its summary keeps the question icon; the exclamation mark
    // is for folders that were refused.
    EXPECT_EQ(summary.icon, c.declined.empty() ? MessageIcon::Question : MessageIcon::Exclamation);
    // Compared as two truth values, so the text must be there in the Cancel case and missing in
    // the others. The three files are those after a.dat.
    EXPECT_EQ(summary.text.find("The run was cancelled.\n3 files were not started.") != std::string::npos, c.cancelled);
    const std::string log = logFile();
    EXPECT_NE(log.find("Beginning folder transformation...\nInput folder:   " + path("in") + "\n"), std::string::npos);
    EXPECT_NE(log.find("\nFile:           ../a.dat\n>>  3 points were transformed in total. \n\n"), std::string::npos);
    EXPECT_EQ(log.find("Folder transformation cancelled.\n\n") != std::string::npos, c.cancelled);
    // Files skipped for a declined folder are not errors, so the error count is 0 whatever the
    // answer.
    EXPECT_NE(log.find(totals(transformed, 0)), std::string::npos) << log;
}

// The prompts come in the order s1, s1/t, s2, so Yes needs three answers. In the No case the first
// answer declines s1; nothing is asked about s1/t beneath it, and the second answer, Yes, is for
// s2. That leaves a.dat and c.dat written.
INSTANTIATE_TEST_SUITE_P(
    EveryAnswer, CreateAnswers,
    ::testing::Values(
        CreateCase{"Yes", {id::CreateYes, id::CreateYes, id::CreateYes},
                   {"out/a.dat", "out/s1/b.dat", "out/s1/t/d.dat", "out/s2/c.dat"}, {}, false},
        CreateCase{"YesAll", {id::CreateYesAll}, {"out/a.dat", "out/s1/b.dat", "out/s1/t/d.dat", "out/s2/c.dat"}, {}, false},
        CreateCase{"No", {id::CreateNo, id::CreateYes}, {"out/a.dat", "out/s2/c.dat"}, {"out/s1"}, false, {"out/s1"}},
        CreateCase{"NoAll", {id::CreateNoAll}, {"out/a.dat"}, {"out/s1", "out/s2"}, false, {"out/s1", "out/s2"}},
        CreateCase{"Cancel", {id::Cancel}, {"out/a.dat"}, {"out/s1", "out/s2"}, true}),
    [](const ::testing::TestParamInfo<CreateCase>& param) { return std::string(param.param.name); });

TEST_F(FolderTest, TheSubFolderLineNamesTheRelativeFolder) {
    makeTree();
    ScriptedUser user;
    open();
    std::vector<std::string> asked;
    runCommand(user, transform(path("in"), path("out"), true), path("in"), path("out"),
               [&](ScriptedUser& u) { u.dialog(answerCreate(id::CreateYesAll, &asked)); });
    const std::string log = logFile();
    // The sub folder is given relative to the input folder, but the file beneath it relative to
    // its own sub folder: "../b.dat", not "../s1/b.dat".
    const std::size_t s1 = log.find("\nSub folder:     ../s1\n\nFile:           ../b.dat\n");
    const std::size_t t = log.find("\nSub folder:     ../s1/t\n");
    const std::size_t s2 = log.find("\nSub folder:     ../s2\n");
    // The positions must be real before they are compared: npos is the largest value, so a missing
    // s2 would pass the last comparison.
    ASSERT_NE(s1, std::string::npos) << log;
    ASSERT_NE(t, std::string::npos);
    ASSERT_NE(s2, std::string::npos);
    EXPECT_LT(s1, t);  // depth first
    EXPECT_LT(t, s2);
}

TEST_F(FolderTest, DecliningTheOutputFolderItselfStartsNothing) {
    makeTree();
    for (int button : {id::CreateNo, id::CreateNoAll, id::Cancel}) {
        ScriptedUser user;
        // One window serves the three rounds, so the log read at the end covers them together.
        if (!window) open();
        std::vector<std::string> asked;
        runCommand(
            user,
            transform(path("in"), path("new_out"), false, 0, [](QDialog& d) {
                // The dialog is still open after the refusal so that another folder can be chosen.
                // The step closes it, and as no summary appears, none is queued.
                EXPECT_TRUE(d.isVisible());
                clickButton(d, id::Cancel);
            }),
            path("in"), path("new_out"), [&](ScriptedUser& u) { u.dialog(answerCreate(button, &asked)); }, false);
        EXPECT_EQ(asked.size(), 1u);
        EXPECT_FALSE(exists("new_out")) << button;
    }
    const std::string log = logFile();
    // Each round gets as far as the opening lines; the totals are missing for all three, since no
    // file was started.
    EXPECT_NE(log.find("Beginning folder transformation..."), std::string::npos);
    EXPECT_EQ(log.find("Total number of files"), std::string::npos);
}

TEST_F(FolderTest, AFileWithSomePointsNotTransformedHasErrors) {
    std::string man = read_file(std::string(MELTRO_SAMPLES_DIR) + "/control_marks_agd66.man");
    // The first record with its line end, so that it can be appended as a further line.
    std::string outside = man.substr(0, man.find('\n') + 1);
    // Latitude 27 becomes 65, far outside the grid. The new text has the same 13 characters as the
    // old, so the later columns of the record do not move.
    outside.replace(outside.find("27 27 37.8444"), 13, "65 27 37.8444");
    write("in/marks.man", man + outside);
    std::filesystem::create_directories(path("out"));
    ScriptedUser user;
    open();
    const Message summary = runCommand(user, transform(path("in"), path("out"), false, 5), path("in"), path("out"));
    // The four sample records succeed and the added one does not. One failed record is enough to
    // take the file out of the transformed count, hence 0 of 1.
    EXPECT_EQ(summary.text.rfind("0 of 1 file was transformed. 1 file had errors.\n4 of 5 records were transformed.\n", 0),
              0u)
        << summary.text;
    EXPECT_EQ(summary.icon, MessageIcon::Exclamation);
    // The file counts as one with errors, yet its output is still written.
    EXPECT_TRUE(exists("out/marks.man"));
    EXPECT_NE(logFile().find(totals(0, 1)), std::string::npos);
}

// Records that fail before they become points make a file with errors,
// in the log's totals and in the summary.
TEST_F(FolderTest, AFileWithMalformedRecordsHasErrors) {
    // Two bad records after three good ones: the first has letters where the minutes belong, the
    // second ends too early. The summary must count them among the 5.
    write("in/a.dat", kStations + "PM1   -27 xx 12.345   153 01 40.123\nshort\n");
    std::filesystem::create_directories(path("out"));
    ScriptedUser user;
    open();
    const Message summary = runCommand(user, transform(path("in"), path("out"), false), path("in"), path("out"));
    EXPECT_NE(logFile().find(totals(0, 1)), std::string::npos);
    EXPECT_EQ(summary.text.rfind("0 of 1 file was transformed. 1 file had errors.\n3 of 5 records were transformed.\n",
                                 0),
              0u)
        << summary.text;
    EXPECT_EQ(summary.icon, MessageIcon::Exclamation);
}

// A folder no file can be made in (a process's own folder under /proc,
// whoever runs the test): the summary says why no file was transformed.
TEST_F(FolderTest, AnOutputFolderThatTakesNoFilesIsNamedInTheSummary) {
    write("in/a.dat", kStations);
    write("in/b.dat", kStations);
    ScriptedUser user;
    open();
    // The folder exists, so no prompt to create it comes up; the run fails only when it opens its
    // output files.
    const Message summary =
        runCommand(user, transform(path("in"), "/proc/self", false), path("in"), "/proc/self");
    // Only the first failure is given in full. The other is counted, so the message stays short
    // however many files fail.
    EXPECT_EQ(summary.text, "0 of 2 files were transformed. 2 files had errors.\n\na.dat could not be transformed:\n"
                            "Brelka could not write to the specified output file:\n/proc/self/a.dat\n(and 1 more "
                            "file; see the log file)\n\nSee the log file for details.\n\n"
                            "Do you wish to transform another folder?    ");
    EXPECT_EQ(summary.icon, MessageIcon::Exclamation);
    EXPECT_NE(logFile().find(totals(0, 2)), std::string::npos);
}

// "&Transform" before both folders are chosen asks for the one missing,
// and writes nothing to the log.
TEST_F(FolderTest, TransformWithoutFoldersAsksForThem) {
    ScriptedUser user;
    open();
    CPointsDirDlg dialog(window.get());
    dialog.setSettings(window->settings());
    dialog.show();
    const std::string logBefore = logFile();
    // One answer for each of the two presses below.
    user.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
    clickButton(dialog, id::OK);
    // Set directly, without the chooser. The folder is not made in this test; the dialog goes on
    // to ask for the missing output folder all the same.
    control<QLineEdit>(&dialog, id::InputFolderEdit)->setText(QString::fromStdString(path("in")));
    clickButton(dialog, id::OK);
    ASSERT_EQ(user.messages().size(), 2u);
    EXPECT_EQ(user.messages()[0].text, "Please choose the folder of the points files to transform (\"Look in\").");
    EXPECT_EQ(user.messages()[1].text, "Please choose the folder to save the transformed files in (\"Save in\").");
    for (const Message& m : user.messages()) {
        EXPECT_EQ(m.caption, "Folder Transformation");
        EXPECT_EQ(m.icon, MessageIcon::Exclamation);
    }
    EXPECT_TRUE(dialog.isVisible());
    // The presses were refused before the run began, so not even its opening lines are in the log.
    EXPECT_EQ(logFile(), logBefore);
    dialog.hide();
}

// CSV files written as formatted text: station names longer than their
// columns are cut, and the summary counts the records of every file.
TEST_F(FolderTest, TheSummaryCountsTheTextsCutToFitInEveryFile) {
    // The long names are divided between the files, one here and two in b.csv, and PM1 fits. A
    // count of 3 is reached only by adding up both files.
    write("in/a.csv", "BOUNDARY-PEG-101,-27,30,0,153,0,0\nPM1,-27,32,0,153,0,0\n");
    write("in/b.csv", "BOUNDARY-PEG-102,-27,31,0,153,0,0\nBOUNDARY-PEG-103,-27,33,0,153,0,0\n");
    std::filesystem::create_directories(path("out"));
    ScriptedUser user;
    open();
    // Input type 3 is CSV and output type 0 is dat, the first in that list.
    const Message summary =
        runCommand(user, transform(path("in"), path("out"), false, 3, {}, 0), path("in"), path("out"));
    EXPECT_EQ(summary.text, "2 files were transformed. \nSee the log file for details.\n\n3 records had their "
                            "station name or description cut to fit the columns of the output file.\nSee the log "
                            "file for details.\n\nDo you wish to transform another folder?    ");
    // A record whose name was cut is still written, so b.dat has both of its lines.
    EXPECT_EQ(lineCount(read_file(path("out/b.dat"))), 2);
}

TEST_F(FolderTest, TheSameFolderUnderAnotherNameGetsUnderscoresAndTheOutputType) {
    write("in/a.dat", kStations);
    ScriptedUser user;
    open();
    // "in/." is the input folder under another text; the output is CSV.
    const Message summary =
        runCommand(user, transform(path("in"), path("in") + "/.", false, 0, {}, 3), path("in"), path("in") + "/.");
    // The two paths differ as text, so the folder must be recognised by what it is. The underscore
    // then goes before the file's name, with the ending of the chosen output type.
    EXPECT_TRUE(exists("in/_a.csv"));
    EXPECT_FALSE(exists("in/a.csv"));
    // The input must come through unchanged, although the output was written beside it.
    EXPECT_EQ(read_file(path("in/a.dat")), kStations);
    EXPECT_NE(read_file(path("in/_a.csv")).find(','), std::string::npos);
    // One file: the new _a.csv in the same folder is not taken as input.
    EXPECT_EQ(summary.text.substr(0, 6), "1 file");
}

TEST_F(FolderTest, AnOutputFolderInsideTheInputIsNeverSearched) {
    write("in/a.dat", kStations);
    write("in/s1/b.dat", kStations);
    write("in/out/old.dat", kStations);  // an earlier run's output
    ScriptedUser user;
    open();
    std::vector<std::string> asked;
    // in/out exists already because old.dat was written there, so the single prompt is for the s1
    // beneath it.
    const Message summary = runCommand(user, transform(path("in"), path("in/out"), true), path("in"), path("in/out"),
                                       [&](ScriptedUser& u) { u.dialog(answerCreate(id::CreateYes, &asked)); });
    EXPECT_EQ(asked.size(), 1u);  // in/out/s1 only
    EXPECT_TRUE(exists("in/out/a.dat"));
    EXPECT_TRUE(exists("in/out/s1/b.dat"));
    // Had the search entered in/out, old.dat would have been sent to in/out/out and the summary
    // would count 3 files.
    EXPECT_FALSE(exists("in/out/out"));
    EXPECT_EQ(summary.text.substr(0, 7), "2 files");
}

// The dialog's Cancel during a file ends it at once; the engine, left to
// itself, would read it to its end (which comes only after Cancel, from the
// test's timer) and replace the earlier output.
TEST_F(FolderTest, CancelDuringAFileEndsItAndStartsNoOther) {
    // The files are taken in the order of their names: a.dat is finished, b.dat is interrupted and
    // c.dat is never reached.
    write("in/a.dat", kStations);
    // Goes on supplying input until end() is called, so the run is certain to be inside this file
    // when Cancel is pressed.
    EndlessPointsFile second(path("in/b.dat"));
    write("in/c.dat", kStations);
    write("out/b.dat", "the output of an earlier run\n");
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
            auto& dialog = static_cast<CPointsDirDlg&>(d);
            // The user presses the dialog's Cancel (or Esc) while b.dat runs.
            watcher.setInterval(5);
            QObject::connect(&watcher, &QTimer::timeout, [&] {
                CPointsDirProgressDlg* progress = dialog.progressWindow();
                // The progress window alone is not enough: it could be showing a.dat. The click
                // waits until b.dat is being read.
                if (progress == nullptr || !second.beingRead()) return;
                // Stopped before the click, so that the timer cannot press Cancel a second time.
                watcher.stop();
                EXPECT_EQ(progress->windowTitle(), "Transforming Folder...");
                EXPECT_EQ(progress->currentFile()->text(), "b.dat");
                QTest::mouseClick(control<QPushButton>(&dialog, id::Cancel), Qt::LeftButton);
                // Noted at this moment, because the "Cancelling..." texts show only until the run
                // ends. The flag is checked after the command.
                cancelling = dialog.isVisible() && dialog.statusBar()->pane(0)->text() == "Cancelling..." &&
                             control<QPushButton>(progress, id::Cancel)->text() == "Cancelling...";
                // If Cancel has no effect, the input still ends after 20 seconds. The test then
                // fails on the replaced output and does not hang.
                endOfInput.start(20000);
            });
            // Started before the step below, whose OK returns only when the run is over; the timer
            // has to fire during it.
            watcher.start();
            transform(path("in"), path("out"), false)(d);
        },
        path("in"), path("out"));
    endOfInput.stop();
    second.end();
    EXPECT_TRUE(cancelling) << "the dialog did not show that it was cancelling";
    EXPECT_TRUE(exists("out/a.dat"));
    // EXPECT_TRUE on the comparison keeps a failure from printing the whole of a replaced file.
    EXPECT_TRUE(read_file(path("out/b.dat")) == "the output of an earlier run\n") << "the earlier output was replaced";
    EXPECT_FALSE(exists("out/c.dat"));
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(path("out"))) written.push_back(entry.path().filename());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"a.dat", "b.dat"})) << "nothing half-written is left";
    const std::string log = logFile();
    // The interrupted file counts neither as transformed nor as an error, which gives the totals 1
    // and 0.
    EXPECT_NE(log.find("\nFile:           ../b.dat\n>>  Transformation cancelled: the output file was not written.\n\n"
                       "Folder transformation cancelled.\n\n" + totals(1, 0)),
              std::string::npos)
        << log;
    // The three files are accounted for separately: one transformed, one interrupted and one not
    // started.
    EXPECT_EQ(summary.text, "1 of 3 files was transformed.\n\nThe run was cancelled during b.dat: its output file "
                            "was not written (the earlier file of that name is left as it was).\n1 file was not "
                            "started.\n\nSee the log file for details.\n\nDo you wish to transform another folder?    ");
}

// GDA94 and GDA2020 are the published similarity apart: a folder goes
// between them without a distortion grid, as the library goes directly, and
// the zone prompt names MGA2020.
TEST_F(FolderTest, Gda94ToMga2020NeedsNoGrid) {
    settings.DistortionGrid = kNoGridSpecified;
    settings.InputDatum = MELTRO_GDA94;
    settings.OutputDatum = MELTRO_GDA2020;
    settings.OutputProj = 1;
    makeTree();
    ScriptedUser user;
    open();
    // Makes sure that the window really has no grid; with one loaded, the run below would prove
    // nothing.
    ASSERT_EQ(window->settings().grid_status, ST_NO_GRID);
    const Message summary = runCommand(user, transform(path("in"), path("out"), false), path("in"), path("out"),
                                       [](ScriptedUser& u) {
                                           u.dialog([](QDialog& zone) {
                                               EXPECT_EQ(control<QLabel>(&zone, id::ZonePrompt)->text(),
                                                         "Specify the MGA2020 zone");
                                               clickButton(zone, id::Cancel);  // each point in its own zone
                                           });
                                       });
    EXPECT_EQ(summary.text.substr(0, 22), "1 file was transformed");

    // The same file is sent through the library directly as the yardstick. The braces clear the
    // record, so fields not set below are zero or empty.
    FileTranRecord r{};
    std::snprintf(r.input_file, sizeof r.input_file, "%s", path("in/a.dat").c_str());
    std::snprintf(r.input_type, sizeof r.input_type, "dat");
    std::snprintf(r.output_file, sizeof r.output_file, "%s", path("direct.dat").c_str());
    std::snprintf(r.output_type, sizeof r.output_type, "dat");
    std::snprintf(r.log_file, sizeof r.log_file, "%s", path("direct.log").c_str());
    std::snprintf(r.log_mode, sizeof r.log_mode, "a");
    r.input_datum = MELTRO_GDA94;
    r.output_datum = MELTRO_GDA2020;
    r.output_zone = 1;  // the zone prompt was cancelled
    // This is a setting of the library and not of the record, so it has to be made before the call
    // for both outputs to be without a header.
    MELTRO_SetFileTranHeader(0);
    ASSERT_EQ(MELTRO_FileTran(kNoGridSpecified, "gsb", &r), 1);
    EXPECT_EQ(r.points_transformed, 3);
    // The dialog's output must equal the library's byte for byte, the zones chosen for each point
    // included.
    EXPECT_EQ(read_file(path("out/a.dat")), read_file(path("direct.dat")));
}

// A log chosen among the folder's own points files would have the run's
// reports written into them: the run does not start, and the points stay.
TEST_F(FolderTest, ALogThatIsOneOfTheFilesStartsNothing) {
    makeTree();
    // The log lies in a sub folder, so the check has to cover the whole tree to be searched and
    // not only its top folder.
    settings.LogFile = path("in/s1/b.dat");
    ScriptedUser user;
    open();
    // The start sets the points aside (under a dated name) and begins its
    // log there; the refused run adds nothing to it.
    const std::string started = read_file(path("in/s1/b.dat"));
    std::vector<Message> refusals;
    // Passed to runCommand() in place of the prompts, which puts the message after the folder
    // choosers. No step is queued for creating a folder, so the refusal has to come before any
    // such question.
    const auto refusal = [&refusals](ScriptedUser& u) {
        u.message([&refusals](const Message& m) {
            refusals.push_back(m);
            return MessageAnswer::Ok;
        });
    };
    // The dialog stays open after the refusal, so the step rejects it, and no summary is expected.
    runCommand(user, transform(path("in"), path("out"), true, 0, [](QDialog& d) { d.reject(); }), path("in"),
               path("out"), refusal, false);
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0].caption, "Folder Transformation");
    EXPECT_NE(refusals[0].text.find("The transformation log is one of the files to transform:\n" + path("in/s1/b.dat")),
              std::string::npos)
        << refusals[0].text;
    EXPECT_EQ(read_file(path("in/s1/b.dat")), started);
    // No file was written, not even a.dat, which had nothing to do with the log.
    EXPECT_TRUE(std::filesystem::is_empty(path("out")));
}

TEST_F(FolderTest, NoUsableGridIsRefused) {
    settings.DistortionGrid = kNoGridSpecified;
    ScriptedUser user;
    open();
    CPointsDirDlg dialog(window.get());
    dialog.setSettings(window->settings());
    dialog.show();
    user.answer(MessageAnswer::Ok);
    // No folder has been chosen either, yet the message is about the grid: the grid is checked
    // before the folders.
    clickButton(dialog, id::OK);
    ASSERT_EQ(user.messages().size(), 1u);
    EXPECT_EQ(user.messages()[0].caption, "Folder Transformation");
    EXPECT_EQ(user.messages()[0].text, "A default grid file has not been selected.\n");
    // The refusal leaves the dialog open, and the test hides it itself since no command is there
    // to close it.
    EXPECT_TRUE(dialog.isVisible());
    dialog.hide();
}

}  // namespace
}  // namespace brelka
