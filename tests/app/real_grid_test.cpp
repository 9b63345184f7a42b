// The interactive transformation through the real national AGD66 grid, and
// the grid selection on real and small hand-made grids.
#include <QComboBox>
#include <QLabel>

#include <cmath>
#include <cstdio>

#include "grid/parameter_sets.h"
#include "meltro.h"
#include "meltro_gda2020.h"
#include "shell/text_format.h"
#include "shell/registry.h"
#include "shell/settings_installer.h"
#include "support/main_window_fixture.h"
#include "support/synthetic_grid.h"

namespace brelka {
namespace {

using test::MainWindowTest;
using test::ScriptedUser;

class RealGrid : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        grid = meltro::test::shared_grid("A66_National_13_09_01.gsb");
        settings.DistortionGrid = grid;
        settings.GridType = "gsb";
    }
    // Degrees, minutes and seconds of a packed angle spelt out in a record.
    struct Dms {
        int degrees, minutes;
        double seconds;
    };
    static Dms dmsAt(const std::string& line, std::size_t column) {
        Dms d{};
        std::sscanf(line.substr(column, 17).c_str(), "%d %d %lf", &d.degrees, &d.minutes, &d.seconds);
        return d;
    }
    // What a status-bar pane names: its text, or its tool tip when the
    // text had to be shortened.
    std::string paneFullText(int pane) const {
        QLabel* label = window->pane(pane);
        return (label->toolTip().isEmpty() ? label->text() : label->toolTip()).toStdString();
    }
    std::string grid;
};

TEST_F(RealGrid, AnAgd66PointBecomesGda94WithItsAccuracies) {
    ScriptedUser user;
    open();
    EXPECT_EQ(window->settings().grid_status, ST_OK);
    // The window has room for the whole file name.
    QCoreApplication::processEvents();
    EXPECT_EQ(window->pane(1)->text(), "A66_National_13_09_01.gsb");
    EXPECT_TRUE(window->pane(1)->toolTip().isEmpty());
    EXPECT_NE(logFile().find("Distortion Grid:    " + grid + " (Canadian NTv2 Binary)\n"), std::string::npos);

    type(id::Input1, "27.3");  // 27° 30' S, positive south
    type(id::Input2, "153");
    clickCompute();
    EXPECT_TRUE(user.messages().empty());
    EXPECT_EQ(text(id::Accuracy1), "0.05");
    EXPECT_EQ(text(id::Accuracy2), "0.05");
    EXPECT_EQ(text(id::Output1).left(10).toStdString(), "S 27° 29' ");
    EXPECT_EQ(text(id::Output2).left(11).toStdString(), "E 153° 00' ");

    const auto lines = records();
    ASSERT_EQ(lines.size(), 1u);
    const std::string& line = lines[0];
    // Input as typed, then GDA94 about 175 m north and 105 m east of the
    // AGD66 position (the shift is near 200 m to the north-east here).
    EXPECT_EQ(line.substr(9, 34), "   27 30 00.00000  153 00 00.00000");
    EXPECT_EQ(line.substr(43, 13), " AGD         ");
    const Dms latitude = dmsAt(line, 56);
    const Dms longitude = dmsAt(line, 73);
    EXPECT_EQ(latitude.degrees, -27);
    EXPECT_EQ(latitude.minutes, 29);
    EXPECT_GT(latitude.seconds, 53.5);
    EXPECT_LT(latitude.seconds, 55.0);
    EXPECT_EQ(longitude.degrees, 153);
    EXPECT_EQ(longitude.minutes, 0);
    EXPECT_GT(longitude.seconds, 3.0);
    EXPECT_LT(longitude.seconds, 4.5);
    EXPECT_EQ(line.substr(90, 14), " GDA94        ");
    EXPECT_EQ(line.substr(line.size() - 13), "0.05   0.05 \n");
}

