// Exporting the default grid into the other NTv2 layout: the save dialog's
// proposal, the job that never leaves a partial grid, the waiting runner,
// and the command with its progress bar, messages and log lines.
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>

#include <unistd.h>

#include <filesystem>
#include <future>

#include "grid/grid_commands.h"
#include "grid/grid_export_job.h"
#include "shell/job_runner.h"
#include "shell/worker_state.h"
#include "meltro.h"
#include "support/main_window_fixture.h"
#include "support/output_replacement.h"
#include "support/synthetic_grid.h"

namespace brelka {
namespace {

namespace fs = std::filesystem;
using test::MainWindowTest;
using test::ScriptedUser;

// Exports grids between the binary and ASCII layouts and checks the files, messages and log lines
// that result. The lower tests call the helper functions, GridExportJob and runJob directly; the
// ExportCommand tests drive the same work through the main window, with a ScriptedUser answering
// the dialogs. Those answers have to be queued before the command is triggered. Many tests end by
// comparing the whole folder listing, so a stray temporary file fails them; the names are sorted
// because a directory iterator promises no order.
std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A small grid of two sub-grids whose nodes differ. Every value survives the
// ASCII layout's decimals, so a round trip gives back the same bytes.
meltro::test::SyntheticGrid smallGrid() {
    meltro::test::SyntheticGrid grid;
    grid.minor_f = 6356774.719;
    grid.minor_t = 6356752.314;
    // The limits are in seconds of arc, in the order south, north, east, west, with longitude
    // counted positive to the west, so 146° east is -146 * 3600. One degree at a spacing of 900
    // seconds makes 4 intervals, hence 5 nodes along each side.
    auto first = meltro::test::sub_grid("FIRST", -38 * 3600.0, -37 * 3600.0, -146 * 3600.0, -145 * 3600.0, 900);
    // The values depend on row and column, so nodes written in the wrong order change the file.
    // They are multiples of an eighth, which a float holds exactly: row 3, column 2 gives 0.375
    // and 0.5.
    first.node = [](int row, int col) {
        return meltro::test::NodeValues{0.125f * row, 0.25f * col, 0.5f, 0.75f};
    };
    grid.sub_grids = {first, meltro::test::sub_grid("SECOND", -37 * 3600.0, -36 * 3600.0, -146 * 3600.0,
                                                    -145 * 3600.0, 1800)};
    return grid;
}

TEST(ExportFileRequest, ProposesTheGridsNameWithTheTargetTypeInItsFolder) {
    struct Case {
        GridLayout target;
        const char* grid;
        const char* folder;
        const char* name;
        const char* extension;
        const char* filter;
    };
    // The second case has a dot in the folder and spaces in both parts of the path. Only the
    // extension of the last component may be replaced, so "grids.v2" has to come through
    // untouched.
    for (const Case& c : {Case{GridLayout::Ascii, "/grids/national.gsb", "/grids", "national.asc", "asc",
                               "NTv2 ASCII Grid File (*.asc)|*.asc||"},
                          Case{GridLayout::Binary, "/survey 2001/grids.v2/A66 National.asc", "/survey 2001/grids.v2",
                               "A66 National.gsb", "gsb", "NTv2 Binary Grid File (*.gsb)|*.gsb||"}}) {
        const ChooseFileRequest r = exportFileRequest(c.grid, c.target);
        EXPECT_TRUE(r.save);
        EXPECT_EQ(r.title, "Export the grid file to...");
        EXPECT_EQ(r.startFolder, c.folder);
        EXPECT_EQ(r.proposedName, c.name);
        EXPECT_EQ(r.defaultExtension, c.extension);
        EXPECT_EQ(r.filter, c.filter);
    }
}

TEST(ExportOutcome, NamesTheFilesOfTheExport) {
    const ExportOutcome done = exportOutcome(ST_OK, "/grids/national.gsb", "/out/national.asc");
    EXPECT_FALSE(done.failed);
    EXPECT_EQ(done.caption, "Export success");
    EXPECT_EQ(done.text, "/grids/national.gsb\n\n was successfully exported to\n\n/out/national.asc");
    // On success the log text leaves out the file names that the message shows. The command has
    // already logged both paths in its "Exporting" line by then.
    EXPECT_EQ(done.logText, "The grid file was successfully exported.\n\n");

    const ExportOutcome unwritable = exportOutcome(ST_OUTPUT_NOT_CREATED, "/grids/national.gsb", "/out/national.asc");
    EXPECT_TRUE(unwritable.failed);
    EXPECT_EQ(unwritable.caption, "Export failure");
    EXPECT_EQ(unwritable.text,
              "** ERROR: Brelka could not write to the specified output file:\n/out/national.asc\n\nExport aborted.\n\n");
    // A failure logs the same text that the user is shown, unlike a success.
    EXPECT_EQ(unwritable.logText, unwritable.text);
    // This status blames the grid being read, so the text names the input and not the output. It
    // also has a single line break before "Export aborted.", where the text for an unwritable
    // output has a blank line.
    EXPECT_EQ(exportOutcome(ST_ASCII_SHIFTS, "/grids/national.asc", "/out/national.gsb").text,
              "** ERROR: The interpolation shifts could not be retrieved from the Ascii grid file:\n"
              "/grids/national.asc\nExport aborted.\n\n");
}

class GridExportJobTest : public ::testing::Test {
protected:
    // Google Test builds a new fixture for each test, so the folder starts empty and a full
    // listing shows just what that test put there.
    meltro::test::TempDir dir;
};

TEST_F(GridExportJobTest, WritesTheOtherLayoutAndNothingElse) {
    const std::string grid = dir.file("small.gsb");
    meltro::test::write_file(grid, meltro::test::ntv2_binary(smallGrid()));
    const std::string ascii = dir.file("small.asc");
    const std::string binary = dir.file("again.gsb");
    // The extra parentheses are needed because the preprocessor would otherwise take the commas
    // inside the braces as separators between macro arguments.
    ASSERT_EQ((GridExportJob{grid, ascii, GridLayout::Ascii}.run()), ST_OK);
    ASSERT_EQ((GridExportJob{ascii, binary, GridLayout::Binary}.run()), ST_OK);
    EXPECT_EQ(meltro::test::read_file(ascii).substr(0, 8), "NUM_OREC");
    // Going to ASCII and back must reproduce the input byte for byte. This holds only while the
    // values in smallGrid() fit the decimals that the ASCII layout writes.
    EXPECT_EQ(meltro::test::read_file(binary), meltro::test::read_file(grid));
    EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"again.gsb", "small.asc", "small.gsb"}));
    // A new file gets the permissions any new file of the user gets.
    const auto mode = fs::status(ascii).permissions();
    // Only the owner's bits are checked, as those for group and others depend on the umask of
    // whoever runs the tests.
    EXPECT_NE(mode & fs::perms::owner_read, fs::perms::none);
    EXPECT_NE(mode & fs::perms::owner_write, fs::perms::none);
}

