// The three pages of the Options sheet: "View" (CPage1), "Interactive
// Output" (CPage2) and "Log File" (CPage3). Each holds its own copy of the
// values it edits and a changed flag that any edit sets; the values move
// between the controls and the page when the page opens, when the user
// leaves it, and on Apply and OK. The rules live in options_form.
#pragma once

#include <QWidget>

#include <optional>

#include "options/options_form.h"

namespace Ui {
class OptionsViewPageLayout;
class OptionsOutputPageLayout;
class OptionsLogPageLayout;
}  // namespace Ui

namespace brelka {

class OptionsPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Set by the first edit; cleared when the sheet has applied the page.
    bool changed() const { return changed_; }
    void clearChanged() { changed_ = false; }
    // Takes the controls into the page's values; the field at fault leaves
    // the values as they were.
    virtual std::optional<FieldProblem> takeControls() = 0;

signals:
    void modified();

protected:
    void markChanged();
    // True while the page fills its controls, which is no edit.
    bool filling_ = false;

private:
    bool changed_ = false;
};

class CPage1 : public OptionsPage {
    Q_OBJECT
public:
    explicit CPage1(const ViewPageValues& values, QWidget* parent = nullptr);
    ~CPage1() override;
    const ViewPageValues& values() const { return values_; }
    std::optional<FieldProblem> takeControls() override;

private:
    void applyEnables();

    Ui::OptionsViewPageLayout* ui_;
    ViewPageValues values_;
};

class CPage2 : public OptionsPage {
    Q_OBJECT
public:
    explicit CPage2(const OutputPageValues& values, QWidget* parent = nullptr);
    ~CPage2() override;
    const OutputPageValues& values() const { return values_; }
    std::optional<FieldProblem> takeControls() override;

private:
    void applyEnables();
    void change();

    Ui::OptionsOutputPageLayout* ui_;
    OutputPageValues values_;
};

class CPage3 : public OptionsPage {
    Q_OBJECT
public:
    explicit CPage3(const LogPageValues& values, QWidget* parent = nullptr);
    ~CPage3() override;
    const LogPageValues& values() const { return values_; }
    std::optional<FieldProblem> takeControls() override;

private:
    void edited();
    void change();
    void view();

    Ui::OptionsLogPageLayout* ui_;
    LogPageValues values_;
};

}  // namespace brelka