TEST_F(RealGrid, APointOutsideTheGridOffersTheSevenParameterSet) {
    ASSERT_TRUE(installSettingsKey(registryKeyFile(Hive::CurrentUser), xdg.dataHome()).ok);
    settings.Current = "AGD66 - GDA94 (N.T.)";
    ScriptedUser user;
    open();
    type(id::Input1, "20");  // 20° S, 162° E: the Coral Sea, on AGD66 but beyond the grid
    type(id::Input2, "162");
    const std::string logBefore = logFile();
    user.message([](const Message& m) {
        EXPECT_EQ(m.text,
                  "The point lies outside the extents of the distortion grid.\n\n"
                  "Do you wish to continue with a 7 Parameter Transformation only  \n"
                  "using the AGD66 - GDA94 (N.T.) parameters?");
        return MessageAnswer::Cancel;
    });
    clickCompute();
    EXPECT_EQ(logFile(), logBefore + "The point lies outside the extents of the distortion grid:\n"
                                     ">>    20.000000000  162.000000000\n");
    EXPECT_TRUE(text(id::Output1).isEmpty());
    EXPECT_TRUE(records().empty());

    user.answer(MessageAnswer::Ok);  // the sets are in the key: no further message
    clickCompute();
    EXPECT_EQ(text(id::Accuracy1), "  ----");
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].substr(records()[0].size() - 12), "---- " "  ----\n");
    EXPECT_TRUE(logFile().ends_with(">> 7-Parameter Transformation performed.\n\n"));
}

// Settings kept in Preferences.dat (no key): the chosen set comes from the
// program itself, without a message, and gives the point the installed key's
// copy of the set gives.
TEST_F(RealGrid, WithoutAKeyAPointOutsideTheGridTakesTheBuiltInSet) {
    settings.Current = "AGD66 - GDA94 (N.T.)";
    ScriptedUser user;
    open();
    type(id::Input1, "20");  // the Coral Sea, outside the grid
    type(id::Input2, "162");
    user.answer(MessageAnswer::Ok);
    clickCompute();
    EXPECT_EQ(user.messages().size(), 1u);  // the 7-parameter prompt only
    ASSERT_EQ(records().size(), 1u);

    ASSERT_TRUE(installSettingsKey(registryKeyFile(Hive::CurrentUser), xdg.dataHome()).ok);
    user.answer(MessageAnswer::Ok);
    clickCompute();
    EXPECT_EQ(user.messages().size(), 2u);
    ASSERT_EQ(records().size(), 2u);
    EXPECT_EQ(records()[1], records()[0]);

    // The National AGD84 set would have put it elsewhere.
    UserSettings national = window->settings();
    national.Current = "AGD84 - GDA94 (National)";
    window->setSettings(national);
    user.answer(MessageAnswer::Ok);
    clickCompute();
    ASSERT_EQ(records().size(), 3u);
    EXPECT_NE(records()[2], records()[0]);
}

// The point 27° 30' S, 153° E typed in decimal degrees on `input`, taken
// to `output` by the library's own functions chained by hand: the step back
// from GDA2020, the grid (or, outside it, `set`), the step on to GDA2020,
// and the projection for map-grid output.
TransformPoint chainedByHand(double latitude, double longitude, int32_t input, int32_t output, int32_t outputProj,
                             const DatumParameters* set = nullptr) {
    TransformPoint p{};
    p.coordinate1 = latitude;
    p.coordinate2 = longitude;
    p.datum = input;
    if (input == MELTRO_GDA2020 && output != MELTRO_GDA2020) meltro_gda2020_to_gda94(&p);
    p.latitude_accuracy = p.longitude_accuracy = -1000;
    if (input == MELTRO_AGD || output == MELTRO_AGD) {
        const int32_t from = input == MELTRO_AGD ? MELTRO_AGD : MELTRO_GDA94;
        p.coordinate3 = 0;
        p.datum = from;
        if (set == nullptr) {
            MELTRO_BiLinearTransformation(&p);
            EXPECT_EQ(p.status, ST_OK);
        } else {
            MELTRO_GeotoCart(&p);
            MELTRO_DatumTran(&p, set);
            p.datum = from == MELTRO_AGD ? MELTRO_GDA94 : MELTRO_AGD;
            MELTRO_CarttoGeo(&p);
            p.latitude_accuracy = p.longitude_accuracy = -1000;
        }
    }
    if (output == MELTRO_GDA2020 && input != MELTRO_GDA2020) {
        p.coordinate3 = 0;
        meltro_gda94_to_gda2020(&p);
    }
    if (outputProj == 1) {
        p.datum = output;
        p.coordinate3 = 0;
        MELTRO_GeotoGrid(&p);
    }
    return p;
}