TEST_F(GridExportJobTest, AFailedExportLeavesNoPartialGridAndAnOldFileAsItWas) {
    // The third node line of the second sub-grid holds no numbers: the
    // export fails part way through.
    std::string text = meltro::test::ntv2_ascii(smallGrid());
    // The key and the value stand next to each other in the ASCII layout, so this finds the header
    // of the second sub-grid. Searching on from there skips the GS_COUNT line of the first.
    std::size_t at = text.find("SUB_NAMESECOND");
    ASSERT_NE(at, std::string::npos);
    at = text.find("GS_COUNT", at);
    // The first step passes the GS_COUNT line and lands on the first node line; the second and
    // third steps move on to the third node line.
    for (int line = 0; line < 3; ++line) at = text.find('\n', at) + 1;
    // Forty characters are replaced by forty, "faded" and 35 spaces, so the line keeps its length
    // and its line break. Only the numbers are missing, not a line.
    text.replace(at, 40, std::string(40, ' ').replace(0, 5, "faded"));
    const std::string grid = dir.file("damaged.asc");
    meltro::test::write_file(grid, text);

    const std::string fresh = dir.file("fresh.gsb");
    const std::string old = dir.file("old.gsb");
    // This text is no grid at all, so any write to the file during the failed export would show.
    meltro::test::write_file(old, "the grid of last year");
    EXPECT_EQ((GridExportJob{grid, fresh, GridLayout::Binary}.run()), ST_ASCII_SHIFTS);
    EXPECT_EQ((GridExportJob{grid, old, GridLayout::Binary}.run()), ST_ASCII_SHIFTS);
    EXPECT_EQ(meltro::test::read_file(old), "the grid of last year");
    // The listing proves two things: fresh.gsb was not left behind half written, and no temporary
    // file remains beside the old one.
    EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"damaged.asc", "old.gsb"}));
}

