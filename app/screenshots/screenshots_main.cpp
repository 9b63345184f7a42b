// brelka_screenshots OUTPUT_FOLDER [GRID]: renders the main window and every dialog
// of the interactive and batch transformations to PNG files, without a display. With a
// distortion grid, the main window shows a point computed through it, the
// grid dialog its limits, the properties dialog its header, and the main
// window an export of it under way; and the grid extractor's window. The settings live in a temporary folder, so nothing
// of the user's is touched.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QStatusBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <clocale>
#include <limits>
#include <cstdio>
#include <cstdlib>

#include "extractor_window.h"
#include "batch/batch_status_bar.h"
#include "batch/points_dir_create_dlg.h"
#include "batch/points_dir_dlg.h"
#include "batch/points_dir_progress_dlg.h"
#include "batch/points_file_dlg.h"
#include "batch/points_file_zone_dlg.h"
#include "batch/file_tran_worker.h"
#include "batch/run_tally.h"
#include "grid/grid_default_select_dlg.h"
#include "grid/grid_parameters_dlg.h"
#include "grid/grid_properties_dlg.h"
#include "interactive/about_dlg.h"
#include "interactive/brelka_dlg.h"
#include "interactive/coordinate_system_dlg.h"
#include "options/options_form.h"
#include "options/options_sheet.h"
#include "options/station_name_dlg.h"
#include "resources/string_table.h"
#include "shell/application_folder.h"
#include "shell/help_viewer.h"
#include "shell/message_service.h"

namespace {

// Answers every question of the start-up so that nothing waits for a person.
class Silent : public brelka::MessageResponder {
public:
    brelka::MessageAnswer answer(const brelka::Message& m) override {
        std::fprintf(stderr, "message: %s: %s\n", m.caption.c_str(), m.text.c_str());
        return m.buttons == brelka::MessageButtons::YesNo ? brelka::MessageAnswer::No : brelka::MessageAnswer::Cancel;
    }
    void runDialog(QDialog& dialog) override { dialog.reject(); }
    QAction* choose(QMenu&) override { return nullptr; }
    // The save dialog of an export is given this file.
    QStringList chooseFiles(const brelka::FileDialogRequest& r) override {
        if (r.save && !exportTo.isEmpty()) return {exportTo};
        return {};
    }
    QString chooseFolder(const QString&) override { return {}; }
    QString exportTo;
};

bool save(QWidget& widget, const QDir& folder, const QString& name) {
    // The size the window asks for (adjustSize would cap it at a share of
    // the small offscreen screen).
    widget.resize(widget.sizeHint().expandedTo(widget.minimumSizeHint()));
    widget.show();
    QApplication::processEvents();
    const QString path = folder.filePath(name + ".png");
    const bool ok = widget.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    widget.hide();
    return ok;
}

// A window already shown and filled.
bool grabShown(QWidget& widget, const QDir& folder, const QString& name) {
    QApplication::processEvents();
    const QString path = folder.filePath(name + ".png");
    const bool ok = widget.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [GRID]\n", argv[0]);
        return 2;
    }
    QDir output(QString::fromLocal8Bit(argv[1]));
    if (!output.mkpath(QStringLiteral("."))) return 1;

    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", home.filePath("etc").toLocal8Bit());
    QDir().mkpath(home.filePath("data"));

    Silent silent;
    brelka::MessageService::setResponder(&silent);
    bool ok = true;

    using namespace brelka;
    UserSettings settings = UserSettings::defaults(*applicationDataFolder());
    settings.PromptGridFile = 0;
    settings.ShowPtNum = 1;
    settings.HeaderInfo = "Job 2417 - Northern suburbs control\nSurveyor: R. Marsh";
    if (argc == 3 && QFileInfo::exists(QString::fromLocal8Bit(argv[2]))) {
        settings.DistortionGrid = argv[2];
        settings.GridType = "gsb";
    }
    QDir().mkpath(QString::fromStdString(programFolder(*applicationDataFolder())));