// The record's output columns and what follows them, for a point as the
// library gives it.
std::string recordTail(const TransformPoint& p, int32_t output, int32_t outputProj) {
    const char* datum = output == MELTRO_AGD ? "AGD" : output == MELTRO_GDA94 ? "GDA94" : "GDA2020";
    std::string tail = outputProj == 1 ? format("%17.3f%17.3f %-7s %2.0f   ", p.coordinate1, p.coordinate2, datum,
                                                p.coordinate3)
                                       : format("%17.9f%17.9f %-7s      ", p.coordinate1, p.coordinate2, datum);
    tail += format("%-25s   ", "First Order, Class A GPS");
    tail += p.latitude_accuracy != -1000 ? format("%.2f   ", p.latitude_accuracy) : std::string("---- ");
    tail += p.longitude_accuracy != -1000 ? format("%.2f \n", p.longitude_accuracy) : std::string("  ----\n");
    return tail;
}

// A grid chosen brings the national set of its own datum: points beyond the
// AGD66 grid then move with the AGD66 set, as the tool moves them, and the
// window says which way each result came.
TEST_F(RealGrid, TheSevenParameterSetFollowsTheGridChosen) {
    settings.InputDMS = 2;
    settings.OutputDMS = 2;
    settings.DistortionGrid = "no_grid_specified";
    settings.PromptGridFile = 0;
    ScriptedUser user;
    open();
    EXPECT_EQ(window->settings().Current, "AGD84 - GDA94 (National)");
    user.dialog([&](QDialog& d) {
            QTest::mouseClick(control<QPushButton>(&d, id::GridBrowse), Qt::LeftButton);
            EXPECT_EQ(control<QComboBox>(&d, id::ParameterSetList)->currentText(), "AGD66 - GDA94 (National)");
            test::clickButton(d, id::OK);
        })
        .files([&](const FileDialogRequest&) { return QStringList{QString::fromStdString(grid)}; });
    window->action(id::SelectGrid)->trigger();
    EXPECT_EQ(window->settings().Current, "AGD66 - GDA94 (National)");
    EXPECT_TRUE(user.messages().empty()) << "the set agrees with the grid: no warning";

    auto* source = window->findChild<QLabel*>(QStringLiteral("resultSource"));
    ASSERT_NE(source, nullptr);
    type(id::Input1, "20");  // the Coral Sea, beyond the grid
    type(id::Input2, "162");
    user.message([](const Message& m) {
        EXPECT_TRUE(m.text.starts_with("The point lies outside")) << m.text;
        return MessageAnswer::Ok;
    });
    clickCompute();
    const DatumParameters agd66 = builtInParameters("AGD66 - GDA94 (National)");
    const TransformPoint expected = chainedByHand(-20.0, 162.0, MELTRO_AGD, MELTRO_GDA94, 0, &agd66);
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(source->text(), "Via 7-parameter set");
    EXPECT_EQ(source->toolTip(), "AGD66 - GDA94 (National)");

    type(id::Input1, "27.3");
    type(id::Input2, "153");
    clickCompute();
    EXPECT_EQ(source->text(), "Via distortion grid");
    EXPECT_EQ(source->toolTip(), "A66_National_13_09_01.gsb");
    // A refused point leaves no word of a result beside it.
    type(id::Input1, "95");
    user.answer(MessageAnswer::Ok);
    clickCompute();
    EXPECT_TRUE(source->text().isEmpty());

    // The record of the point beyond the grid is the AGD66 set's.
    EXPECT_EQ(records()[0].substr(56), recordTail(expected, MELTRO_GDA94, 0));
}