TEST_F(GridExportJobTest, AnOutputFolderThatCannotBeWrittenGivesStatusFive) {
    const std::string grid = dir.file("small.gsb");
    meltro::test::write_file(grid, meltro::test::ntv2_binary(smallGrid()));
    // A plain file in the place of a folder blocks the export for every user, the superuser
    // included, which removing write permission would not do.
    meltro::test::write_file(dir.file("not a folder"), "");
    EXPECT_EQ((GridExportJob{grid, dir.file("not a folder/small.asc"), GridLayout::Ascii}.run()),
              ST_OUTPUT_NOT_CREATED);
    // A missing folder is reported like an unwritable one. The export does not create it, as the
    // listing below confirms.
    EXPECT_EQ((GridExportJob{grid, dir.file("missing/small.asc"), GridLayout::Ascii}.run()), ST_OUTPUT_NOT_CREATED);
    EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"not a folder", "small.gsb"}));
}

TEST_F(GridExportJobTest, AReadOnlyFileIsNotReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write any file";
    const std::string grid = dir.file("small.gsb");
    meltro::test::write_file(grid, meltro::test::ntv2_binary(smallGrid()));
    const std::string kept = dir.file("kept.asc");
    meltro::test::write_file(kept, "kept");
    // The folder itself stays writable, and on POSIX systems that is enough to rename a new file
    // over this one. The refusal therefore has to come from looking at the permissions of the file
    // itself.
    fs::permissions(kept, fs::perms::owner_read);
    EXPECT_EQ((GridExportJob{grid, kept, GridLayout::Ascii}.run()), ST_OUTPUT_NOT_CREATED);
    EXPECT_EQ(meltro::test::read_file(kept), "kept");
    EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"kept.asc", "small.gsb"}));
}

// The desktop program's export replaces its output as every output of the
// system does: through the library, with no policy of its own.
TEST_F(GridExportJobTest, ReplacesItsOutputAsEveryOutputDoes) {
    const std::string grid = dir.file("small.gsb");
    meltro::test::write_file(grid, meltro::test::ntv2_binary(smallGrid()));
    // The callback exports to whatever path it is handed and reduces the status to success or
    // failure, which is the form in which the shared check takes any writer.
    meltro::test::expect_shared_replacement_policy({"desktop export", "small.asc", [&](const std::string& output) {
                                                        return GridExportJob{grid, output, GridLayout::Ascii}.run() ==
                                                               ST_OK;
                                                    }});
}

