/*
 * Runs the main window, where a point is typed, transformed and shown, and whose menus start the
 * grid, batch, options and output commands. Typed coordinates live in typed_, latitudeText_ and
 * longitudeText_; a coordinate field shows their display form except while it is edited, and the
 * event filter swaps the two as the focus moves. compute takes the typed values through checking,
 * the datum path and the display to the output file, and keeps the result in degrees for
 * redisplay. The constructor uses no settings: setSettings comes next, then initialise, then
 * setSettingsSaver.
 */
#include "interactive/brelka_dlg.h"

#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>

#include <cstdlib>

#include "batch/batch_commands.h"
#include "batch/points_file_zone_dlg.h"
#include "grid/default_grid.h"
#include "grid/grid_commands.h"
#include "grid/grid_selection.h"
#include "interactive/about_dlg.h"
#include "interactive/agd_leg.h"
#include "interactive/coordinate_system_change.h"
#include "interactive/coordinate_system_dlg.h"
#include "shell/coordinate_text.h"
#include "interactive/interactive_output.h"
#include "interactive/menu_state.h"
#include "interactive/output_file_commands.h"
#include "interactive/output_form.h"
#include "interactive/pane_text.h"
#include "interactive/session_files.h"
#include "interactive/status_pane.h"
#include "options/options_command.h"
#include "options/station_name_dlg.h"
#include "point_path.h"
#include "resources/artwork.h"
#include "resources/string_table.h"
#include "shell/help_viewer.h"
#include "shell/message_service.h"
#include "shell/path_helpers.h"
#include "shell/text_format.h"
#include "shell/written_files.h"
#include "ui_brelka_dlg.h"