// A set that moves another AGD datum than the grid is warned of once: at the
// first point it moves, and when the grid dialog makes it so.
TEST_F(RealGrid, ASetOfAnotherDatumThanTheGridIsWarnedOfOnce) {
    ScriptedUser user;
    open();  // the AGD66 grid with the AGD84 national set, as older settings have them
    type(id::Input1, "20");
    type(id::Input2, "162");
    const std::string warning =
        "The 7-parameter set \"AGD84 - GDA94 (National)\" moves AGD84 coordinates, but the distortion grid "
        "\"A66_National_13_09_01.gsb\" moves AGD66 coordinates.\n";
    user.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
    clickCompute();
    clickCompute();
    ASSERT_EQ(user.messages().size(), 2u);
    EXPECT_TRUE(user.messages()[0].text.starts_with(warning)) << user.messages()[0].text;
    EXPECT_TRUE(user.messages()[1].text.starts_with("The point lies outside")) << user.messages()[1].text;

    const auto chooseSet = [&](const char* name, bool warned) {
        user.dialog([name](QDialog& d) {
            auto* sets = control<QComboBox>(&d, id::ParameterSetList);
            sets->setCurrentIndex(sets->findText(QString::fromLatin1(name)));
            test::clickButton(d, id::OK);
        });
        if (warned)
            user.message([&](const Message& m) {
                EXPECT_EQ(m.caption, "Select Distortion Grid");
                EXPECT_TRUE(m.text.starts_with(warning)) << m.text;
                EXPECT_EQ(m.icon, MessageIcon::Exclamation);
                return MessageAnswer::Ok;
            });
        window->action(id::SelectGrid)->trigger();
    };
    chooseSet("AGD66 - GDA94 (Tasmania)", false);  // agrees with the grid
    EXPECT_EQ(user.messages().size(), 2u);
    chooseSet("AGD84 - GDA94 (National)", true);
    EXPECT_EQ(user.messages().size(), 3u);
    chooseSet("AGD84 - GDA94 (National)", false);  // no change: no second warning
    EXPECT_EQ(user.messages().size(), 3u);
    EXPECT_EQ(window->settings().Current, "AGD84 - GDA94 (National)");
}

TEST_F(RealGrid, TypedPointsGoToAndFromGda2020AsTheLibraryChainsThem) {
    settings.InputDMS = 2;
    settings.OutputDMS = 2;
    struct Case {
        int32_t input, output, outputProj;
    };
    const Case cases[] = {
        {MELTRO_AGD, MELTRO_GDA2020, 0},   {MELTRO_GDA2020, MELTRO_AGD, 0}, {MELTRO_GDA94, MELTRO_GDA2020, 0},
        {MELTRO_GDA2020, MELTRO_GDA94, 0}, {MELTRO_AGD, MELTRO_GDA2020, 1}, {MELTRO_GDA94, MELTRO_GDA2020, 1},
    };
    ScriptedUser user;
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.input << " -> " << c.output << " map grid " << c.outputProj);
        window->settings().InputDatum = c.input;
        window->settings().OutputDatum = c.output;
        window->settings().OutputProj = c.outputProj;
        window->labelsRefresh();
        type(id::Input1, "27.5");  // south: positive south
        type(id::Input2, "153");
        const std::size_t before = records().size();
        clickCompute();
        EXPECT_TRUE(user.messages().empty());
        const auto lines = records();
        ASSERT_EQ(lines.size(), before + 1);
        const TransformPoint expected = chainedByHand(-27.5, 153.0, c.input, c.output, c.outputProj);
        EXPECT_EQ(lines.back().substr(56), recordTail(expected, c.output, c.outputProj));
        // Through the grid, its accuracies; the similarity alone has none.
        const bool agdLeg = c.input == MELTRO_AGD || c.output == MELTRO_AGD;
        EXPECT_EQ(text(id::Accuracy1), agdLeg ? "0.05" : "  ----");
    }
    // GDA2020 and GDA94 differ here by about 1.6 m: the step was taken.
    const TransformPoint gda94 = chainedByHand(-27.5, 153.0, MELTRO_AGD, MELTRO_GDA94, 1);
    const TransformPoint gda2020 = chainedByHand(-27.5, 153.0, MELTRO_AGD, MELTRO_GDA2020, 1);
    const double moved = std::hypot(gda2020.coordinate1 - gda94.coordinate1, gda2020.coordinate2 - gda94.coordinate2);
    EXPECT_GT(moved, 1.2);
    EXPECT_LT(moved, 2.0);
}