TEST_F(GridExportJobTest, TheGridItselfIsRefusedUnderAnyName) {
    const std::string grid = dir.file("small.gsb");
    const std::string log = dir.file("Brelka.log");
    // The content is not a real grid: the refusal is decided by which file a path leads to,
    // without reading a header.
    meltro::test::write_file(grid, "grid");
    meltro::test::write_file(log, "log");
    fs::create_directory(dir.file("sub"));
    fs::create_symlink(grid, dir.file("linked.asc"));
    // A hard link has no target to resolve, so comparing cleaned-up paths would miss it. The two
    // names have to be recognised as the same file on disk.
    fs::create_hard_link(grid, dir.file("hard.asc"));
    fs::create_symlink(log, dir.file("log.asc"));
    struct Case {
        std::string output;
        const char* reason;  // nothing: the export may go ahead
    };
    // The last two cases must be allowed: a file that does not exist yet, and one with the grid's
    // own name in another folder. Comparing file names alone would wrongly refuse the latter.
    for (const Case& c : {Case{grid, "onto itself"}, Case{dir.file("sub/../small.gsb"), "onto itself"},
                          Case{dir.file("linked.asc"), "onto itself"}, Case{dir.file("hard.asc"), "onto itself"},
                          Case{dir.file("log.asc"), "onto the transformation log"}, Case{log, "onto the transformation log"},
                          Case{dir.file("small.asc"), nullptr}, Case{dir.file("sub/small.gsb"), nullptr}}) {
        const auto refusal = exportRefusal(grid, c.output, log);
        if (c.reason == nullptr) {
            EXPECT_FALSE(refusal) << c.output;
        } else {
            ASSERT_TRUE(refusal) << c.output;
            // The message repeats the output as the user gave it, not the file it resolves to, so
            // a link is reported under its own name.
            EXPECT_EQ(*refusal, "Brelka cannot export the grid file " + std::string(c.reason) + ":\n" + c.output + "\n\n");
        }
    }
}

TEST(JobRunner, WaitsForTheWorkerAndReportsProgressMeanwhile) {
    test::ensureApplication();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    int ticks = 0;
    const int32_t status = runJob(
        [released] {
            // The job cannot end until the progress callback has run three times. This makes the
            // test independent of timing, but a runner that waited without reporting would hang
            // here.
            released.wait();
            return int32_t{ST_OUTPUT_NOT_CREATED};
        },
        [&](int percent) {
            EXPECT_EQ(workerState().worker_running.load(), 1);
            EXPECT_GE(percent, 0);
            // The comparison is with exactly 3 because a promise may be fulfilled only once, and a
            // second set_value would throw. More ticks can still arrive before the runner notices
            // that the job has ended.
            if (++ticks == 3) release.set_value();
        },
        std::chrono::milliseconds(5));
    EXPECT_EQ(status, ST_OUTPUT_NOT_CREATED);
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(workerState().worker_running.load(), 0);
    // The job's status is both returned and left in the shared worker state, where it can still be
    // read after the running flag has dropped to 0.
    EXPECT_EQ(workerState().worker_result.load(), ST_OUTPUT_NOT_CREATED);
}

// The command on the main window, with the real national grid.
class ExportCommand : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // These settings must be in place before a test calls open(), which is why each test opens
        // the window itself and may first choose another grid.
        settings.DistortionGrid = meltro::test::shared_grid("A66_National_13_09_01.gsb");
        settings.GridType = "gsb";
    }
    // Gives null when the status bar holds no progress bar. The tests use this to check that the
    // bar is gone once an export is over.
    QProgressBar* progressBar() const { return window->statusBar()->findChild<QProgressBar*>(); }
    meltro::test::TempDir out;
};

TEST_F(ExportCommand, ToAsciiProposesTheGridsNameAndReportsSuccess) {
    ScriptedUser user;
    open();
    // Only the export to the other layout is offered: a binary grid can go to ASCII but not to
    // binary.
    ASSERT_TRUE(window->action(id::ExportToAscii)->isEnabled());
    EXPECT_FALSE(window->action(id::ExportToBinary)->isEnabled());
    const std::string grid = settings.DistortionGrid;
    const std::string output = out.file("national.asc");
    // The log is read after open(), so anything written during start-up is part of the starting
    // point and not taken for output of the export.
    const std::string logBefore = logFile();
    user.files([&](const FileDialogRequest& r) {
            EXPECT_TRUE(r.save);
            EXPECT_EQ(r.title, "Export the grid file to...");
            EXPECT_EQ(r.startFolder.toStdString(), fs::path(grid).parent_path().string());
            EXPECT_EQ(r.proposedName, "A66_National_13_09_01.asc");
            EXPECT_EQ(r.defaultExtension, "asc");
            // The pair "description|pattern||" of the request has become a plain Qt name filter by
            // the time it reaches the dialog.
            EXPECT_EQ(r.filters, QStringList{"NTv2 ASCII Grid File (*.asc)"});
            return QStringList{QString::fromStdString(output)};
        })
        .message([&](const Message& m) {
            EXPECT_EQ(m.caption, "Export success");
            EXPECT_EQ(m.icon, MessageIcon::Information);
            EXPECT_EQ(m.text, grid + "\n\n was successfully exported to\n\n" + output);
            return MessageAnswer::Ok;
        });
    // The trigger returns after the dialog, the export and the message are all over, so the checks
    // below need no waiting.
    window->action(id::ExportToAscii)->trigger();

    EXPECT_EQ(progressBar(), nullptr);
    EXPECT_EQ(window->pane(0)->text(), " Press F1 for help");
    EXPECT_EQ(logFile(), logBefore + "Exporting  '" + grid + "'  to:  '" + output +
                             "'...\nThe grid file was successfully exported.\n\n");
    EXPECT_EQ(meltro::test::read_file(output).substr(0, 8), "NUM_OREC");
    EXPECT_EQ(filesIn(out.path()), std::vector<std::string>{"national.asc"});
}