namespace brelka {

namespace {

// The format names of the geographic type labels.
int formatNameId(int angleFormat) {
    // A value other than 0 or 1 counts as decimal degrees.
    return angleFormat == 0 ? id::FormatDms : angleFormat == 1 ? id::FormatDmin : id::FormatDegrees;
}

// Projection 1 is the map grid, named after the datum, and the angle format is then ignored. For
// geographic coordinates it is the datum that is ignored.
QString typeLabel(int datum, int projection, int angleFormat) {
    if (projection == 1) return mapGridName(datum);
    return QStringLiteral("Geographic ") + loadString(formatNameId(angleFormat));
}

// Reads the number at the start of the text and ignores what follows: "12a" gives 12, while an
// empty text or "abc" gives 0. strtol stops at the limits of long, and the clamp brings that into
// int range where long is wider, so "99999999999" gives 2147483647.
int leadingInteger(const QString& text) {
    const std::string bytes = text.toStdString();
    const long value = std::strtol(bytes.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

// Builds what does not depend on the settings. The status bar is left to initialise, so code that
// runs before then has to cope without panes.
CBrelkaDlg::CBrelkaDlg(QWidget* parent) : QDialog(parent), ui_(new Ui::BrelkaDlgLayout) {
    initialiseResources();
    ui_->setupUi(this);
    ui_->surveyMarkPicture->setPixmap(brelkaBitmap(105));
    buildMenus();
    keepLayoutSteady();

    // eventFilter sees the focus changes of just these fields. The point number is among them for
    // the selecting of its text on entry; it has no separate display form.
    for (QLineEdit* field : {ui_->input1Edit, ui_->input2Edit, ui_->inputZoneEdit, ui_->pointNumberEdit})
        field->installEventFilter(this);
    connect(ui_->computeButton, &QPushButton::clicked, this, &CBrelkaDlg::compute);

    auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
    connect(f1, &QShortcut::activated, this, [] { showHelpContents(); });
}

// The layout object holds plain pointers to the widgets. The widgets are children of the window
// and go with it, so deleting ui_ does not delete them.
CBrelkaDlg::~CBrelkaDlg() { delete ui_; }

void CBrelkaDlg::keyPressEvent(QKeyEvent* event) {
    // A dialog closes on Esc; this window is the program, and a key pressed
    // while typing a coordinate must not end it. It closes from "Exit", the
    // close box or the window manager's close key.
    if (event->matches(QKeySequence::Cancel)) {
        // Accepted, so that the key is not offered to a parent widget either.
        event->accept();
        return;
    }
    // Other keys keep the dialog's handling, Enter among them, which presses the default button.
    QDialog::keyPressEvent(event);
}

void CBrelkaDlg::keepLayoutSteady() {
    // The window keeps its size and its controls their places when the
    // coordinate types change: the zone rows keep their room while hidden,
    // and each label is as wide as the longest text it can show.
    for (QWidget* zone : std::initializer_list<QWidget*>{ui_->inputZoneLabel, ui_->inputZoneEdit, ui_->outputZoneLabel,
                                                         ui_->outputZoneEdit}) {
        // sizePolicy returns a copy, so the change takes effect only once it is set back.
        QSizePolicy policy = zone->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        zone->setSizePolicy(policy);
    }
    // Puts each text into the label in turn, keeps the greatest width its size hint reports, and
    // makes that the minimum. The label's own text is put back before the window is painted.
    auto reserve = [](QLabel* label, const QStringList& texts) {
        // Measured as the label itself measures its text.
        const QString shown = label->text();
        int widest = 0;
        for (const QString& text : texts) {
            label->setText(text);
            widest = std::max(widest, label->sizeHint().width());
        }
        label->setText(shown);
        label->setMinimumWidth(widest);
    };
    const QStringList fieldNames{QStringLiteral("Latitude: "), QStringLiteral("Longitude: "),
                                 QStringLiteral("Easting: "), QStringLiteral("Northing: ")};
    for (QLabel* label : {ui_->input1Label, ui_->input2Label, ui_->output1Label, ui_->output2Label})
        reserve(label, fieldNames);
    const QStringList datums = datumNames();
    QStringList types;
    // The texts that typeLabel can give: one map grid name for each datum and the three geographic
    // formats. The datum passed for the geographic ones is 0 because typeLabel does not use it
    // there.
    for (int datum = 0; datum < datums.size(); ++datum) types << mapGridName(datum);
    for (int angleFormat = 0; angleFormat < 3; ++angleFormat) types << typeLabel(0, 0, angleFormat);
    for (QLabel* label : {ui_->inputDatumLabel, ui_->outputDatumLabel}) reserve(label, datums);
    for (QLabel* label : {ui_->inputTypeLabel, ui_->outputTypeLabel}) reserve(label, types);
}

// Finds a command by the id that buildMenus attached with setControlId, so an action made without
// an id cannot be reached here.
QAction* CBrelkaDlg::action(int commandId) const {
    return control<QAction>(this, commandId);
}

// The numbers match the object names given in buildMenus, "menu125" to "menu127". Another number
// gives null.
QMenu* CBrelkaDlg::contextMenu(int menuId) const {
    switch (menuId) {
        case 125: return outputMenu_;
        case 126: return gridMenu_;
        case 127: return toolsMenu_;
        default: return nullptr;
    }
}

// Makes one action for each command and puts that same action into the menu bar and the context
// menus. Enabling or renaming it once therefore shows everywhere. The order is commands, then
// handlers, then the settings check, then the menus.
void CBrelkaDlg::buildMenus() {
    menuBar_ = new QMenuBar(this);
    layout()->setMenuBar(menuBar_);

    // The action is a direct child of the window, which the search that connects
    // storeSettingsIfChanged relies on. Commands made without a handler are connected further
    // down, because they call functions outside this class.
    auto command = [this](int commandId, const char* name, const QString& text,
                          void (CBrelkaDlg::*handler)() = nullptr) {
        auto* a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        setControlId(a, commandId);
        if (handler != nullptr) connect(a, &QAction::triggered, this, handler);
        return a;
    };
    // Every menu and submenu made here passes through watch. One left out would show no prompts
    // and would not be counted by menuOpened and menuClosed.
    auto watch = [this](QMenu* menu) {
        connect(menu, &QMenu::hovered, this, &CBrelkaDlg::showPrompt);
        connect(menu, &QMenu::aboutToShow, this, &CBrelkaDlg::menuOpened);
        connect(menu, &QMenu::aboutToHide, this, &CBrelkaDlg::menuClosed);
        return menu;
    };

    QAction* exportAscii = command(id::ExportToAscii, "exportToAsciiAction", QStringLiteral("...to &Ascii"));
    QAction* exportBinary = command(id::ExportToBinary, "exportToBinaryAction", QStringLiteral("...to &Binary"));
    QAction* extractor = command(id::RunGridExtractor, "runGridExtractorAction", QStringLiteral("Run Grid &Extractor"));
    QAction* select = command(id::SelectGrid, "selectGridAction", QStringLiteral("&Select New Grid File..."),
                              &CBrelkaDlg::selectGrid);
    QAction* properties = command(id::GridProperties, "gridPropertiesAction", QStringLiteral("Grid &Properties..."));
    QAction* newOutput = command(id::NewOutputFile, "newOutputFileAction", QStringLiteral("&New Output File"),
                                 &CBrelkaDlg::newOutputFile);
    QAction* viewOutput = command(id::ViewOutputFile, "viewOutputFileAction", QStringLiteral("&View Output File"),
                                  &CBrelkaDlg::viewOutputFile);
    QAction* pointsFiles =
        command(id::TransformPointsFiles, "transformPointsFilesAction", QStringLiteral("&Transform Points Files..."));
    QAction* folder = command(id::TransformFolder, "transformFolderAction", QStringLiteral("Transform F&older..."));
    // Esc no longer ends the program (see keyPressEvent), so the item names no key.
    QAction* exit = command(id::Exit, "exitAction", QStringLiteral("E&xit"), &QDialog::reject);
    // Both transform commands run the same compute. The direction comes from the datums in
    // settings_, not from the item chosen; menuStateFor decides which of the two is enabled.
    QAction* agdToGda =
        command(id::AgdToGda, "agdToGdaAction", QStringLiteral("AGD66/84 to GDA94"), &CBrelkaDlg::compute);
    QAction* gdaToAgd =
        command(id::GdaToAgd, "gdaToAgdAction", QStringLiteral("GDA94 to AGD66/84"), &CBrelkaDlg::compute);
    QAction* coordinates = command(id::CoordinateSystem, "coordinateSystemAction",
                                   QStringLiteral("&Coordinate System..."), &CBrelkaDlg::coordinateSystem);
    QAction* options = command(id::Options, "optionsAction", QStringLiteral("&Options..."), &CBrelkaDlg::options);
    QAction* viewLog =
        command(id::ViewLogFile, "viewLogFileAction", QStringLiteral("View &Log File"), &CBrelkaDlg::viewLogFile);
    QAction* contents = command(id::HelpContents, "helpContentsAction", QStringLiteral("&Contents..."));
    QAction* index = command(id::HelpIndex, "helpIndexAction", QStringLiteral("&Index"));
    QAction* search = command(id::HelpSearch, "helpSearchAction", QStringLiteral("&Search"));
    QAction* aboutBox = command(id::About, "aboutAction", QStringLiteral("&About Brelka 2.1"), &CBrelkaDlg::about);
    // The grid commands live with the grid; they get the window's settings and status bar.
    auto gridCommand = [this](QAction* a, std::function<void(GridCommandContext&)> run) {
        // The context is made at each trigger and not once here, because the status bar does not
        // exist yet while the menus are built and gridContext would hand over a null pane. The
        // menu state follows the command, which may have left another grid in force.
        connect(a, &QAction::triggered, this, [this, run = std::move(run)] {
            GridCommandContext context = gridContext();
            run(context);
            menuStateUpdate();
        });
    };
    gridCommand(properties, showGridProperties);
    gridCommand(exportAscii, [](GridCommandContext& c) { exportGridFile(c, GridLayout::Ascii); });
    gridCommand(exportBinary, [](GridCommandContext& c) { exportGridFile(c, GridLayout::Binary); });
    gridCommand(extractor, runGridExtractor);
    connect(pointsFiles, &QAction::triggered, this, [this] {
        BatchCommandContext context{this, settings_};
        transformPointsFiles(context);
    });
    connect(folder, &QAction::triggered, this, [this] {
        BatchCommandContext context{this, settings_};
        transformFolder(context);
    });
    connect(contents, &QAction::triggered, this, [] { showHelpContents(); });
    connect(index, &QAction::triggered, this, [] { showHelpIndex(); });
    connect(search, &QAction::triggered, this, [] { showHelpSearch(); });

    // Connected after every command's own handler, so it sees what the
    // command chose.
    for (QAction* a : findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        connect(a, &QAction::triggered, this, &CBrelkaDlg::storeSettingsIfChanged);

    // Runs once for the File menu and once for the context menu. The actions are shared, but each
    // menu gets an export submenu of its own.
    auto fillGridMenu = [&](QMenu* menu) {
        menu->addAction(select);
        menu->addAction(properties);
        QMenu* exportMenu = watch(menu->addMenu(QStringLiteral("&Export Grid File")));
        exportMenu->addAction(exportAscii);
        exportMenu->addAction(exportBinary);
        menu->addSeparator();
        menu->addAction(extractor);
    };
    auto fillOutputMenu = [&](QMenu* menu) {
        menu->addAction(newOutput);
        menu->addAction(viewOutput);
    };
    auto fillToolsMenu = [&](QMenu* menu) {
        menu->addAction(coordinates);
        menu->addAction(options);
        menu->addSeparator();
        menu->addAction(viewLog);
    };

    QMenu* file = watch(menuBar_->addMenu(QStringLiteral("&File")));
    fillGridMenu(watch(file->addMenu(QStringLiteral("Distortion &Grid Settings"))));
    fillOutputMenu(watch(file->addMenu(QStringLiteral("&Interactive Input"))));
    file->addAction(pointsFiles);
    file->addAction(folder);
    file->addAction(exit);
    QMenu* transform = watch(menuBar_->addMenu(QStringLiteral("&Transform")));
    transform->addAction(agdToGda);
    transform->addAction(gdaToAgd);
    fillToolsMenu(watch(menuBar_->addMenu(QStringLiteral("T&ools"))));
    QMenu* help = watch(menuBar_->addMenu(QStringLiteral("&Help")));
    help->addAction(contents);
    help->addAction(index);
    help->addAction(search);
    help->addSeparator();
    help->addAction(aboutBox);

    // The context menus share the menu bar's commands.
    outputMenu_ = watch(new QMenu(this));
    outputMenu_->setObjectName(QStringLiteral("menu125"));
    fillOutputMenu(outputMenu_);
    gridMenu_ = watch(new QMenu(this));
    gridMenu_->setObjectName(QStringLiteral("menu126"));
    fillGridMenu(gridMenu_);
    toolsMenu_ = watch(new QMenu(this));
    toolsMenu_->setObjectName(QStringLiteral("menu127"));
    fillToolsMenu(toolsMenu_);
}

// Makes the three panes: help, grid and output file. Texts sent to the panes before this has run
// are dropped by setPaneText.
void CBrelkaDlg::buildStatusBar() {
    statusBar_ = new QStatusBar(this);
    statusBar_->setSizeGripEnabled(false);
    const int indicators[] = {id::PaneHelp, id::PaneGrid, id::PaneOutput};
    // The loop runs over panes_, so indicators must hold an id for each pane.
    for (std::size_t i = 0; i < panes_.size(); ++i) {
        QLabel* pane = nullptr;
        if (i == 0) {
            pane = new QLabel(loadString(indicators[i]), statusBar_);
            // The stretch of 1 gives the help pane the spare width and keeps the two file panes at
            // the right.
            statusBar_->addWidget(pane, 1);
        } else {
            // The indicator string sets the pane's least width; a file name
            // is shown whole when the window has room for it.
            pane = new StatusPane(loadString(indicators[i]), statusBar_);
            statusBar_->addWidget(pane);
        }
        pane->setObjectName(QStringLiteral("pane%1").arg(i));
        panes_[i] = pane;
    }
    // One height, whether the panes or a menu prompt are shown.
    statusBar_->setFixedHeight(statusBar_->sizeHint().height());
    layout()->addWidget(statusBar_);
    // Set last: setPaneText, the prompts and gridContext take this flag as leave to use the panes.
    statusBarPresent_ = true;
}

// Prepares the first view from the settings, so setSettings must come first. The log is begun
// before anything is appended to it, and the status bar is built before the grid check, which is
// handed the grid pane.
void CBrelkaDlg::initialise() {
    setWindowIcon(brelkaIcon());

    // Each start begins a new log, headed by the user's text; the previous
    // session's log is kept beside it under a dated name.
    beginSessionLog(settings_);

    clearFields();
    pointNumber_ = settings_.StartNumber;
    ui_->pointNumberEdit->setText(QString::number(pointNumber_));
    ui_->input1Edit->setText(displayForm(latitudeText_, settings_, DisplayKind::Input1));
    ui_->input2Edit->setText(displayForm(longitudeText_, settings_, DisplayKind::Input2));
    buildStatusBar();

    {
        GridCommandContext context = gridContext();
        // Done before the pane texts, the log entry and the menu state, so that these describe the
        // settings as the check leaves them.
        checkGridAtStart(context);
    }
    setPaneText(1, gridPaneText(settings_));
    setPaneText(2, QString::fromStdString(fileNameOf(settings_.InteractiveOutput)));
    describeGridInLog(settings_);
    // Appends to the log just begun; a mode that truncates would lose the heading and the grid's
    // description.
    writeTextFile(settings_.LogFile, "a", format("Transformation Parameters:    %s\n\n", settings_.Current.c_str()));
    labelsRefresh();
    viewRefresh();
    menuStateUpdate();
    // Must be taken before newOutputFile can put another name into the settings. CBrelkaApp stores
    // this name in place of the session's choice, which serves one run only.
    defaultOutputFile_ = settings_.InteractiveOutput;
    // The chooser of "New Output File" starts in the output's folder, which
    // a fresh installation has not made yet.
    makeFolderOf(settings_.InteractiveOutput);
    // When the user is asked for a file at start, the method ends here and the default output file
    // is not begun anew.
    if (settings_.OnStartOutput != 0) {
        newOutputFile();
        return;
    }
    // A new output file each session, the previous one kept beside it under
    // a dated name.
    beginSessionOutput(settings_.InteractiveOutput);
}

// Puts the input back to "0." and empties the result fields. lastResult_ keeps its old values,
// which does no harm while output1Edit is empty, since viewRefresh looks there first.
void CBrelkaDlg::clearFields() {
    latitudeText_ = longitudeText_ = QStringLiteral("0.");
    // The fields show "0." but hold nothing typed: Compute asks for a point.
    typed_ = TypedInput{};
    typed_.number1 = typed_.number2 = false;
    // Forgotten while the texts are replaced and set again below for a field that has the focus.
    // Without that second step readField would ignore what the user types next, as no new FocusIn
    // arrives.
    editing_ = nullptr;
    for (QLineEdit* field : {ui_->input1Edit, ui_->input2Edit, ui_->inputZoneEdit})
        field->setText(QStringLiteral("0."));
    for (QLineEdit* field :
         {ui_->output1Edit, ui_->output2Edit, ui_->outputZoneEdit, ui_->accuracy1Edit, ui_->accuracy2Edit})
        field->clear();
    // A field being edited goes on being edited from its new text.
    for (QLineEdit* field : {ui_->input1Edit, ui_->input2Edit}) {
        if (field->hasFocus()) editing_ = field;
    }
}

// Swaps the typed text in when a coordinate field gains the focus and the display form when it
// loses it. The events are passed on in either case, so the fields still handle the focus
// themselves.
bool CBrelkaDlg::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field != nullptr && event->type() == QEvent::FocusIn) {
        if (field == ui_->input1Edit || field == ui_->input2Edit) {
            // The typed text, for editing.
            field->setText(field == ui_->input1Edit ? latitudeText_ : longitudeText_);
            // Marks the field as holding typed text. readField takes a coordinate from a field
            // only while this mark is on it.
            editing_ = field;
        }
        // Selected once the focus has settled, caret at the end in view.
        QTimer::singleShot(0, field, [field] {
            // The focus may have moved on before the timer fires. The field is also the timer's
            // context object, so nothing runs if it has been destroyed.
            if (!field->hasFocus()) return;
            field->setCursorPosition(int(field->text().size()));
            field->selectAll();
        });
    } else if (field != nullptr && event->type() == QEvent::FocusOut) {
        // Read first, while the field still holds what was typed and editing_ still points to it.
        // After the display form is set, the typing is gone from the field.
        if (field == ui_->input1Edit || field == ui_->input2Edit || field == ui_->inputZoneEdit) readField(field);
        if (field == editing_) {
            field->setText(displayForm(field == ui_->input1Edit ? latitudeText_ : longitudeText_, settings_,
                                       field == ui_->input1Edit ? DisplayKind::Input1 : DisplayKind::Input2));
            editing_ = nullptr;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Moves the text of one field into typed_ and into the text kept for editing. The zone is read
// whenever it is asked for, since it has no display form; a coordinate is read only while it is
// being edited.
void CBrelkaDlg::readField(QLineEdit* field) {
    if (field == ui_->inputZoneEdit) {
        const TypedValue zone = readTypedValue(field->text(), QStringLiteral("0"));
        zoneText_ = zone.text;
        typed_.zone = zone.value;
        // The trimmed text as typed is kept beside the value read from it, as it is for the
        // coordinates below.
        typed_.zoneText = field->text().trimmed().toStdString();
        return;
    }
    // A field that shows its display form holds no new typing.
    if (field != editing_) return;
    const TypedValue value = readTypedValue(field->text(), QStringLiteral("0."));
    const std::string typedText = field->text().trimmed().toStdString();
    if (field == ui_->input1Edit) {
        latitudeText_ = value.text;
        typed_.value1 = value.value;
        typed_.number1 = value.number;
        typed_.text1 = typedText;
    } else {
        longitudeText_ = value.text;
        typed_.value2 = value.value;
        typed_.number2 = value.number;
        typed_.text2 = typedText;
    }
}

void CBrelkaDlg::commitEditedField() {
    // Enter in a field computes what the field holds now, as a click on
    // "Compute..." (which takes the focus from the field) does.
    if (editing_ != nullptr) readField(editing_);
    // editing_ marks only the two coordinate fields, so for the zone the focus itself tells
    // whether it is being edited.
    if (ui_->inputZoneEdit->hasFocus()) readField(ui_->inputZoneEdit);
}

// Converts the typed values to degrees, checks them, follows the path between the two datums, then
// shows and records the result. A point that fails the check returns early: nothing is recorded
// and the point number does not advance.
void CBrelkaDlg::compute() {
    commitEditedField();
    // Read from the field so that a number the user typed over counts. When numbering is hidden
    // the field is empty, and the number is 0.
    pointNumber_ = leadingInteger(ui_->pointNumberEdit->text());

    TransformPoint point = typedPointInDegrees(typed_, settings_);
    if (const auto problem = checkTypedPoint(point, typed_, settings_)) {
        // No result stands beside input it does not belong to.
        clearResult();
        MessageService::show(this, problem->text, problem->caption, problem->icon);
        // The problem names the field to correct, and the focus goes there instead of where
        // finishCompute would put it.
        if (auto* field = control<QLineEdit>(this, problem->focusControl)) field->setFocus();
        return;
    }
    // The leg expects a point whose status is still OK. A later status other than ST_OK means
    // there is no result to show.
    point.coordinate3 = 0;
    point.status = ST_OK;

    // The AGD leg: the grid, or with the user's consent the 7-parameter set.
    // Equal datums and the GDA94-GDA2020 similarity need no grid.
    const meltro::common::PointPath path = meltro::common::point_path(settings_.InputDatum, settings_.OutputDatum);
    // Every typed point moves through the grid in force and no other.
    if (path.agd_leg_from) {
        // Done before the leg interpolates, and only when the path has an AGD leg; other paths
        // leave the grid alone.
        GridCommandContext context = gridContext();
        reopenGridInForce(context);
    }
    // Which way the AGD leg went, shown beside the result.
    std::optional<AgdLegWay> way;
    const AgdLegServices services = programAgdLegServices(this, settings_);
    const auto agdLeg = [&](TransformPoint& leg) {
        // No way back means the user declined the 7-parameter set. The status then still says why
        // the grid could not take the point, so the block for a good result is skipped, and the
        // earlier result is cleared here.
        way = agdLeg_.carry(leg, *path.agd_leg_from, settings_, typed_, services);
        if (!way) clearResult();
    };
    meltro::common::follow_point_path(point, path, {agdLeg, {}});

    if (point.status == ST_OK) {
        // Kept in degrees, before any conversion for display, so that viewRefresh can show the
        // same point in another format without computing it again.
        lastResult_ = {point.coordinate1, point.coordinate2, point.latitude_accuracy, point.longitude_accuracy};
        // The point comes back in output form, in the zone the user may have just chosen. The
        // record is written from it, so the file and the window agree.
        const TransformPoint shown = outputDisplay(point);
        // way is empty when the path had no AGD leg, and the source label is then cleared instead
        // of keeping the previous point's text.
        ui_->resultSource->setText(way ? QString::fromStdString(way->text) : QString());
        ui_->resultSource->setToolTip(way ? QString::fromStdString(way->tip) : QString());
        bool record = true;
        if (settings_.AddStationName != 0 && settings_.AutoNameAllStations == 0) {
            // Cancel on the name is Cancel on the record: no point goes to
            // the file under a name the user did not give it.
            CStationNameDlg prompt(this);
            record = MessageService::runDialog(prompt) == QDialog::Accepted;
            // Set before the record is written, because appendOutputRecord gets the name through
            // the settings.
            if (record) settings_.station_name = prompt.stationName().toStdString();
        }
        if (record)
            appendOutputRecord(settings_.InteractiveOutput,
                               OutputRecord{pointNumber_, typed_.value1, typed_.value2, typed_.zone, shown}, settings_);
    }
    // Reached with or without a result, so a declined point also moves the focus on.
    finishCompute();
}

// Prepares for the next point. With AutoIncrement the focus returns to the first coordinate and a
// shown number goes up by one; without it the focus goes to the number field, so that the user
// gives the next number. Where numbers are hidden the focus goes to the first coordinate and the
// number field is emptied.
void CBrelkaDlg::finishCompute() {
    if (settings_.AutoIncrement != 0) {
        setLatitudeFocus();
        if (settings_.ShowPtNum != 0) {
            // Counts on from the number compute read from the field: if the user typed 41, the
            // next point is 42.
            ++pointNumber_;
            ui_->pointNumberEdit->setText(QString::number(pointNumber_));
        } else {
            ui_->pointNumberEdit->clear();
        }
    } else if (settings_.ShowPtNum != 0) {
        ui_->pointNumberEdit->setFocus();
    } else {
        setLatitudeFocus();
        ui_->pointNumberEdit->clear();
    }
}

// When the field already has the focus, setFocus sends no FocusIn and eventFilter does not run, so
// its work is done here by hand.
void CBrelkaDlg::setLatitudeFocus() {
    if (ui_->input1Edit->hasFocus()) {
        // Already there: show the typed text for editing again.
        ui_->input1Edit->setText(latitudeText_);
        editing_ = ui_->input1Edit;
        ui_->input1Edit->selectAll();
    } else {
        ui_->input1Edit->setFocus();
    }
}

// An empty output1Edit is also the sign viewRefresh reads as "no result", so clearing the fields
// keeps an old result from being shown again.
void CBrelkaDlg::clearResult() {
    for (QLineEdit* field :
         {ui_->output1Edit, ui_->output2Edit, ui_->outputZoneEdit, ui_->accuracy1Edit, ui_->accuracy2Edit})
        field->clear();
    ui_->resultSource->clear();
    ui_->resultSource->setToolTip(QString());
}

// Shows a point given in degrees in the output system and returns it in that form. compute lets it
// ask for a zone; viewRefresh passes false. With no zone asked for, or the question cancelled,
// toOutputForm gets none and settles the zone itself.
TransformPoint CBrelkaDlg::outputDisplay(const TransformPoint& degrees, bool askForZone) {
    std::optional<int> zone;
    if (askForZone && settings_.OutputProj == 1 && settings_.PromptOutputZone != 0) {
        CPointsFileZoneDlg prompt(this);
        prompt.setPrompt(outputZonePrompt(settings_.OutputDatum));
        if (MessageService::runDialog(prompt) == QDialog::Accepted) zone = prompt.zone();
    }
    const OutputForm form = toOutputForm(degrees, settings_, zone);
    ui_->output1Edit->setText(displayForm(form.coordinate1, settings_, DisplayKind::Output1));
    ui_->output2Edit->setText(displayForm(form.coordinate2, settings_, DisplayKind::Output2));
    ui_->outputZoneEdit->setText(form.zone);
    ui_->accuracy1Edit->setText(form.accuracy1);
    ui_->accuracy2Edit->setText(form.accuracy2);
    return form.point;
}

// Brings names, tips and zone rows into line with the settings. A text that can appear in these
// labels should also be among those keepLayoutSteady measures, or the layout may shift when it is
// shown.
void CBrelkaDlg::labelsRefresh() {
    const UserSettings& s = settings_;
    ui_->inputDatumLabel->setText(datumName(s.InputDatum));
    ui_->outputDatumLabel->setText(datumName(s.OutputDatum));
    ui_->inputTypeLabel->setText(typeLabel(s.InputDatum, s.InputProj, s.InputDMS));
    ui_->outputTypeLabel->setText(typeLabel(s.OutputDatum, s.OutputProj, s.OutputDMS));
    ui_->inputZoneLabel->setText(QStringLiteral("Zone: "));
    ui_->outputZoneLabel->setText(QStringLiteral("Zone: "));
    // Projection 1 means easting, northing and zone; other values mean latitude and longitude
    // without a zone. Input and output are decided separately.
    const bool gridIn = s.InputProj == 1;
    const bool gridOut = s.OutputProj == 1;
    ui_->input1Label->setText(gridIn ? QStringLiteral("Easting: ") : QStringLiteral("Latitude: "));
    ui_->input2Label->setText(gridIn ? QStringLiteral("Northing: ") : QStringLiteral("Longitude: "));
    ui_->output1Label->setText(gridOut ? QStringLiteral("Easting: ") : QStringLiteral("Latitude: "));
    ui_->output2Label->setText(gridOut ? QStringLiteral("Northing: ") : QStringLiteral("Longitude: "));

    ui_->computeButton->setToolTip(loadString(id::Compute));
    ui_->pointNumberEdit->setToolTip(loadString(id::PointNumber));
    ui_->input1Edit->setToolTip(loadString(gridIn ? id::TipEastingInput : id::TipLatitudeInput));
    ui_->input2Edit->setToolTip(loadString(gridIn ? id::TipNorthingInput : id::TipLongitudeInput));
    ui_->inputZoneEdit->setToolTip(gridIn ? loadString(id::InputZone) : QString());
    ui_->output1Edit->setToolTip(loadString(gridOut ? id::TipEastingOutput : id::TipLatitudeOutput));
    ui_->output2Edit->setToolTip(loadString(gridOut ? id::TipNorthingOutput : id::TipLongitudeOutput));
    ui_->outputZoneEdit->setToolTip(gridOut ? loadString(id::OutputZone) : QString());
    ui_->accuracy1Edit->setToolTip(loadString(gridOut ? id::TipEastingAccuracy : id::TipLatitudeAccuracy));
    ui_->accuracy2Edit->setToolTip(loadString(gridOut ? id::TipNorthingAccuracy : id::TipLongitudeAccuracy));

    ui_->inputZoneLabel->setVisible(gridIn);
    ui_->inputZoneEdit->setVisible(gridIn);
    ui_->outputZoneLabel->setVisible(gridOut);
    ui_->outputZoneEdit->setVisible(gridOut);
}

// Shows the input and the last result again under the present settings, then puts the focus where
// the next point begins.
void CBrelkaDlg::viewRefresh() {
    const bool numbering = settings_.ShowPtNum != 0;
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui_->pointNumberGroup, ui_->pointNumberEdit, ui_->pointNumberLabel})
        w->setVisible(numbering);
    if (!ui_->output1Edit->text().isEmpty()) {
        // Zeroed first, because only the coordinates and accuracies were kept from the result.
        TransformPoint last{};
        last.coordinate1 = lastResult_.coordinate1;
        last.coordinate2 = lastResult_.coordinate2;
        last.latitude_accuracy = lastResult_.latitudeAccuracy;
        last.longitude_accuracy = lastResult_.longitudeAccuracy;
        // Shown anew, in the zone of the point: a redisplay asks nothing.
        outputDisplay(last, false);
    }
    // A field being edited is left alone; the display form would overwrite the user's typing and
    // then be read back as input.
    if (editing_ != ui_->input2Edit)
        ui_->input2Edit->setText(displayForm(longitudeText_, settings_, DisplayKind::Input2));
    if (!numbering) ui_->pointNumberEdit->clear();
    if (numbering && settings_.AutoIncrement == 0) {
        // Cleared before the focus moves. The FocusOut that follows would otherwise make readField
        // take the display form set on the next line for typed text.
        editing_ = nullptr;
        ui_->input1Edit->setText(displayForm(latitudeText_, settings_, DisplayKind::Input1));
        ui_->pointNumberEdit->setFocus();
    } else {
        setLatitudeFocus();
    }
}

void CBrelkaDlg::menuStateUpdate() { updateMenuState(nullptr); }

// With no menu given, the two transform commands are enabled and renamed as well. Before a context
// menu opens only the grid commands are set, which are the ones it holds.
void CBrelkaDlg::updateMenuState(QMenu* menu) {
    const MenuState state = menuStateFor(settings_);
    // A command is enabled only if the settings allow it and it is available at all.
    auto apply = [](QAction* a, bool enabled) {
        if (a != nullptr) a->setEnabled(enabled && commandAvailable(controlIdOf(a)));
    };
    if (menu == nullptr) {
        apply(action(id::AgdToGda), state.agdToGda);
        apply(action(id::GdaToAgd), state.gdaToAgd);
        action(id::AgdToGda)->setText(QString::fromStdString(state.agdToGdaText));
        action(id::GdaToAgd)->setText(QString::fromStdString(state.gdaToAgdText));
    }
    apply(action(id::GridProperties), state.gridProperties);
    apply(action(id::ExportToAscii), state.exportToAscii);
    apply(action(id::ExportToBinary), state.exportToBinary);
    // This pass only disables, so the states set above stand for the commands that are available.
    for (QAction* a : findChildren<QAction*>()) {
        const int commandId = controlIdOf(a);
        if (!commandAvailable(commandId)) a->setEnabled(false);
    }
}

// The file panes get the whole name through setFullText. The help pane is a plain label and takes
// its text directly.
void CBrelkaDlg::setPaneText(int paneIndex, const QString& text) {
    if (!statusBarPresent_) return;
    if (auto* named = qobject_cast<StatusPane*>(pane(paneIndex))) named->setFullText(text);
    else pane(paneIndex)->setText(text);
}

// Shows the hovered command's prompt from the string table, found by its id. Separators and items
// that open a submenu have no prompt of their own and show a blank one.
void CBrelkaDlg::showPrompt(QAction* hovered) {
    QString prompt = hovered->menu() != nullptr || hovered->isSeparator()
                         ? loadString(id::PromptBlank)
                         : loadString(controlIdOf(hovered));
    // The item names the geocentric datum of the output, and so does its prompt.
    if (hovered == action(id::AgdToGda) && settings_.OutputDatum == MELTRO_GDA2020)
        prompt.replace(QStringLiteral("GDA94"), QStringLiteral("GDA2020"));
    promptShown_ = prompt;
    if (statusBarPresent_) statusBar_->showMessage(prompt);
}

// Counts the open menus, submenus included. Opening File and then its grid submenu makes 2, and
// only the first opening blanks the bar.
void CBrelkaDlg::menuOpened() {
    // While a menu is open the prompt spans the whole bar.
    if (++openMenus_ == 1 && statusBarPresent_) statusBar_->showMessage(loadString(id::PromptBlank));
}

void CBrelkaDlg::menuClosed() {
    // The panes come back when the last menu closes: leaving a submenu takes the count from 2 to 1
    // and changes nothing. The test for more than 0 keeps the count from going negative.
    if (openMenus_ > 0 && --openMenus_ == 0 && statusBarPresent_) {
        statusBar_->clearMessage();
        pane(0)->setText(loadString(id::PaneHelp));
        promptShown_.clear();
    }
}

// Outside the status bar, and over the help pane, the tools menu opens.
void CBrelkaDlg::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = toolsMenu_;
    if (statusBarPresent_ && statusBar_->geometry().contains(event->pos())) {
        // The pane under the pointer picks the menu: the output file's, the
        // grid's, or the tools.
        const int x = statusBar_->mapFrom(this, event->pos()).x();
        // The panes' positions are relative to the status bar, hence the mapping of x. The test
        // runs from the right: with panes starting at 300 and 450, say, x = 470 gives the output
        // menu, 320 the grid menu and 100 the tools menu.
        if (x >= pane(2)->geometry().left()) {
            menu = outputMenu_;
        } else if (x >= pane(1)->geometry().left()) {
            updateMenuState(gridMenu_);
            menu = gridMenu_;
        }
    }
    MessageService::popupMenu(*menu, event->globalPos());
}

// Takes the present settings as already stored, so only later changes reach the saver. CBrelkaApp
// sets it after initialise and itself stores any values put back at start.
void CBrelkaDlg::setSettingsSaver(std::function<void(const UserSettings&)> saver) {
    saver_ = std::move(saver);
    stored_ = settings_;
}

// Runs after each menu command, once the command's own handler is done. It does nothing before a
// saver is set or when no stored setting differs, and it renews stored_ after saving so that one
// change is written once.
void CBrelkaDlg::storeSettingsIfChanged() {
    if (!saver_ || !storedSettingsDiffer(settings_, stored_)) return;
    saver_(settings_);
    stored_ = settings_;
}

// Gives the grid commands the window, its settings and a way to set pane texts. The pane is null
// until the status bar exists.
GridCommandContext CBrelkaDlg::gridContext() {
    return GridCommandContext{this, settings_, statusBar_, statusBarPresent_ ? pane(1) : nullptr,
                              [this](int paneIndex, const QString& text) { setPaneText(paneIndex, text); }};
}

void CBrelkaDlg::selectGrid() {
    GridCommandContext context = gridContext();
    // The namespace is needed: the bare name would find this member, which takes no context.
    brelka::selectGrid(context);
    menuStateUpdate();
}

OutputFileCommandContext CBrelkaDlg::outputFileContext() {
    // Pane 2 is the output file's, so a command that changes the file can show its name there.
    return OutputFileCommandContext{this, settings_, [this](const QString& name) { setPaneText(2, name); }};
}

void CBrelkaDlg::newOutputFile() {
    OutputFileCommandContext context = outputFileContext();
    brelka::newOutputFile(context);
}

void CBrelkaDlg::viewOutputFile() {
    OutputFileCommandContext context = outputFileContext();
    brelka::viewOutputFile(context);
}

void CBrelkaDlg::viewLogFile() {
    OutputFileCommandContext context = outputFileContext();
    brelka::viewLogFile(context);
}

// Takes in unfinished typing, then moves the focus off the input fields, so that both show their
// display form and viewRefresh can rewrite them under the new options.
void CBrelkaDlg::options() {
    commitEditedField();
    ui_->computeButton->setFocus();
    OptionsCommandContext context{
        this,
        settings_,
        defaultOutputFile_,
        optionsPage_,
        [this](int32_t start) {
            // A new start number replaces the running count, both the stored number and the one
            // shown.
            pointNumber_ = start;
            ui_->pointNumberEdit->setText(QString::number(start));
        },
        [this](const QString& name) { setPaneText(2, name); },
        [this] { viewRefresh(); }};
    editOptions(context);
}

void CBrelkaDlg::about() {
    CAboutDlg box(this);
    box.setWindowIcon(brelkaIcon());
    MessageService::runDialog(box);
}

// The dialog has settings of its own, and settings_ changes only when it is accepted. The typed
// input is then cleared, converted or left as it is, and the shown result is cleared, shown anew
// or left.
void CBrelkaDlg::coordinateSystem() {
    commitEditedField();
    ui_->computeButton->setFocus();
    CCoordinateSystemDlg dialog(settings_, this);
    if (MessageService::runDialog(dialog) == QDialog::Accepted) {
        // Worked out before settings_ is replaced, because it compares the old settings with the
        // new.
        CoordinateSystemChange change = coordinateSystemChange(settings_, dialog.settings(), typed_);
        settings_ = change.settings;
        if (change.input == CoordinateSystemChange::Input::Cleared) {
            clearFields();
        } else if (change.input == CoordinateSystemChange::Input::Converted) {
            // The converted values take the place of the typed ones, as if the user had typed them
            // in the new system. The editing texts must change with them, or the next edit would
            // bring back the old coordinates.
            typed_ = change.converted->values;
            latitudeText_ = QString::fromStdString(change.converted->text1);
            longitudeText_ = QString::fromStdString(change.converted->text2);
            if (settings_.InputProj == 1) {
                // The zone is shown without decimals: 55.0 becomes "55".
                zoneText_ = QString::fromStdString(format("%.0f", typed_.zone));
                ui_->inputZoneEdit->setText(zoneText_);
            }
            ui_->input1Edit->setText(displayForm(latitudeText_, settings_, DisplayKind::Input1));
            ui_->input2Edit->setText(displayForm(longitudeText_, settings_, DisplayKind::Input2));
        }
        if (change.result == CoordinateSystemChange::Result::Cleared) clearResult();
        else if (change.result == CoordinateSystemChange::Result::Redisplayed) viewRefresh();
        labelsRefresh();
        menuStateUpdate();
    }
    // The same rule as in viewRefresh: the number field gets the focus only when numbers are shown
    // and not counted up automatically. It is applied here after a cancelled dialog too, as the
    // focus was moved to the button.
    if (settings_.ShowPtNum == 0 || settings_.AutoIncrement != 0) setLatitudeFocus();
    else ui_->pointNumberEdit->setFocus();
}

}  // namespace brelka