// Outside the grid the 7-parameter set takes the AGD leg, in the right
// direction on either side of the similarity.
TEST_F(RealGrid, OutsideTheGridGda2020TakesTheSevenParameterSetAndTheSimilarity) {
    settings.InputDMS = 2;
    settings.OutputDMS = 2;
    settings.Current = "AGD66 - GDA94 (N.T.)";
    const DatumParameters set = builtInParameters(settings.Current);
    ScriptedUser user;
    open();
    for (const auto& [input, output] : {std::pair{MELTRO_AGD, MELTRO_GDA2020}, std::pair{MELTRO_GDA2020, MELTRO_AGD}}) {
        window->settings().InputDatum = input;
        window->settings().OutputDatum = output;
        window->labelsRefresh();
        type(id::Input1, "20");  // 20° S, 162° E: the Coral Sea, beyond the grid
        type(id::Input2, "162");
        user.answer(MessageAnswer::Ok);
        clickCompute();
        const TransformPoint expected = chainedByHand(-20.0, 162.0, input, output, 0, &set);
        EXPECT_EQ(records().back().substr(56), recordTail(expected, output, 0)) << input << " -> " << output;
    }
    EXPECT_EQ(user.messages().size(), 2u);  // the two 7-parameter prompts
}

// A grid browsed in "Select Distortion Grid" and then cancelled, or a browse
// that failed, leaves the grid in force the one points move through.
class CancelledBrowse : public RealGrid, public ::testing::WithParamInterface<bool> {};

