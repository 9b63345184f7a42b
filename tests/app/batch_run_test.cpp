// The run shared by the points file and folder dialogs, on a bare dialog:
// its start and finish, Cancel, and the output zone prompt with the rule
// each dialog gives it.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

#include "batch/batch_run.h"
#include "batch/batch_status_bar.h"
#include "batch/points_dir_progress_dlg.h"
#include "resources/string_table.h"
#include "shell/user_settings.h"
#include "shell/worker_state.h"
#include "support/app_test_support.h"

namespace brelka {
namespace {

using test::ScriptedUser;

// A dialog with a Cancel button and the run, which records how it turned
// the dialog's controls off and on.
struct RunScene {
    struct Application {
        Application() { test::ensureApplication(); }
    } application;  // before any widget
    QDialog dialog;
    QPushButton* cancel = nullptr;
    std::vector<bool> controls;
    std::unique_ptr<BatchRun> run;
    UserSettings settings = UserSettings::defaults("");

    RunScene() {
        auto* layout = new QVBoxLayout(&dialog);
        cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
        layout->addWidget(cancel);
        run = std::make_unique<BatchRun>(&dialog, QStringList{QStringLiteral(" Ready"), QStringLiteral("AMG"),
                                                              QStringLiteral("MGA")},
                                         cancel, [this](bool enabled) { controls.push_back(enabled); });
        run->statusBar()->showIdle(settings, QStringLiteral("Ready"));
        dialog.show();
    }
    ~RunScene() {
        if (run->running()) run->finish(settings);
        workerState().cancel_requested.store(0);
    }
    QString message() const { return run->statusBar()->pane(0)->text(); }
};

TEST(BatchRun, CancelOutsideARunDoesNothing) {
    RunScene scene;
    scene.run->prepare();
    scene.run->cancel();
    EXPECT_FALSE(scene.run->cancelRequested());
    EXPECT_TRUE(scene.cancel->isEnabled());
    EXPECT_EQ(scene.message().toStdString(), "Ready");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// From start to finish, with and without a progress window, cancelled or not.
TEST(BatchRun, ARunTurnsTheDialogOffAndOnAgain) {
    struct Case {
        const char* name;
        bool progressWindow;
        bool cancelled;
    };
    for (const Case& c : {Case{"one file", false, false}, Case{"one file, cancelled", false, true},
                          Case{"several files", true, false}, Case{"several files, cancelled", true, true}}) {
        SCOPED_TRACE(c.name);
        RunScene scene;
        // A Cancel left from an earlier run does not stop this one.
        workerState().cancel_requested.store(1);
        scene.run->prepare();
        EXPECT_FALSE(scene.run->cancelRequested());

        QPointer<CPointsDirProgressDlg> progress;
        if (c.progressWindow) {
            progress = &scene.run->openProgressWindow(QStringLiteral("Transforming multiple files..."),
                                                      QStringLiteral("From '/jobs'"), 300);
            EXPECT_TRUE(progress->isVisible());
            EXPECT_EQ(progress->windowTitle(), "Transforming multiple files...");
            EXPECT_EQ(progress->source()->text(), "From '/jobs'");
            EXPECT_EQ(progress->bar()->maximum(), 300);
            EXPECT_EQ(scene.message(), "Transforming...");
        }
        scene.run->start(3, MELTRO_GDA94);
        EXPECT_TRUE(scene.run->running());
        EXPECT_EQ(scene.controls, std::vector<bool>{false});
        EXPECT_EQ(scene.run->tally().filesInRun(), 3);

        if (c.cancelled) {
            scene.run->cancel();
            scene.run->cancel();  // a second Cancel changes nothing
            EXPECT_TRUE(scene.run->cancelRequested());
            EXPECT_EQ(scene.message(), "Cancelling...");
            EXPECT_FALSE(scene.cancel->isEnabled());
            ASSERT_NE(QApplication::overrideCursor(), nullptr);
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            if (progress) EXPECT_FALSE(control<QPushButton>(progress.data(), id::Cancel)->isEnabled());
        }
        BatchRun::showWaitCursor();  // as a file on its own shows it
        scene.run->finish(scene.settings);
        EXPECT_FALSE(scene.run->running());
        EXPECT_FALSE(scene.run->cancelRequested());
        EXPECT_EQ(scene.controls, (std::vector<bool>{false, true}));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(scene.message().toStdString(), "Ready");
        EXPECT_TRUE(progress.isNull());
    }
}

// The zone prompt asks as the dialog's rule says, and offers the zone for
// the remaining files only when there are some.
TEST(BatchRun, TheZoneIsAskedAsTheRuleSays) {
    struct Step {
        bool moreFiles;
        bool prompt;           // whether the prompt is shown
        const char* zone;      // given at the prompt; nullptr: the prompt is cancelled
        bool forAll;           // the answer to "for all remaining files?"
        bool expectQuestion;
        int expectZone;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<bool> ruleTold;  // what the rule was told, call by call
    };
    const std::vector<Case> cases = {
        {"each file asked",
         {{true, true, "55", false, true, 55}, {true, true, "54", false, true, 54}, {false, true, "53", false, false, 53}},
         {false, false, false}},
        {"taken for all",
         {{true, true, "55", true, true, 55}, {true, false, nullptr, false, false, 55},
          {false, false, nullptr, false, false, 55}},
         {false, true, true}},
        {"prompt cancelled", {{true, true, nullptr, false, false, 1}}, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunScene scene;
        ScriptedUser user;
        scene.run->prepare();
        scene.run->start(static_cast<int>(c.steps.size()), MELTRO_GDA94);
        FileTranRecord record{};
        record.output_zone = 1;
        std::vector<bool> told;
        for (const Step& step : c.steps) {
            // The rule of the points file dialog's KIF output: ask until the
            // zone is taken for all.
            const auto rule = [&](bool forAll) {
                told.push_back(forAll);
                return !forAll;
            };
            if (step.prompt) {
                user.dialog([&step](QDialog& d) {
                    if (step.zone == nullptr) {
                        test::clickButton(d, id::Cancel);
                        return;
                    }
                    control<QLineEdit>(&d, id::ZoneEdit)->setText(QString::fromLatin1(step.zone));
                    test::clickButton(d, id::OK);
                });
                if (step.expectQuestion)
                    user.message([&](const Message& m) {
                        EXPECT_EQ(m.text, std::string("Use Zone ") + step.zone + " for all remaining output files?\n");
                        return step.forAll ? MessageAnswer::Yes : MessageAnswer::No;
                    });
            }
            scene.run->chooseOutputZone(record, step.moreFiles, rule);
            EXPECT_EQ(record.output_zone, step.expectZone);
            EXPECT_EQ(user.stepsLeft(), 0u);
        }
        EXPECT_EQ(told, c.ruleTold);
    }
}

// A new run asks again, though the last run took a zone for all.
TEST(BatchRun, ANewRunAsksTheZoneAgain) {
    RunScene scene;
    ScriptedUser user;
    FileTranRecord record{};
    std::vector<bool> told;
    const auto rule = [&](bool forAll) {
        told.push_back(forAll);
        return !forAll;
    };
    scene.run->prepare();
    scene.run->start(2, MELTRO_GDA94);
    user.dialog([](QDialog& d) {
            control<QLineEdit>(&d, id::ZoneEdit)->setText(QStringLiteral("56"));
            test::clickButton(d, id::OK);
        })
        .answer(MessageAnswer::Yes);
    scene.run->chooseOutputZone(record, true, rule);
    scene.run->finish(scene.settings);
    scene.run->prepare();
    scene.run->start(1, MELTRO_GDA94);
    user.dialog([](QDialog& d) {
        // The prompt shows the zone given last.
        EXPECT_EQ(control<QLineEdit>(&d, id::ZoneEdit)->text(), "56");
        test::clickButton(d, id::OK);
    });
    scene.run->chooseOutputZone(record, false, rule);
    EXPECT_EQ(told, (std::vector<bool>{false, false}));
    EXPECT_EQ(user.stepsLeft(), 0u);
}

}  // namespace
}  // namespace brelka