    CBrelkaDlg window;
    window.setSettings(settings);
    window.initialise();
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    // A point typed and computed as a user would.
    auto* latitude = control<QLineEdit>(&window, id::Input1);
    auto* longitude = control<QLineEdit>(&window, id::Input2);
    latitude->setFocus();
    latitude->setText(QStringLiteral("27.3012345"));
    longitude->setFocus();
    longitude->setText(QStringLiteral("153.0115"));
    control<QPushButton>(&window, id::Compute)->setFocus();
    window.compute();
    control<QPushButton>(&window, id::Compute)->setFocus();
    QApplication::processEvents();
    ok &= save(window, output, QStringLiteral("main_window"));
    // The same window with map-grid input and output: the same size, the
    // controls in the same places, the zone rows shown.
    UserSettings mapGrid = window.settings();
    mapGrid.InputProj = 1;
    mapGrid.OutputProj = 1;
    window.setSettings(mapGrid);
    window.labelsRefresh();
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    latitude->setFocus();
    latitude->setText(QStringLiteral("502000"));
    longitude->setFocus();
    longitude->setText(QStringLiteral("6950000"));
    auto* zoneField = control<QLineEdit>(&window, id::InputZone);
    zoneField->setFocus();
    zoneField->setText(QStringLiteral("56"));
    control<QPushButton>(&window, id::Compute)->setFocus();
    window.compute();
    control<QPushButton>(&window, id::Compute)->setFocus();
    QApplication::processEvents();
    ok &= save(window, output, QStringLiteral("main_window_map_grid"));
    // AGD66 map grid to MGA2020: the longest datum and map grid names in
    // the labels, through the grid and the GDA94 to GDA2020 similarity.
    const UserSettings onGda94 = window.settings();
    UserSettings gda2020 = onGda94;
    gda2020.OutputDatum = 2;
    window.setSettings(gda2020);
    window.labelsRefresh();
    window.menuStateUpdate();
    QApplication::setActiveWindow(&window);
    window.compute();
    control<QPushButton>(&window, id::Compute)->setFocus();
    QApplication::processEvents();
    ok &= save(window, output, QStringLiteral("main_window_gda2020"));
    // The other pictures show the window's GDA94 settings again.
    window.setSettings(onGda94);
    window.labelsRefresh();
    window.menuStateUpdate();
    window.compute();