TEST_P(CancelledBrowse, KeepsTheGridInForce) {
    const bool browsedAGrid = GetParam();
    // Ten seconds of latitude shift everywhere near the point: a point moved
    // through this grid is plainly not the national grid's.
    meltro::test::SyntheticGrid other;
    auto block = meltro::test::sub_grid("NEAR", -28 * 3600.0, -27 * 3600.0, -154 * 3600.0, -152 * 3600.0, 1800);
    block.node = [](int, int) { return meltro::test::NodeValues{10, 0, 0, 0}; };
    other.sub_grids.push_back(block);
    const std::string browsed = xdg.file(browsedAGrid ? "other.gsb" : "missing.gsb");
    if (browsedAGrid) meltro::test::write_file(browsed, meltro::test::ntv2_binary(other));

    ScriptedUser user;
    open();
    type(id::Input1, "27.3");
    type(id::Input2, "153");
    clickCompute();
    const QString before = text(id::Output1);
    ASSERT_FALSE(before.isEmpty());
    user.dialog([&](QDialog& d) {
            QTest::mouseClick(control<QPushButton>(&d, id::GridBrowse), Qt::LeftButton);
            test::clickButton(d, id::Cancel);
        })
        .files([&](const FileDialogRequest&) { return QStringList{QString::fromStdString(browsed)}; });
    if (!browsedAGrid) user.answer(MessageAnswer::Ok);  // the failed browse
    window->action(id::SelectGrid)->trigger();

    clickCompute();
    EXPECT_EQ(text(id::Output1), before);
    EXPECT_EQ(window->settings().grid_status, ST_OK);
    ASSERT_EQ(records().size(), 2u);
    EXPECT_EQ(records()[1].substr(20), records()[0].substr(20)) << "the same point, the same result";
    EXPECT_EQ(user.messages().size(), browsedAGrid ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(AfterABrowse, CancelledBrowse, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ThatOpenedAGrid" : "ThatFailed"; });

// With no grid chosen, a grid browsed and cancelled is still no grid: the
// point outside any grid is offered the 7-parameter set.
TEST_F(RealGrid, WithNoGridChosenABrowsedAndCancelledGridIsNotUsed) {
    settings.DistortionGrid = "no_grid_specified";
    settings.PromptGridFile = 0;
    ScriptedUser user;
    open();
    user.dialog([&](QDialog& d) {
            QTest::mouseClick(control<QPushButton>(&d, id::GridBrowse), Qt::LeftButton);
            test::clickButton(d, id::Cancel);
        })
        .files([&](const FileDialogRequest&) { return QStringList{QString::fromStdString(grid)}; });
    window->action(id::SelectGrid)->trigger();
    type(id::Input1, "27.3");
    type(id::Input2, "153");
    user.message([](const Message& m) {
        EXPECT_EQ(m.caption, "Compute");
        EXPECT_NE(m.text.find("7 Parameter Transformation"), std::string::npos) << m.text;
        return MessageAnswer::Cancel;
    });
    clickCompute();
    EXPECT_TRUE(text(id::Output1).isEmpty());
    EXPECT_TRUE(records().empty());
    EXPECT_EQ(user.messages().size(), 1u);
}

// A grid missing at start (a drive not plugged in) is said to be missing,
// kept in the settings, and another may be chosen for this session.
TEST_F(RealGrid, AGridMissingAtStartIsKeptAndAnotherMayBeChosen) {
    const std::string unplugged = xdg.file("survey drive/grids/national.gsb");
    for (const bool choose : {false, true}) {
        SCOPED_TRACE(choose ? "another chosen" : "kept");
        settings.DistortionGrid = unplugged;
        ScriptedUser user;
        user.message([&](const Message& m) {
            EXPECT_EQ(m.caption, "Distortion Grid Not Found");
            EXPECT_NE(m.text.find(unplugged + "\ncannot be found."), std::string::npos) << m.text;
            EXPECT_EQ(m.buttons, MessageButtons::YesNo);
            return choose ? MessageAnswer::Yes : MessageAnswer::No;
        });
        if (choose)
            user.dialog([&](QDialog& d) {
                    QTest::mouseClick(control<QPushButton>(&d, id::GridBrowse), Qt::LeftButton);
                    test::clickButton(d, id::OK);
                })
                .files([&](const FileDialogRequest&) { return QStringList{QString::fromStdString(grid)}; });
        open();
        EXPECT_EQ(window->settings().DistortionGrid, choose ? grid : unplugged);
        EXPECT_EQ(window->settings().grid_status, choose ? ST_OK : ST_GRID_NOT_OPENED);
        EXPECT_EQ(user.messages().size(), 1u);
    }
}

TEST_F(RealGrid, AnObsoleteBinaryGridIsUsedWithAWarning) {
    settings.DistortionGrid = meltro::test::shared_grid("A66_National_13_09_01_12byte.gsb");
    ScriptedUser user;
    user.message([](const Message& m) {
        EXPECT_EQ(m.caption, "Obsolete File Format");
        EXPECT_EQ(m.text.rfind("The distortion grid file you have selected is an obsolete binary file format", 0), 0u);
        return MessageAnswer::Ok;
    });
    open();
    EXPECT_EQ(window->settings().grid_status, ST_OBSOLETE_GRID);
    EXPECT_EQ(paneFullText(1), "A66_National_13_09_01_12byte.gsb");
    EXPECT_NE(logFile().find("(Australian NTv2 Binary)\n"), std::string::npos);
    type(id::Input1, "27.3");
    type(id::Input2, "153");
    clickCompute();
    EXPECT_EQ(text(id::Accuracy1), "0.05");
}

class GridSelection : public MainWindowTest {};

// Two top-level sub-grids side by side and a finer child: the limits are
// the envelope of the top-level ones.
TEST_F(GridSelection, ANewGridShowsItsLimitsAndIsStoredAtOnce) {
    meltro::test::SyntheticGrid grid;
    grid.sub_grids.push_back(meltro::test::sub_grid("EAST", -28 * 3600.0, -27 * 3600.0, -153 * 3600.0, -152 * 3600.0, 1800));
    grid.sub_grids.push_back(meltro::test::sub_grid("WEST", -28.5 * 3600.0, -27.5 * 3600.0, -152 * 3600.0, -151 * 3600.0, 1800));
    auto child = meltro::test::sub_grid("FINE", -27.75 * 3600.0, -27.25 * 3600.0, -152.75 * 3600.0, -152.25 * 3600.0, 900);
    child.parent = "EAST";
    grid.sub_grids.push_back(child);
    const std::string path = xdg.file("two blocks.gsb");
    meltro::test::write_file(path, meltro::test::ntv2_binary(grid));
    ASSERT_TRUE(installSettingsKey(registryKeyFile(Hive::CurrentUser), xdg.dataHome()).ok);

    ScriptedUser user;
    open();
    const std::string logBefore = logFile();
    user.dialog([&](QDialog& d) {
            QTest::mouseClick(control<QPushButton>(&d, id::GridBrowse), Qt::LeftButton);
            // The whole path, or its shortened form with the whole path as the tool tip.
            auto* name = control<QLineEdit>(&d, id::GridFileName);
            EXPECT_TRUE(name->text().toStdString() == path || name->toolTip().toStdString() == path);
            EXPECT_TRUE(name->text().endsWith("two blocks.gsb"));
            EXPECT_EQ(control<QLabel>(&d, id::NorthLimit)->text().toStdString(), "-27° 00' 00\"");
            EXPECT_EQ(control<QLabel>(&d, id::SouthLimit)->text().toStdString(), "-28° 30' 00\"");
            EXPECT_EQ(control<QLabel>(&d, id::EastLimit)->text().toStdString(), "153° 00' 00\"");
            EXPECT_EQ(control<QLabel>(&d, id::WestLimit)->text().toStdString(), "151° 00' 00\"");
            control<QComboBox>(&d, id::ParameterSetList)->setCurrentIndex(2);
            test::clickButton(d, id::OK);
        })
        .files([&](const FileDialogRequest&) { return QStringList{QString::fromStdString(path)}; });
    window->action(id::SelectGrid)->trigger();

    EXPECT_EQ(window->settings().DistortionGrid, path);
    EXPECT_EQ(window->settings().grid_status, ST_OK);
    EXPECT_EQ(window->pane(1)->text(), "two blocks.gsb");
    EXPECT_EQ(logFile(), logBefore + "New grid file selected...\n"
                                     "Distortion Grid:    " + path + " (Canadian NTv2 Binary)\n"
                                     "New transformation parameters selected...\n"
                                     "Transformation Parameters:    AGD66 - GDA94 (Victoria/NSW)\n\n\n");
    auto key = RegistryKey::open(Hive::CurrentUser, KeyAccess::Read);
    EXPECT_EQ(key->readText(sub_key::FileLocations, "DistortionGrid"), path);
    EXPECT_EQ(key->readText(sub_key::Custom, "GridType"), "gsb");
}

TEST_F(GridSelection, ABrowsedFileThatIsNoGridDisablesOkUntilAGoodOne) {
    const std::string bad = xdg.file("notes.asc");
    meltro::test::write_file(bad, "These are not grid records.\n");
    const std::string good = meltro::test::shared_grid("A66_National_13_09_01.gsb");
    ScriptedUser user;
    open();
    user.dialog([&](QDialog& d) {
            auto* browse = control<QPushButton>(&d, id::GridBrowse);
            QTest::mouseClick(browse, Qt::LeftButton);
            EXPECT_FALSE(control<QPushButton>(&d, id::OK)->isEnabled());
            QTest::mouseClick(browse, Qt::LeftButton);
            EXPECT_TRUE(control<QPushButton>(&d, id::OK)->isEnabled());
            EXPECT_FALSE(control<QLabel>(&d, id::NorthLimit)->text().trimmed().isEmpty());
            test::clickButton(d, id::Cancel);
        })
        .files([&](const FileDialogRequest&) { return QStringList{QString::fromStdString(bad)}; })
        .message([](const Message& m) {
            EXPECT_EQ(m.text, "Brelka found an error in the selected grid file.\n");
            EXPECT_EQ(m.caption, "Select Distortion Grid");
            return MessageAnswer::Ok;
        })
        .files([&](const FileDialogRequest&) { return QStringList{QString::fromStdString(good)}; });
    window->action(id::SelectGrid)->trigger();
    EXPECT_EQ(window->settings().DistortionGrid, "no_grid_specified");
}

}  // namespace
}  // namespace brelka
