// A main window on temporary folders, initialised and active, for the tests
// that drive it as a user would.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "interactive/brelka_dlg.h"
#include "resources/string_table.h"
#include "shell/application_folder.h"
#include "support/app_test_support.h"

namespace brelka::test {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApplication();
        xdg.makeProgramFolder();
        settings = UserSettings::defaults(xdg.dataHome());
        settings.PromptGridFile = 0;
    }
    void TearDown() override {
        if (window) window->hide();
        window.reset();
    }

    // Initialises the window with `settings`; `user` answers what start-up asks.
    void open() {
        window = std::make_unique<CBrelkaDlg>();
        window->setSettings(settings);
        window->initialise();
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    QLineEdit* field(int id) const { return control<QLineEdit>(window.get(), id); }
    QString text(int id) const { return field(id)->text(); }

    // Types into a field as a user does: the field takes the focus, shows
    // the typed text, and is overwritten.
    void type(int id, const QString& value) {
        // The user types into the main window, made active again (as it is
        // once a dialog has closed): only then do its fields see the focus
        // come and go.
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        QTest::qWait(20);
        QLineEdit* f = field(id);
        f->setFocus();
        QCoreApplication::processEvents();
        f->selectAll();
        f->del();
        QTest::keyClicks(f, value);
    }
    // A click on "Compute...", which takes the focus from the field.
    void clickCompute() {
        QTest::mouseClick(control<QPushButton>(window.get(), id::Compute), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    std::string outputFile() const { return meltro::test::read_file(window->settings().InteractiveOutput); }
    std::string logFile() const { return meltro::test::read_file(window->settings().LogFile); }
    // The record lines of the interactive output file (after the heading).
    std::vector<std::string> records() const {
        const std::string text = outputFile();
        const std::string rule = std::string(142, '_') + "\n";
        std::vector<std::string> lines;
        std::size_t at = text.find(rule);
        if (at == std::string::npos) return lines;
        at += rule.size();
        while (at < text.size()) {
            const std::size_t end = text.find('\n', at);
            lines.push_back(text.substr(at, end - at + 1));
            at = end == std::string::npos ? text.size() : end + 1;
        }
        return lines;
    }

    TempXdg xdg;
    UserSettings settings;
    std::unique_ptr<CBrelkaDlg> window;
};

}  // namespace brelka::test