    if (window.settings().grid_status == ST_OK) {
        CGridPropertiesDlg properties(window.settings().DistortionGrid);
        ok &= save(properties, output, QStringLiteral("grid_properties"));

        // The main window part way through an export to ASCII: caught by a
        // timer, whose events pass the wait as the repaints do. The bar moves
        // only every 500 ms and a fast machine exports the grid in less than
        // that, so the window is pictured at the furthest point the bar
        // reached.
        silent.exportTo = home.filePath(QStringLiteral("export.asc"));
        QPixmap furthest;
        int furthestValue = std::numeric_limits<int>::min();
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* bar = window.statusBar()->findChild<QProgressBar*>();
            if (bar == nullptr || bar->value() <= furthestValue) return;
            furthestValue = bar->value();
            furthest = window.grab();
        });
        watch.start();
        window.action(id::ExportToAscii)->trigger();
        watch.stop();
        if (furthest.isNull()) {
            std::fprintf(stderr, "the export ended before its progress could be pictured\n");
            ok = false;
        } else {
            const QString path = output.filePath(QStringLiteral("export_progress.png"));
            const bool saved = furthest.save(path);
            std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
            ok &= saved;
        }
    }

    CCoordinateSystemDlg coordinates(settings);
    ok &= save(coordinates, output, QStringLiteral("coordinate_system"));
    UserSettings toGda2020 = settings;
    toGda2020.OutputDatum = 2;
    toGda2020.OutputProj = 1;
    CCoordinateSystemDlg coordinatesGda2020(toGda2020);
    ok &= save(coordinatesGda2020, output, QStringLiteral("coordinate_system_gda2020"));
    CGridParametersDlg grid(window.settings().grid_status, window.settings().DistortionGrid, settings.Current);
    ok &= save(grid, output, QStringLiteral("select_distortion_grid"));
    CGridDefaultSelectDlg reminder;
    ok &= save(reminder, output, QStringLiteral("choose_a_distortion_grid"));
    CPointsFileZoneDlg zone;
    zone.setPrompt(QStringLiteral("Specify the MGA94 output zone"));
    ok &= save(zone, output, QStringLiteral("output_zone"));
    CStationNameDlg station;
    ok &= save(station, output, QStringLiteral("station_name"));
    // The three pages of the Options sheet, each in front once.
    const char* optionsPages[] = {"options_view", "options_interactive_output", "options_log_file"};
    for (int page = 0; page < 3; ++page) {
        COptions sheet(optionsFrom(window.settings(), window.defaultOutputFile()), page);
        ok &= save(sheet, output, QString::fromLatin1(optionsPages[page]));
    }
    CAboutDlg about;
    ok &= save(about, output, QStringLiteral("about"));
    const QString jobs = home.filePath(QStringLiteral("survey/jobs"));
    CPointsFileDlg pointsFile;
    pointsFile.setSettings(window.settings());
    // The fields as a user fills them, once the dialog has opened; then the
    // status bar of a run on one file, with its progress bar.
    pointsFile.show();
    control<QLineEdit>(&pointsFile, id::InputFileEdit)->setText(jobs + QStringLiteral("/control_agd66.dat"));
    control<QLineEdit>(&pointsFile, id::OutputFileEdit)->setText(jobs + QStringLiteral("/control_gda94.dat"));
    ok &= grabShown(pointsFile, output, QStringLiteral("points_file_transformation"));
    pointsFile.statusBar()->showRunningOneFile(pointsFile.settings());
    pointsFile.statusBar()->setMessage(QStringLiteral("control_agd66.dat"));
    pointsFile.statusBar()->progressBar()->setValue(40);
    // While it runs only Cancel takes clicks.
    for (QWidget* group : pointsFile.findChildren<QGroupBox*>()) group->setEnabled(false);
    for (int button : {id::OK, id::Help}) control<QPushButton>(&pointsFile, button)->setEnabled(false);
    ok &= grabShown(pointsFile, output, QStringLiteral("points_file_running"));
    // Cancel pressed during the run: the dialog says it is cancelling.
    pointsFile.statusBar()->setMessage(QStringLiteral("Cancelling..."));
    control<QPushButton>(&pointsFile, id::Cancel)->setEnabled(false);
    ok &= grabShown(pointsFile, output, QStringLiteral("points_file_cancelling"));
    pointsFile.hide();
    // GDA2020 geographic in, MGA2020 out: the status bar's other names.
    UserSettings gda2020Run = window.settings();
    gda2020Run.InputDatum = 2;
    gda2020Run.InputProj = 0;
    gda2020Run.OutputDatum = 2;
    gda2020Run.OutputProj = 1;
    CPointsFileDlg pointsFileGda2020;
    pointsFileGda2020.setSettings(gda2020Run);
    pointsFileGda2020.show();
    control<QLineEdit>(&pointsFileGda2020, id::InputFileEdit)->setText(jobs + QStringLiteral("/control_gda2020.dat"));
    control<QLineEdit>(&pointsFileGda2020, id::OutputFileEdit)->setText(jobs + QStringLiteral("/control_mga2020.dat"));
    ok &= grabShown(pointsFileGda2020, output, QStringLiteral("points_file_gda2020"));
    pointsFileGda2020.hide();
    CPointsDirDlg folder;
    folder.setSettings(window.settings());
    ok &= save(folder, output, QStringLiteral("folder_transformation"));
    CPointsDirCreateDlg create(jobs + QStringLiteral("/gda94/cadastre_extracts_2024_northern_suburbs_batch_07"),
                               folder.width());
    ok &= save(create, output, QStringLiteral("create_folder"));
    CPointsDirProgressDlg progress(&folder);
    progress.currentFile()->setText(QStringLiteral("control_agd66.dat"));
    progress.source()->setText(QStringLiteral("From '") + jobs + QStringLiteral("'"));
    progress.bar()->setValue(42);
    ok &= save(progress, output, QStringLiteral("transforming_folder"));
    progress.showCancelling();
    ok &= save(progress, output, QStringLiteral("transforming_folder_cancelling"));

    // What a run came to, as the main window asks it.
    auto report = [](const char* name, int read, int transformed) {
        brelka::FileReport f;
        f.name = name;
        f.counts.result = 1;
        f.counts.points_read = transformed;
        f.counts.points_transformed = transformed;
        f.counts.points_transformed_grid = transformed;
        f.counts.records_failed = read - transformed;
        return f;
    };
    brelka::RunTally oneFile;
    oneFile.start(1);
    oneFile.add(report("control_agd66.dat", 5, 3));
    brelka::RunTally cancelledFile;
    cancelledFile.start(1);
    brelka::FileReport cancelled = report("control_agd66.dat", 0, 0);
    cancelled.end = brelka::FileReport::End::Cancelled;
    cancelled.earlierOutput = true;
    cancelledFile.add(cancelled);
    brelka::RunTally severalFiles;
    severalFiles.start(4);
    severalFiles.add(report("control_agd66.dat", 12, 12));
    brelka::FileReport unwritable;
    unwritable.name = "cadastre_2024_batch_07.dat";
    unwritable.end = brelka::FileReport::End::Failed;
    unwritable.failure = "Brelka could not write to the specified output file:\n" +
                         (jobs + QStringLiteral("/_cadastre_2024_batch_07.dat")).toStdString() + "\n\n";
    severalFiles.add(unwritable);
    severalFiles.add(report("traverse_north.dat", 40, 37));
    cancelled.name = "traverse_south.dat";
    severalFiles.add(cancelled);
    brelka::RunTally folderRun;
    folderRun.start(6);
    folderRun.add(report("control_agd66.dat", 12, 12));
    folderRun.add(report("traverse_north.dat", 40, 37));
    folderRun.skipFolder((jobs + QStringLiteral("/gda94/northern_suburbs")).toStdString(), 3, true);
    folderRun.cancelBetweenFiles();
    const std::pair<const char*, brelka::Message> summaries[] = {
        {"summary_records_not_transformed", brelka::pointsFileSummary(false, oneFile)},
        {"summary_cancelled", brelka::pointsFileSummary(false, cancelledFile)},
        {"summary_several_files", brelka::pointsFileSummary(true, severalFiles)},
        {"summary_folder", brelka::folderSummary(folderRun)},
        {"file_worker_missing",
         brelka::Message{brelka::fileWorkerMissingText(), "Points File Transformation", brelka::MessageIcon::Exclamation}},
    };
    for (const auto& [name, message] : summaries) {
        const std::unique_ptr<QMessageBox> box = brelka::MessageService::messageBox(nullptr, message);
        ok &= save(*box, output, QString::fromLatin1(name));
    }
    openHelpTopic(QStringLiteral("brelka.chm::/html/TC_choose_grid.htm"));
    ok &= save(*HelpViewer::instance(), output, QStringLiteral("help"));

    // The grid extractor that "Run Grid Extractor" starts, on the same grid,
    // cutting a region around Melbourne.
    if (argc == 3) {
        pruvan::ExtractorWindow extractor;
        if (const auto problem = extractor.openGrid(argv[2])) {
            std::fprintf(stderr, "%s\n", problem->c_str());
            ok = false;
        } else {
            extractor.setRegion(pruvan::Region{-37.2, -38.3, 144.5, 145.6});
            ok &= save(extractor, output, QStringLiteral("extractor"));
        }
    }

    MessageService::setResponder(nullptr);
    return ok ? 0 : 1;
}
