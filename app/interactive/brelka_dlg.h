// CBrelkaDlg: the main window. The user types a point, computes it, and
// reads the transformed point with its accuracies; every computed point is
// appended to the interactive output file. The window owns the settings of
// the run, the menus that reach every other dialog, and a three-pane status
// bar naming the distortion grid and the interactive output file.
#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "interactive/agd_leg.h"
#include "interactive/typed_point.h"
#include "meltro.h"
#include "shell/user_settings.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QStatusBar;

namespace Ui { class BrelkaDlgLayout; }

namespace brelka {

struct GridCommandContext;
struct OutputFileCommandContext;

class CBrelkaDlg : public QDialog {
    Q_OBJECT
public:
    explicit CBrelkaDlg(QWidget* parent = nullptr);
    ~CBrelkaDlg() override;

    UserSettings& settings() { return settings_; }
    const UserSettings& settings() const { return settings_; }
    void setSettings(const UserSettings& settings) { settings_ = settings; }
    // Keeps the settings in their store: called with the settings after
    // every command that changed them, so that a crash or a power cut loses
    // nothing chosen before it.
    void setSettingsSaver(std::function<void(const UserSettings&)> saver);
    // The default interactive output file (changed only by the options).
    const std::string& defaultOutputFile() const { return defaultOutputFile_; }

    // Begins the log, indexes the default grid, fills the fields and the
    // status bar, and starts the interactive output file.
    void initialise();

    // Commands.
    void compute();
    void selectGrid();
    void newOutputFile();
    void viewOutputFile();
    void viewLogFile();
    void coordinateSystem();
    void options();
    void about();

    // Operations shared with the other dialogs.
    void labelsRefresh();
    void viewRefresh();
    void menuStateUpdate();
    void setPaneText(int pane, const QString& text);
    // Shows a point (decimal degrees on the output datum) in the output
    // fields; returns it in output form, as the output file records it.
    // Shows a result in the output form; `askForZone` lets a computation ask
    // for the output zone where the settings say so (a redisplay does not).
    TransformPoint outputDisplay(const TransformPoint& degrees, bool askForZone = true);
    // Empties the output fields.
    void clearResult();

    QAction* action(int commandId) const;
    QMenu* contextMenu(int menuId) const;  // 125, 126 or 127
    QStatusBar* statusBar() const { return statusBar_; }
    QLabel* pane(int index) const { return panes_[static_cast<std::size_t>(index)]; }
    const TypedInput& typedInput() const { return typed_; }
    int pointNumber() const { return pointNumber_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void buildMenus();
    void buildStatusBar();
    void keepLayoutSteady();
    void clearFields();
    void readField(QLineEdit* field);
    void commitEditedField();
    void showPrompt(QAction* action);
    void menuOpened();
    void menuClosed();
    void updateMenuState(QMenu* menu);
    void finishCompute();
    void setLatitudeFocus();
    // What the grid and output file commands reach of the window.
    GridCommandContext gridContext();
    OutputFileCommandContext outputFileContext();
    void storeSettingsIfChanged();

    Ui::BrelkaDlgLayout* ui_;
    UserSettings settings_;
    std::string defaultOutputFile_;
    std::function<void(const UserSettings&)> saver_;
    UserSettings stored_;  // as the saver last kept them
    QString latitudeText_ = QStringLiteral("0.");
    QString longitudeText_ = QStringLiteral("0.");
    QString zoneText_ = QStringLiteral("0");
    TypedInput typed_;
    struct LastResult {
        double coordinate1 = 0, coordinate2 = 0, latitudeAccuracy = 0, longitudeAccuracy = 0;
    } lastResult_;
    int pointNumber_ = 0;
    // The AGD leg of Compute, which remembers the warnings it gave.
    AgdLeg agdLeg_;
    int optionsPage_ = 0;  // the Options page the user last left
    QLineEdit* editing_ = nullptr;  // the input field showing its typed text

    QMenuBar* menuBar_ = nullptr;
    QMenu* outputMenu_ = nullptr;  // 125
    QMenu* gridMenu_ = nullptr;    // 126
    QMenu* toolsMenu_ = nullptr;   // 127
    QStatusBar* statusBar_ = nullptr;
    std::array<QLabel*, 3> panes_{};
    bool statusBarPresent_ = false;
    int openMenus_ = 0;
    QString promptShown_;
};

}  // namespace brelka