// The national grid converts in a fraction of a second on a quick machine:
// the bar is followed more often here than in the window, so that its
// movement is seen whatever the machine's speed.
TEST_F(ExportCommand, TheProgressBarAdvancesWhileTheExportRuns) {
    ScriptedUser user;
    open();
    // The command gets a context built by hand because the window's own action leaves no way to
    // change the poll interval. It still points at the real status bar and panes.
    GridCommandContext context{window.get(), window->settings(), window->statusBar(), window->pane(1),
                               [this](int pane, const QString& text) { window->setPaneText(pane, text); }};
    context.exportPollInterval = std::chrono::milliseconds(5);
    // Samples the status bar: the timer's events pass the wait, as the
    // repaints do.
    std::vector<int> samples;
    QString paneWhileExporting;
    QTimer sampler;
    sampler.setInterval(2);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        // The bar exists only while the export runs, so ticks before and after it add no samples.
        if (QProgressBar* bar = progressBar()) {
            samples.push_back(bar->value());
            paneWhileExporting = window->pane(0)->text();
            // The bar has to cover the second pane exactly, at every sample and not just when it
            // first appears.
            EXPECT_EQ(bar->geometry(), window->pane(1)->geometry());
        }
    });
    user.files([&](const FileDialogRequest&) {
            // Sampling starts as the save dialog is answered, the last moment at which the test
            // has control before the export begins.
            sampler.start();
            return QStringList{QString::fromStdString(out.file("national.asc"))};
        })
        .answer(MessageAnswer::Ok);
    exportGridFile(context, GridLayout::Ascii);
    sampler.stop();

    EXPECT_EQ(paneWhileExporting, "Exporting to:  .../national.asc");
    // Zeros and repeats of the previous value are dropped: samples 0, 0, 12, 12, 40 leave 12, 40.
    // A fall from 40 to 12 would stay in the list and fail the sorted check.
    std::vector<int> moving;
    for (int value : samples)
        if (value > 0 && (moving.empty() || value != moving.back())) moving.push_back(value);
    // Two different values above zero are the least that shows movement. A bar that jumped
    // straight to its end would leave one.
    ASSERT_GE(moving.size(), 2u) << "samples: " << samples.size();
    EXPECT_TRUE(std::is_sorted(moving.begin(), moving.end()));
    EXPECT_EQ(progressBar(), nullptr);
    EXPECT_EQ(window->pane(0)->text(), " Press F1 for help");
}

TEST_F(ExportCommand, AnUnwritableFolderShowsExportFailureAndLogsIt) {
    ScriptedUser user;
    open();
    meltro::test::write_file(out.file("plain file"), "");
    const std::string output = out.file("plain file/national.asc");
    const std::string expected =
        "** ERROR: Brelka could not write to the specified output file:\n" + output + "\n\nExport aborted.\n\n";
    const std::string logBefore = logFile();
    user.files([&](const FileDialogRequest&) { return QStringList{QString::fromStdString(output)}; })
        .message([&](const Message& m) {
            EXPECT_EQ(m.caption, "Export failure");
            EXPECT_EQ(m.icon, MessageIcon::Exclamation);
            EXPECT_EQ(m.text, expected);
            return MessageAnswer::Ok;
        });
    window->action(id::ExportToAscii)->trigger();
    EXPECT_EQ(window->pane(0)->text(), " Press F1 for help");
    EXPECT_EQ(progressBar(), nullptr);
    // The "Exporting" line comes before the error, since the attempt is logged before the output
    // turns out to be unwritable.
    EXPECT_EQ(logFile(), logBefore + "Exporting  '" + settings.DistortionGrid + "'  to:  '" + output + "'...\n" +
                             expected);
}

TEST_F(ExportCommand, OntoTheGridItselfIsRefusedBeforeAnythingIsWritten) {
    // A grid of the user's own, reached through a second name.
    const std::string grid = out.file("small.gsb");
    meltro::test::write_file(grid, meltro::test::ntv2_binary(smallGrid()));
    const std::string before = meltro::test::read_file(grid);
    const std::string alias = out.file("small.asc");
    fs::create_symlink(grid, alias);
    settings.DistortionGrid = grid;
    ScriptedUser user;
    open();
    const std::string logBefore = logFile();
    // The refusal text from exportRefusal stands between "** ERROR: " and "Export aborted.", and
    // it names the link, not the grid behind it.
    const std::string expected =
        "** ERROR: Brelka cannot export the grid file onto itself:\n" + alias + "\n\nExport aborted.\n\n";
    user.files([&](const FileDialogRequest&) { return QStringList{QString::fromStdString(alias)}; })
        .message([&](const Message& m) {
            EXPECT_EQ(m.caption, "Export failure");
            EXPECT_EQ(m.text, expected);
            return MessageAnswer::Ok;
        });
    window->action(id::ExportToAscii)->trigger();
    EXPECT_EQ(meltro::test::read_file(grid), before);
    // Here the log gains the error alone. With no "Exporting" line before it, the refusal is known
    // to come before the export starts.
    EXPECT_EQ(logFile(), logBefore + expected);
    EXPECT_EQ(filesIn(out.path()), (std::vector<std::string>{"small.asc", "small.gsb"}));
}

TEST_F(ExportCommand, CancellingTheSaveDialogDoesNothing) {
    ScriptedUser user;
    open();
    const std::string logBefore = logFile();
    // An empty list stands for a cancelled dialog. No message is queued, as none is expected.
    user.files([](const FileDialogRequest&) { return QStringList{}; });
    window->action(id::ExportToAscii)->trigger();
    EXPECT_EQ(logFile(), logBefore);
    EXPECT_EQ(window->pane(0)->text(), " Press F1 for help");
}

TEST_F(ExportCommand, AnAsciiGridExportsToBinary) {
    const std::string grid = out.file("small.asc");
    meltro::test::write_file(grid, meltro::test::ntv2_ascii(smallGrid()));
    // Replaces the national grid chosen in SetUp(). The type has to change along with the path,
    // and both before open().
    settings.DistortionGrid = grid;
    settings.GridType = "asc";
    ScriptedUser user;
    open();
    ASSERT_TRUE(window->action(id::ExportToBinary)->isEnabled());
    EXPECT_FALSE(window->action(id::ExportToAscii)->isEnabled());
    const std::string output = out.file("small.gsb");
    user.files([&](const FileDialogRequest& r) {
            EXPECT_EQ(r.proposedName, "small.gsb");
            EXPECT_EQ(r.filters, QStringList{"NTv2 Binary Grid File (*.gsb)"});
            return QStringList{QString::fromStdString(output)};
        })
        .message([](const Message& m) {
            EXPECT_EQ(m.caption, "Export success");
            return MessageAnswer::Ok;
        });
    window->action(id::ExportToBinary)->trigger();
    // The output is compared with the binary form of the same synthetic grid, so the conversion is
    // checked against a file that never went through the exporter.
    EXPECT_EQ(meltro::test::read_file(output), meltro::test::ntv2_binary(smallGrid()));
}

}  // namespace
}  // namespace brelka
